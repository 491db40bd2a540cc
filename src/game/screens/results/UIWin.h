#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The win popup: the run's time, score, coins and gems, a video for 2000 more coins and the way
// on to the next level. The run's earnings are credited when it is destroyed. (The battle opens
// the result scene instead; this popup is there for screens that want the short form.)
class UIWin : public UIBase<UIWin> {
public:
    static constexpr int kVideoCoins = 2000;

    Engine::Handle<Engine::Text> _score;
    Engine::Handle<Engine::Text> _time;
    Engine::Handle<Engine::Text> _coin;
    Engine::Handle<Engine::Text> _gem;
    Engine::Handle<Engine::Button> _btnVideoRewards;
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void PlayEnableAudio() override;

    void UpdateInfo();
    void OnClickVideo();
    void ClaimReward();
    void OnClickNextLevel();

    // Whole minutes and seconds, two digits each at least: 90 s is "01:30".
    static std::string TimeText(float seconds);

    static void Fields(Engine::FieldTable<UIWin>& f) {
        f.Field("_score", &UIWin::_score)
            .Field("_time", &UIWin::_time)
            .Field("_coin", &UIWin::_coin)
            .Field("_gem", &UIWin::_gem)
            .Field("_btnVideoRewards", &UIWin::_btnVideoRewards);
    }
    static void Handlers(Engine::HandlerTable<UIWin>& h) {
        h.Base<UIBase<UIWin>>()
            .Method("OnClickVideo", &UIWin::OnClickVideo)
            .Method("OnClickNextLevel", &UIWin::OnClickNextLevel);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIWin::_logManager, &UIWin::_sceneManager,
                                                  &UIWin::_multiAdsManager);
    }

private:
    static Engine::Task<void> WatchVideo(Engine::Handle<UIWin> self,
                                         std::shared_ptr<IMultiAdsManager> ads);
};

}  // namespace App
