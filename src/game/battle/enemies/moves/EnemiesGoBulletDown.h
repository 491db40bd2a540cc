/*
 * Declares a skill that moves its enemy and shoots on arrival, combining settings registered in
 * Fields with the state of the hop in progress. The inherited roll reaches Skill, which hands over
 * to MoveRandom and, at the end of the tween, to InstaniateBullet.
 */
#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// A hop to a random point of the rectangle and a volley of straight bullets from where it lands.
// No roll while hopping; no dive.
class EnemiesGoBulletDown : public SkillBase {
public:
    float _speed = 1;
    // Opposite corners of the area from which the landing point is drawn.
    Engine::Vec2 _limitTopRight;
    Engine::Vec2 _limitBottomLeft;
    // True from the firing of the skill until the volley is out.
    bool _moveRandom = false;
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    // Passed whole to EnemyShot::Volley, with the landing position as the origin.
    std::vector<Engine::Vec2> _targetBulletPositions;
    Engine::Vec3 _targetMovePosition;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;
    Engine::Vec3 _cornorBottom;
    // The current hop, kept so that OnDestroy or the next MoveRandom can kill it.
    Engine::Sequence sequence;

    void Start() override;
    void EUpdate() override;
    void Skill() override;
    void OnDestroy() override;

    virtual void MoveRandom();
    virtual void InstaniateBullet();

    // Only settings are registered; the hop's state is set at run time.
    static void Fields(Engine::FieldTable<EnemiesGoBulletDown>& f) {
        f.Base<SkillBase>()
            .Field("_speed", &EnemiesGoBulletDown::_speed)
            .Field("_limitTopRight", &EnemiesGoBulletDown::_limitTopRight)
            .Field("_limitBottomLeft", &EnemiesGoBulletDown::_limitBottomLeft)
            .Field("_bulletPrefab", &EnemiesGoBulletDown::_bulletPrefab)
            .Field("_bulletSpeed", &EnemiesGoBulletDown::_bulletSpeed)
            .Field("_targetBulletPositions", &EnemiesGoBulletDown::_targetBulletPositions);
    }
};

}  // namespace App
