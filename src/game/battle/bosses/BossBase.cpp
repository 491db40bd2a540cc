#include "game/battle/bosses/BossBase.h"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Display.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/HealthBar.h"

namespace App {

void BossBase::Start() {
    if (auto* effect = ManagerEffect::Instance()) effect->ShowWarning();
    gameObject().SetActive(false);
    // Delayed calls still fire on an inactive object.
    Invoke("ActiveBoss", kActiveDelay, [this] { ActiveBoss(); });
}

void BossBase::ActiveBoss() {
    CreateHealthBar(GetComponent<EnemiesBase>());
    gameObject().SetActive(true);
}

Engine::GameObject* BossBase::CreateHealthBar(EnemiesBase* target) {
    const Engine::Rect safe = Engine::Screen::safeArea();
    // A notch or cut-out takes the top of the screen: the bar sits lower.
    const float y =
        safe.height < static_cast<float>(Engine::Screen::height()) ? kBarYNotched : kBarY;
    Engine::GameObject* bar = Engine::Instantiate(kHealthBar, nullptr, {kBarX, y, 0});
    if (!bar) return nullptr;
    auto* health = bar->GetComponent<HealthBar>();
    if (health && target) health->SetTarget(target);
    return bar;
}

}  // namespace App
