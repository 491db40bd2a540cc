#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/core/ListenerHandle.h"
#include "game/progress/Booster.h"
#include "game/screens/base/UIBase.h"
#include "game/screens/battle/ButtonBooster.h"

namespace App {

class ManagerData;

// The battle screen of every level scene. It brings the ship and the input event system in,
// shows the gun level, the extra lives, the wave title and the booster buttons, and runs
// hold-to-play: the battle runs while a finger is on the play area and pauses when it lifts.
// It fires the boosters armed before the level, turns a death into an extra life or the revive
// offer, and a won or lost level into the result scene.
class UIGamePlay : public UIBase<UIGamePlay> {
public:
    static constexpr const char* kPlayer = "Prefabs/GamePlayAutoImport/Player";
    static constexpr const char* kEventSystem = "Prefabs/GamePlayAutoImport/EventSystem";
    static constexpr int kMaxHearts = 3;
    static constexpr float kFirstBoosterDelay = 0.5f;
    static constexpr float kWaveTitleTime = 2;

    // Authored.
    Engine::Handle<Engine::Text> _txtLevelBullet;
    Engine::Handle<Engine::Text> _txtWave;
    Engine::Handle<Engine::Text> _txtHoldToPlay;
    Engine::Handle<Engine::GameObject> _levelBulletContainer;  // its children are the pips
    std::vector<ButtonBooster> _btnBooster;
    std::vector<Engine::Handle<Engine::GameObject>> _hearts;
    bool _isEnemyLive = false;  // enters the stars

    // Run state.
    Engine::Handle<ManagerData> _mgData;
    int _countHeart = 0;  // extra lives left, 0..3
    bool _isDie = false;
    bool IsFreeRevive = false;  // every death revives at once, for free
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::IRemoteConfigManager> _remoteConfigManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Bound to buttons.
    void OnClickPause();
    void OnClickBuyBooster(const std::string& boosterName);

    // Event handlers.
    void ShowPopupDefeat();
    void ShowPopupRevive();
    void ShowRewardedInterstitial();
    void ShowPopupWon();
    void UpdateLevelBullet();
    void ShowWaveTitle();
    void UpdateBoosterInformation();

    void Pause();
    void UnPause();
    void UpdateHeart();
    void DoInstantRevive();
    bool ActiveBooster(Booster booster);
    void FirstActiveBooster();

    // Stars of a level: 1, plus 1 with no enemy left alive, plus 1 without a death; a lost
    // level has only the one for no enemy left alive.
    static int StarsOf(bool won, bool enemyLive, bool died);

    static void Fields(Engine::FieldTable<UIGamePlay>& f) {
        f.Field("_txtLevelBullet", &UIGamePlay::_txtLevelBullet)
            .Field("_txtWave", &UIGamePlay::_txtWave)
            .Field("_txtHoldToPlay", &UIGamePlay::_txtHoldToPlay)
            .Field("_levelBulletContainer", &UIGamePlay::_levelBulletContainer)
            .Field("_btnBooster", &UIGamePlay::_btnBooster)
            .Field("_hearts", &UIGamePlay::_hearts)
            .Field("_isEnemyLive", &UIGamePlay::_isEnemyLive);
    }
    static void Handlers(Engine::HandlerTable<UIGamePlay>& h) {
        h.Base<UIBase<UIGamePlay>>()
            .Method("OnClickPause", &UIGamePlay::OnClickPause)
            .Method("OnClickBuyBooster", &UIGamePlay::OnClickBuyBooster);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(
            &UIGamePlay::_logManager, &UIGamePlay::_remoteConfigManager, &UIGamePlay::_sceneManager,
            &UIGamePlay::_multiAdsManager);
    }

private:
    static Engine::Task<void> WonAfterInterstitial(Engine::Handle<UIGamePlay> self,
                                                   std::shared_ptr<IMultiAdsManager> ads);
    // Whether the finger (or, on a desktop, a steering key) is on the play area.
    static bool PointerHeld();
    static bool PointerOverUI();
    void EndLevel(bool lost);
    void FireArmedBoostersNow();
    void ShowHoldToPlay(bool shown);

    ListenerHandle _listeners;
    std::vector<Engine::Handle<Engine::Text>> _boosterCounts;  // one per _btnBooster entry
    bool _firstBoostersFired = false;
};

}  // namespace App
