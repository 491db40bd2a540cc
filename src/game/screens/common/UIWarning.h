#pragma once

#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The boss warning: a blinking panel and the alarm, gone 3.5 s (game time) after it is shown;
// while it exists ManagerEffect shows no other.
class UIWarning : public UIBase<UIWarning> {
public:
    static constexpr float kLifetime = 3.5f;
    static constexpr float kBlinkAlpha = 0.2f;
    static constexpr float kBlinkHalf = 0.5f;

    Engine::Handle<Engine::GameObject> bgDialog;  // carries the canvas group that blinks
    Engine::Sequence _sequence;

    void OnEnable() override;
    void OnDestroy() override;
    void Blink();

    static void Fields(Engine::FieldTable<UIWarning>& f) {
        f.Field("bgDialog", &UIWarning::bgDialog);
    }
};

}  // namespace App
