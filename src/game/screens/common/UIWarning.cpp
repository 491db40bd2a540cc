/*
 * Runs the boss warning from the moment it is enabled: the alarm plays, the panel starts to blink
 * and the object's own destruction is scheduled. The blink loop has no end of its own, so
 * OnDestroy kills it.
 */
#include "game/screens/common/UIWarning.h"

#include "engine/ui/Canvas.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ManagerEffect.h"

namespace App {

void UIWarning::OnEnable() {
    UIBase::OnEnable();
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->_bossAlarm, false);
    Blink();
    Invoke("Destroy", kLifetime, [this] { world().Destroy(&gameObject()); });
}

void UIWarning::Blink() {
    // Ends an earlier loop first, so that enabling the panel again does not leave two fades
    // driving one alpha.
    _sequence.Kill();
    Engine::GameObject* bg = bgDialog.Get();
    auto* group = bg ? bg->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (!group) return;
    // The fade functions hold a handle, so a step that runs after the group is gone writes
    // nothing.
    Engine::Handle<Engine::CanvasGroup> target = group;
    auto get = [target] { return target ? target->alpha() : 1.0f; };
    auto set = [target](float a) {
        if (auto* g = target.Get()) g->SetAlpha(a);
    };
    _sequence = Engine::Tween::Sequence(*bg);
    // One blink lasts 1 s, half down to 0.2 and half back to 1, and -1 repeats it without end.
    _sequence
        .Append(Engine::Tween::Fade(*bg, get, set, kBlinkAlpha, kBlinkHalf)
                    .SetEase(Engine::Ease::Linear))
        .Append(Engine::Tween::Fade(*bg, get, set, 1, kBlinkHalf).SetEase(Engine::Ease::Linear))
        .SetLoops(-1);
}

void UIWarning::OnDestroy() {
    _sequence.Kill();
    if (ManagerEffect* effect = ManagerEffect::Instance()) effect->isWarning = true;
    UIBase::OnDestroy();
}

}  // namespace App
