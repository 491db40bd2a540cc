#pragma once

#include "engine/content/Handlers.h"
#include "engine/core/Component.h"

namespace App {

// The screen gallery (scene "ScreensTest"): buttons that open each shared widget, so the
// widgets can be seen, pressed and tested before the screens that use them exist. It shows the
// top currency bar when it starts.
class ScreenGallery : public Engine::Component {
public:
    void Start() override;

    void OnClickConfirm();    // a not-enough-coins question (Yes, No)
    void OnClickReward();     // a reward message (OK)
    void OnClickBoosters();   // the booster information popup
    void OnClickWarning();    // the boss warning
    void OnClickTopAssets();  // the currency bar, on and off
    void OnClickLanguage();   // English <-> Vietnamese
    void OnClickAddCoins(int amount);

    static void Handlers(Engine::HandlerTable<ScreenGallery>& h) {
        h.Method("OnClickConfirm", &ScreenGallery::OnClickConfirm)
            .Method("OnClickReward", &ScreenGallery::OnClickReward)
            .Method("OnClickBoosters", &ScreenGallery::OnClickBoosters)
            .Method("OnClickWarning", &ScreenGallery::OnClickWarning)
            .Method("OnClickTopAssets", &ScreenGallery::OnClickTopAssets)
            .Method("OnClickLanguage", &ScreenGallery::OnClickLanguage)
            .Method("OnClickAddCoins", &ScreenGallery::OnClickAddCoins);
    }
};

}  // namespace App
