#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/battle/weapons/FollowPlayerBase.h"

namespace App {

class EnemiesBase;

// A chaser: while the ship is on screen the enemy flies at it (slowed by slow motion); while the
// ship is gone it drifts back to where it was when it woke. It waits while held by a scripted move
// or a skill. Not a skill: it never rolls.
class EnemiesFollowPlayer : public FollowPlayerBase {
public:
    Engine::Handle<EnemiesBase> _state;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;
    Engine::Vec3 _homePosition;

    void OnEnable() override;
    void EUpdate() override;

    static void Fields(Engine::FieldTable<EnemiesFollowPlayer>& f) { f.Base<FollowPlayerBase>(); }
};

}  // namespace App
