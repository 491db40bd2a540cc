#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The shop: coins for gems, packs of ten boosters for gems, and coins for a rewarded video, on
// three tabs (coins, gems, boosters). Prices are MyCost's. Many screens open it at a tab; it is
// one object per scene, shown and hidden.
class UIShop : public UIBase<UIShop> {
public:
    using Callback = std::function<void()>;

    static constexpr int kVideoCoins = 1000;

    Engine::Handle<Engine::GameObject> _tabCoin;
    Engine::Handle<Engine::GameObject> _tabGem;
    Engine::Handle<Engine::GameObject> _tabBooster;
    Engine::Handle<Engine::Button> _btnCoin;  // its image takes the tab's colour
    Engine::Handle<Engine::Button> _btnGem;
    Engine::Handle<Engine::Button> _btnBooster;
    Engine::Color _colorActive{1, 1, 1, 1};
    Engine::Color _colorInactive{0.55f, 0.6f, 0.75f, 1};
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    // Shows the shop (activating it) with exactly the flagged tabs. `resumeBattle` is for the
    // battle HUD's booster button alone: it runs once when this opening is closed with the dim
    // (the battle resumes); any other opening, the revive offer's included, passes none, so
    // closing leaves the battle as it is.
    void ShowTab(bool coin, bool gem, bool booster, Callback resumeBattle = {});
    // The registered shop (created on first use) shown at a tab; null without its template.
    static UIShop* Open(bool coin, bool gem, bool booster, Callback resumeBattle = {});
    // A purchase the coins do not cover: counted, then the "not enough" confirm (`what` is the
    // currency word and its punctuation, as each screen words it) that leads to the coin tab,
    // with the error sound.
    static void CoinsShort(const char* what);

    void OnClickCoin();
    void OnClickGem();
    void OnClickBooster();
    void OnClickCoinReward();
    // `price`: the gem price of a coin pack, one of MyCost's; any other is refused.
    void OnClickBuyCoin(int price);
    // `boosterName`: a Booster's name.
    void OnClickBuyBooster(const std::string& boosterName);
    void OnClickDim() override;

    // The video's reward: 1000 coins, saved, with its reward dialog.
    static void ClaimCoinsReward();

    void Start() override;
    void OnEnable() override;
    void PlayEnableAudio() override;

    static void Fields(Engine::FieldTable<UIShop>& f) {
        f.Field("_tabCoin", &UIShop::_tabCoin)
            .Field("_tabGem", &UIShop::_tabGem)
            .Field("_tabBooster", &UIShop::_tabBooster)
            .Field("_btnCoin", &UIShop::_btnCoin)
            .Field("_btnGem", &UIShop::_btnGem)
            .Field("_btnBooster", &UIShop::_btnBooster)
            .Field("_colorActive", &UIShop::_colorActive)
            .Field("_colorInactive", &UIShop::_colorInactive);
    }
    static void Handlers(Engine::HandlerTable<UIShop>& h) {
        h.Base<UIBase<UIShop>>()
            .Method("OnClickCoin", &UIShop::OnClickCoin)
            .Method("OnClickGem", &UIShop::OnClickGem)
            .Method("OnClickBooster", &UIShop::OnClickBooster)
            .Method("OnClickCoinReward", &UIShop::OnClickCoinReward)
            .Method("OnClickBuyCoin", &UIShop::OnClickBuyCoin)
            .Method("OnClickBuyBooster", &UIShop::OnClickBuyBooster);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIShop::_logManager, &UIShop::_multiAdsManager);
    }

private:
    // The tabs and the tab buttons' colours, leaving the battle's resume as it is.
    void ShowTabs(bool coin, bool gem, bool booster);
    void UpdateTopStates(bool coin, bool gem, bool booster);
    // Owns nothing of the shop: it may be gone when the video ends.
    static Engine::Task<void> WatchVideoForCoins(std::shared_ptr<IMultiAdsManager> ads);

    Callback _resumeBattle;
};

}  // namespace App
