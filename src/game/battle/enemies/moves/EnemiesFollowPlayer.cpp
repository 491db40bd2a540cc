/*
 * Moves an enemy on each tick either at the player or back to its home point. Both cases end in
 * the inherited MoveObject and UpdateRotate; with no active player the direction home is written
 * to _directionNormalize first.
 */
#include "game/battle/enemies/moves/EnemiesFollowPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/player/Player.h"
#include "game/progress/ManagerData.h"

namespace App {

void EnemiesFollowPlayer::OnEnable() {
    FollowPlayerBase::OnEnable();
    _state = GetComponent<EnemiesBase>();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
    // Taken at every enabling, so an enemy switched off and on again has its current place as
    // home.
    _homePosition = transform().position();
}

void EnemiesFollowPlayer::EUpdate() {
    const EnemiesBase* state = _state.Get();
    if (!state || state->_moving || state->_skilling) return;
    const Player* player = Player::Instance();
    if (player && player->gameObject().activeInHierarchy()) {
        ConfigTarget();
    } else {
        const Engine::Vec3 home = _homePosition - transform().position();
        const float length = home.Length();
        const ManagerData* data = _mgData.Get();
        const float step = _speed * world().time().deltaTime * (data ? data->_timeScale : 1.0f);
        // At speed 2 a 0.1 s tick makes a step of 0.2, so from 0.15 away the enemy is put on the
        // point. This also catches a length of 0 before the division below.
        if (length <= step) {
            // Home: land on it rather than step past it and back every frame.
            transform().SetPosition(_homePosition);
            return;
        }
        _directionNormalize = home / length;
    }
    // The transform rather than the body: see EnemiesDropdown::MoveObject.
    MoveObject();
    UpdateRotate();
}

}  // namespace App
