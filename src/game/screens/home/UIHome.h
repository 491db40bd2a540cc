#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"

namespace App {

// INTERIM home screen, to be replaced by the real one (menus, timed rewards, level select): it
// says so, names the level the player is at and offers "Play", which goes through the loading
// scene to that level. It does what the home screen must do when it starts: the game state is
// Home, the home music plays and local notifications are set up.
class UIHome : public Engine::Component {
public:
    Engine::Handle<Engine::Text> _txtLevel;  // "Level n"
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    void Start() override;
    void OnClickPlay();

    static void Fields(Engine::FieldTable<UIHome>& f) { f.Field("_txtLevel", &UIHome::_txtLevel); }
    static void Handlers(Engine::HandlerTable<UIHome>& h) {
        h.Method("OnClickPlay", &UIHome::OnClickPlay);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UIHome::_logManager, &UIHome::_sceneManager);
    }
};

}  // namespace App
