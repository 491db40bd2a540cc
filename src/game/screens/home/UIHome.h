#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/core/ListenerHandle.h"

namespace App {

// The main menu: the menu music, the timed-reward buttons with their red dots and attention
// animations, 1000 coins for a rewarded video, the rating or login-gift popup shortly after it
// opens, and the way to the level select, the upgrade screen, the shop and the settings.
class UIHome : public Engine::Component {
public:
    static constexpr int kVideoCoins = 1000;

    Engine::Handle<Engine::GameObject> _settings;  // the settings popup of the scene
    Engine::Handle<Engine::GameObject> _redLuckyWheel;
    Engine::Handle<Engine::GameObject> _redDailyGift;
    Engine::Handle<Engine::GameObject> _redHourlyGift;
    Engine::Handle<Engine::GameObject> _effectLuckyWheel;  // turns
    Engine::Handle<Engine::GameObject> _effectDailyGift;   // pulses
    Engine::Handle<Engine::GameObject> _effectHourlyGift;  // pulses
    std::vector<Engine::Sequence> _sequences;

    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void Start() override;
    void OnDestroy() override;

    void OnClickPlay();
    void OnClickSettings();
    void OnClickUpgrade();
    void OnClickShop();
    void OnClickHourlyGift();
    void OnClickDailyGift();
    void OnClickLuckyWheel();
    void OnClickVideoReward();

    // The red dots follow what the timed rewards can give now.
    void UpdateEffect();
    void ShowRatingOrGift();
    void ShowGift();
    // The video's 1000 coins, credited and saved.
    void ClaimRewards();

    static void Fields(Engine::FieldTable<UIHome>& f) {
        f.Field("_settings", &UIHome::_settings)
            .Field("_redLuckyWheel", &UIHome::_redLuckyWheel)
            .Field("_redDailyGift", &UIHome::_redDailyGift)
            .Field("_redHourlyGift", &UIHome::_redHourlyGift)
            .Field("_effectLuckyWheel", &UIHome::_effectLuckyWheel)
            .Field("_effectDailyGift", &UIHome::_effectDailyGift)
            .Field("_effectHourlyGift", &UIHome::_effectHourlyGift);
    }
    static void Handlers(Engine::HandlerTable<UIHome>& h) {
        h.Method("OnClickPlay", &UIHome::OnClickPlay)
            .Method("OnClickSettings", &UIHome::OnClickSettings)
            .Method("OnClickUpgrade", &UIHome::OnClickUpgrade)
            .Method("OnClickShop", &UIHome::OnClickShop)
            .Method("OnClickHourlyGift", &UIHome::OnClickHourlyGift)
            .Method("OnClickDailyGift", &UIHome::OnClickDailyGift)
            .Method("OnClickLuckyWheel", &UIHome::OnClickLuckyWheel)
            .Method("OnClickVideoReward", &UIHome::OnClickVideoReward);
    }
    static auto InjectedMembers() {
        // The policy first: a lookup that fails stops the filling, and the menu can do without
        // the log manager more easily than without its videos and scene changes.
        return Halvorin::InjectAttribute::Members(&UIHome::_multiAdsManager, &UIHome::_sceneManager,
                                                  &UIHome::_logManager);
    }

private:
    ListenerHandle _listener;    // ShowShop
    bool _videoPending = false;  // one video at a time
};

}  // namespace App
