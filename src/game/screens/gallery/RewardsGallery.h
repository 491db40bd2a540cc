#pragma once

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace App {

// The reward screens' gallery (scene "RewardsTest"): buttons that open each reward popup and
// the rewarded-interstitial offer, move the calendar clock and add coins, so the popups can be
// seen, pressed and tested before the home screen exists. It shows the top currency bar, and
// the way the last offer ended in its status line.
class RewardsGallery : public Engine::Component {
public:
    Engine::Handle<Engine::Text> _status;

    void Start() override;

    void OnClickDailyGift();
    void OnClickHourlyGift();
    void OnClickLuckyWheel();
    void OnClickGift();
    void OnClickIntroPlay();  // a booster offer before a level
    void OnClickIntroWin();   // a coin offer after a won level
    void OnClickAddHours(int hours);
    void OnClickAddCoins(int amount);
    void OnClickLanguage();

    static void Fields(Engine::FieldTable<RewardsGallery>& f) {
        f.Field("_status", &RewardsGallery::_status);
    }
    static void Handlers(Engine::HandlerTable<RewardsGallery>& h) {
        h.Method("OnClickDailyGift", &RewardsGallery::OnClickDailyGift)
            .Method("OnClickHourlyGift", &RewardsGallery::OnClickHourlyGift)
            .Method("OnClickLuckyWheel", &RewardsGallery::OnClickLuckyWheel)
            .Method("OnClickGift", &RewardsGallery::OnClickGift)
            .Method("OnClickIntroPlay", &RewardsGallery::OnClickIntroPlay)
            .Method("OnClickIntroWin", &RewardsGallery::OnClickIntroWin)
            .Method("OnClickAddHours", &RewardsGallery::OnClickAddHours)
            .Method("OnClickAddCoins", &RewardsGallery::OnClickAddCoins)
            .Method("OnClickLanguage", &RewardsGallery::OnClickLanguage);
    }

private:
    void Status(const std::string& text);
};

}  // namespace App
