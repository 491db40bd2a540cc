#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace App {

class ManagerData;

// Moves a straight enemy bullet towards `_endPosition` (slowed by slow motion) and leaves it
// there; the shooter sets the end point and the speed when it fires.
class BulletNormal : public Engine::Component {
public:
    float _speed = 3;
    Engine::Vec3 _endPosition;
    Engine::Handle<ManagerData> _mg;

    void OnEnable() override;
    void Update() override;

    static void Fields(Engine::FieldTable<BulletNormal>& f) {
        f.Field("_speed", &BulletNormal::_speed).Field("_endPosition", &BulletNormal::_endPosition);
    }
};

}  // namespace App
