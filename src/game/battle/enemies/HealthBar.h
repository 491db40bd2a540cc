#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/EnemiesBase.h"

namespace App {

// Shows an enemy's remaining health as the bar's x scale; goes away with its enemy.
class HealthBar : public Engine::Component {
public:
    float maxHealth = 0;
    float originalScale = 1;
    Engine::Handle<EnemiesBase> _enemiesBase;

    void Start() override;
    void Update() override;
    void SetTarget(EnemiesBase* target);
};

}  // namespace App
