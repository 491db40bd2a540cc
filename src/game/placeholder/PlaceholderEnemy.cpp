/*
 * Start arms one timer, whose callback destroys the whole object, not just this component.
 */
#include "game/placeholder/PlaceholderEnemy.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace App {

void PlaceholderEnemy::Start() {
    Invoke("ShotDown", _lifeTime, [this] { world().Destroy(&gameObject()); });
}

}  // namespace App
