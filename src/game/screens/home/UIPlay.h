#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/core/ListenerHandle.h"
#include "game/screens/UIShipContainer.h"
#include "game/screens/base/UIBase.h"
#include "game/screens/home/ButtonBoosterPlay.h"

namespace App {

class ManagerData;
class UIIntroScreen;

// The pre-level screen: the level and its coin reward, the ship for the run and the boosters to
// arm, both unlocked by level, and the start. Boosters armed here are taken from the owned
// counts at once and given back when the player leaves without starting. Before the level
// starts, the rewarded-interstitial offer is shown when the offer table has boosters to give.
class UIPlay : public UIBase<UIPlay> {
public:
    static constexpr int kShipsFreeFrom = 9;  // below it the Hammer is the run's ship
    static constexpr int kShipsUnlockedFrom = 8;
    static constexpr int kBoosterPrice = 500;
    static constexpr int kShipPrice = 6000;

    Engine::Handle<Engine::Text> _txtReward;
    Engine::Handle<Engine::Text> _txtLevel;
    std::vector<UIShipContainer> _uiShipContainer;
    std::vector<ButtonBoosterPlay> _buttonBoosters;
    Engine::Handle<Engine::GameObject> btnTinkerLock;
    Engine::Handle<Engine::GameObject> btnThuderLock;
    Engine::Handle<Engine::GameObject> btnHammerLock;
    Engine::Handle<Engine::GameObject> btnHeartLock;
    Engine::Handle<Engine::GameObject> btnBulletLock;
    Engine::Handle<Engine::GameObject> btnSuperLock;
    Engine::Handle<Engine::GameObject> btnSlowLock;
    Engine::Handle<Engine::GameObject> btnShieldLock;
    Engine::Handle<Engine::GameObject> btnBombLock;
    bool lockThunder = false;
    bool lockTinker = false;
    bool lockHammer = false;
    bool lockBullet = false;
    bool lockSuper = false;
    bool lockHeart = false;
    bool lockBomb = false;
    bool lockShield = false;
    bool lockSlow = false;

    Engine::Handle<ManagerData> _mgData;
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::IRemoteConfigManager> _remoteConfigManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnClickActiveBooster(const std::string& boosterName);
    void OnClickUnActiveBooster(const std::string& boosterName);
    void OnClickSelectShip(const std::string& name);
    void OnClickPlay();
    void OnClickInfoBooster();
    void OnClickDim() override;
    void OnClickMap();
    // Arms the booster the intro screen has just granted for the coming run.
    void RewardedInterstitialSuccess(const UIIntroScreen& dialog);

    void UpdateLock();
    void UpdateStates();
    void TitleConfig();
    void UpdateBoosterTitle();
    void UpdateRewardTitle();

    bool IsArmed(Booster booster) const;
    bool IsLocked(Booster booster) const;

    static void Fields(Engine::FieldTable<UIPlay>& f) {
        f.Field("_txtReward", &UIPlay::_txtReward)
            .Field("_txtLevel", &UIPlay::_txtLevel)
            .Field("_uiShipContainer", &UIPlay::_uiShipContainer)
            .Field("_buttonBoosters", &UIPlay::_buttonBoosters)
            .Field("btnTinkerLock", &UIPlay::btnTinkerLock)
            .Field("btnThuderLock", &UIPlay::btnThuderLock)
            .Field("btnHammerLock", &UIPlay::btnHammerLock)
            .Field("btnHeartLock", &UIPlay::btnHeartLock)
            .Field("btnBulletLock", &UIPlay::btnBulletLock)
            .Field("btnSuperLock", &UIPlay::btnSuperLock)
            .Field("btnSlowLock", &UIPlay::btnSlowLock)
            .Field("btnShieldLock", &UIPlay::btnShieldLock)
            .Field("btnBombLock", &UIPlay::btnBombLock);
    }
    static void Handlers(Engine::HandlerTable<UIPlay>& h) {
        h.Base<UIBase<UIPlay>>()
            .Method("OnClickActiveBooster", &UIPlay::OnClickActiveBooster)
            .Method("OnClickUnActiveBooster", &UIPlay::OnClickUnActiveBooster)
            .Method("OnClickSelectShip", &UIPlay::OnClickSelectShip)
            .Method("OnClickPlay", &UIPlay::OnClickPlay)
            .Method("OnClickInfoBooster", &UIPlay::OnClickInfoBooster)
            .Method("OnClickMap", &UIPlay::OnClickMap);
    }
    static auto InjectedMembers() {
        // The log manager last: a lookup that fails stops the filling, and it is the one the
        // screen can do without.
        return Halvorin::InjectAttribute::Members(&UIPlay::_sceneManager, &UIPlay::_multiAdsManager,
                                                  &UIPlay::_remoteConfigManager,
                                                  &UIPlay::_logManager);
    }

private:
    std::string NewBooster() const;
    void SetArmed(Booster booster, bool armed);
    // Gives back every booster armed on this visit, which did not start the level.
    void ReturnArmed();
    void Begin(const std::string& scene);
    void Save() const;

    bool _starting = false;  // Play pressed: the level is on its way (or the offer is up)
    std::vector<Booster> _armedHere;
    ListenerHandle _listener;  // UpdateAssets, while enabled
};

}  // namespace App
