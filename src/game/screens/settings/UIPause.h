#pragma once

#include <memory>

#include "engine/core/Async.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/progress/GameState.h"
#include "game/screens/settings/UISettings.h"

namespace App {

// The battle's pause popup (the settings popup's behaviour, with resume and main menu). Time
// stops while it is open; closing it restores the state from before, and the time runs again
// only while a finger is on the play area.
class UIPause : public UISettings {
public:
    GameState _backup = GameState::Home;  // the state when it opened
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickResume();
    void OnClickMainMenu();

    static void Handlers(Engine::HandlerTable<UIPause>& h) {
        h.Base<UISettings>()
            .Method("OnClickResume", &UIPause::OnClickResume)
            .Method("OnClickMainMenu", &UIPause::OnClickMainMenu);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIPause::_logManager, &UIPause::_sceneManager,
                                                  &UIPause::_multiAdsManager);
    }

private:
    static Engine::Task<void> LeaveToHome(std::shared_ptr<IMultiAdsManager> ads,
                                          std::shared_ptr<Halvorin::ISceneManager> scenes);
};

}  // namespace App
