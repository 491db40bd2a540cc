#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/screens/home/UILevelItem.h"

namespace App {

// The level select: the levels on pages of ten. `levelPages` lists the pages from the highest
// levels down (its last page holds levels 1 to 10); the paging view shows them in whatever order
// its content has, and opens on the page that holds the current level.
class UILevel : public Engine::Component {
public:
    static constexpr int kLevelsPerPage = 10;

    std::vector<Engine::Handle<Engine::GameObject>> levelPages;
    Engine::Handle<Engine::ScrollSnap> levelScrollSnap;
    Engine::Handle<Engine::GameObject> _settings;
    // In level order; gathered from the pages when the template leaves it empty.
    std::vector<Engine::Handle<UILevelItem>> levelItems;

    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The page, counted from levels 1-10 as page 0, that holds a level; levels past the pages
    // stay on the last one.
    int PageOf(int level) const;
    void SetPage();
    void SetLevel();
    void SetStar();

    void OnClickSettings();
    void OnClickUpgrade();
    void OnClickShop();
    // Back to the home screen (the bar's home button and the back key).
    void OnClickHome();

    static void Fields(Engine::FieldTable<UILevel>& f) {
        f.Field("levelPages", &UILevel::levelPages)
            .Field("levelScrollSnap", &UILevel::levelScrollSnap)
            .Field("_settings", &UILevel::_settings)
            .Field("levelItems", &UILevel::levelItems);
    }
    static void Handlers(Engine::HandlerTable<UILevel>& h) {
        h.Method("OnClickSettings", &UILevel::OnClickSettings)
            .Method("OnClickUpgrade", &UILevel::OnClickUpgrade)
            .Method("OnClickShop", &UILevel::OnClickShop)
            .Method("OnClickHome", &UILevel::OnClickHome);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(&UILevel::_sceneManager, &UILevel::_logManager);
    }
};

}  // namespace App
