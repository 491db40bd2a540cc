/*
 * Sets the shared _gameState from a timer, looking ManagerData up only when it fires.
 */
#include "game/placeholder/PlaceholderShip.h"

#include "game/progress/ManagerData.h"

namespace App {

void PlaceholderShip::Start() {
    Invoke("FlyInDone", _flyInDuration, [] {
        if (auto* data = ManagerData::Instance()) data->_gameState = GameState::Playing;
    });
}

}  // namespace App
