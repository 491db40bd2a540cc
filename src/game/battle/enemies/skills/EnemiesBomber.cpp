/*
 * Fires its volley from the destroy callback, where the transform still gives the place of death;
 * without a ManagerData instance it fires nothing.
 */
#include "game/battle/enemies/skills/EnemiesBomber.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/skills/EnemyShot.h"
#include "game/progress/ManagerData.h"

namespace App {

void EnemiesBomber::OnDestroy() {
    const ManagerData* data = ManagerData::Instance();
    if (!data || data->_gameState != GameState::Playing) return;
    EnemyShot::Volley(_bulletPrefab, transform().position(), _targetPositions, _bulletSpeed);
}

}  // namespace App
