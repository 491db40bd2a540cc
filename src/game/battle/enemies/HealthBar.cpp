#include "game/battle/enemies/HealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/enemies/EnemiesBase.h"

namespace App {

void HealthBar::Start() {
    originalScale = transform().localScale().x;
}

void HealthBar::SetTarget(EnemiesBase* target) {
    _enemiesBase = target;
    if (target) maxHealth = target->_health;
}

void HealthBar::Update() {
    EnemiesBase* enemy = _enemiesBase.Get();
    if (!enemy) {
        world().Destroy(&gameObject());
        return;
    }
    // An enemy that started with no health shows an empty bar rather than an infinite one.
    const float fraction = maxHealth > 0 ? enemy->_health / maxHealth : 0.0f;
    Engine::Vec3 scale = transform().localScale();
    scale.x = fraction * originalScale;
    transform().SetLocalScale(scale);
}

}  // namespace App
