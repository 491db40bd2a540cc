#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/BezierPath.h"

namespace App {

// One enemy of a spawner: what to make and the way it enters, a smooth path when `_path` is set,
// else the points `_points` (world points).
struct IntroRoute {
    Engine::TemplateRef _enemyPrefab;
    float _introMoveSpeed = 5;
    bool _loop = false;
    Engine::Handle<Engine::BezierPath> _path;
    std::vector<Engine::Vec2> _points;

    static void Fields(Engine::FieldTable<IntroRoute>& f) {
        f.Field("_enemyPrefab", &IntroRoute::_enemyPrefab)
            .Field("_introMoveSpeed", &IntroRoute::_introMoveSpeed)
            .Field("_loop", &IntroRoute::_loop)
            .Field("_path", &IntroRoute::_path)
            .Field("_points", &IntroRoute::_points);
    }
};

}  // namespace App
