#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The defeat popup: the run's time and score, a way to the ship upgrades (through the home
// screen) and a restart. (The battle opens the result scene instead.)
class UIDefeat : public UIBase<UIDefeat> {
public:
    Engine::Handle<Engine::Text> _score;
    Engine::Handle<Engine::Text> _time;
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    void Start() override;
    void PlayEnableAudio() override;

    void OnClickUpgrade();
    void OnClickRestart();

    static void Fields(Engine::FieldTable<UIDefeat>& f) {
        f.Field("_score", &UIDefeat::_score).Field("_time", &UIDefeat::_time);
    }
    static void Handlers(Engine::HandlerTable<UIDefeat>& h) {
        h.Base<UIBase<UIDefeat>>()
            .Method("OnClickUpgrade", &UIDefeat::OnClickUpgrade)
            .Method("OnClickRestart", &UIDefeat::OnClickRestart);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIDefeat::_logManager, &UIDefeat::_sceneManager);
    }
};

}  // namespace App
