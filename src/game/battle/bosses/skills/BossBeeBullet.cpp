/*
 * Fires one straight bullet per pair of shooter and target offsets, all within a single call.
 */
#include "game/battle/bosses/skills/BossBeeBullet.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void BossBeeBullet::Skill() {
    EnemiesBase* state = _state.Get();
    // Raised only while the loop runs: nothing here waits, so it is down again when Skill()
    // returns.
    if (state) state->_skilling = true;
    const Engine::Vec3 at = transform().position();
    const std::size_t pairs = std::min(_shooterPositions.size(), _targetPositions.size());
    for (std::size_t j = 0; j < pairs; ++j) {
        EnemyShot::Straight(_bulletPrefab, at + Engine::Vec3(_shooterPositions[j]),
                            _targetPositions[j], _bulletSpeed);
    }
    if (state) state->_skilling = false;
}

}  // namespace App
