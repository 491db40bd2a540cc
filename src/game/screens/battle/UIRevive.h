#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/screens/base/UIBase.h"

namespace App {

class ManagerData;
class UIConfirm;
class UITopAssets;

// The timed offer to bring the ship back after a death with no extra life: for 1000 coins or a
// video on a level's first offer, for gems at a price that rises with each later offer, or for
// a heart booster the player owns. The bar shrinks over 400 counted frames (also while the time
// is frozen); when it is gone, or the player declines a purchase, the level is lost.
class UIRevive : public UIBase<UIRevive> {
public:
    static constexpr int kCoinPrice = 1000;
    static constexpr int kGemPriceStep = 10;
    static constexpr int kMaxHeartRevives = 3;
    static constexpr float kCountdownStep = 0.02f;  // per frame
    static constexpr float kCountdownEnd = 8;

    // Authored.
    Engine::Handle<Engine::GameObject> _btnGem;
    Engine::Handle<Engine::GameObject> _btnCoin;
    Engine::Handle<Engine::GameObject> _btnVideo;
    Engine::Handle<Engine::GameObject> _btnHeart;
    Engine::Handle<Engine::GameObject> _content;        // the offers, shown once chosen
    Engine::Handle<Engine::GameObject> _timeBarObject;  // its x scale is the time left
    Engine::Handle<Engine::Text> _txtCostGem;

    // Run state.
    Engine::Handle<UIConfirm> _confirm;
    Engine::Handle<ManagerData> _mgData;
    Engine::Handle<UITopAssets> _top;
    bool _watchingVideo = false;
    float _countdownTime = 0;
    bool _updateAble = true;
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;
    std::shared_ptr<Halvorin::IRemoteConfigManager> _remoteConfigManager;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PlayEnableAudio() override;

    void OnClickReviveByVideo();
    void OnClickReviveByCoin();
    void OnClickReviveByGem();
    void OnClickReviveByHeart();

    void Config();
    void ShowTop();
    void UpdateAble();
    void ShowDefeat();
    void ReviveByVideoSuccess();
    void Revive();
    void ShowShopCoin();
    void ShowShopGem();

    static void Fields(Engine::FieldTable<UIRevive>& f) {
        f.Field("_btnGem", &UIRevive::_btnGem)
            .Field("_btnCoin", &UIRevive::_btnCoin)
            .Field("_btnVideo", &UIRevive::_btnVideo)
            .Field("_btnHeart", &UIRevive::_btnHeart)
            .Field("_content", &UIRevive::_content)
            .Field("_timeBarObject", &UIRevive::_timeBarObject)
            .Field("_txtCostGem", &UIRevive::_txtCostGem);
    }
    static void Handlers(Engine::HandlerTable<UIRevive>& h) {
        h.Base<UIBase<UIRevive>>()
            .Method("OnClickReviveByVideo", &UIRevive::OnClickReviveByVideo)
            .Method("OnClickReviveByCoin", &UIRevive::OnClickReviveByCoin)
            .Method("OnClickReviveByGem", &UIRevive::OnClickReviveByGem)
            .Method("OnClickReviveByHeart", &UIRevive::OnClickReviveByHeart);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(
            &UIRevive::_logManager, &UIRevive::_multiAdsManager, &UIRevive::_remoteConfigManager);
    }

private:
    static Engine::Task<void> DefeatAfterInterstitial(Engine::Handle<UIRevive> self,
                                                      std::shared_ptr<IMultiAdsManager> ads);
    static Engine::Task<void> WatchVideo(Engine::Handle<UIRevive> self,
                                         std::shared_ptr<IMultiAdsManager> ads);
    bool HeartOffered() const;
    // Not enough coins or gems: Yes opens the shop, No ends the level.
    void NotEnough(const char* currencyWord, void (UIRevive::*shop)());

    bool _timedOut = false;  // the time is up: the offer takes no more presses
};

}  // namespace App
