/*
 * Helpers for health percentages and for leaving one skill enabled.
 */
#include "game/battle/bosses/BossPhases.h"

#include "engine/core/Component.h"

namespace App {

float BossPhases::Percent(float health, float maxHealth) {
    return maxHealth > 0 ? health * 100 / maxHealth : 100.0f;
}

void BossPhases::EnableOnly(Engine::Component* on,
                            std::initializer_list<Engine::Component*> skills) {
    for (Engine::Component* skill : skills) {
        // Skipping `on` keeps a running skill from being switched off and on again.
        if (skill && skill != on) skill->SetEnabled(false);
    }
    if (on) on->SetEnabled(true);
}

}  // namespace App
