#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/content/Scenes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App {

// The loading scene between the pre-level screen and a battle: it loads the level scene named
// by ManagerData._sceneName ("Home" when none is named) and shows the progress as the bar's
// horizontal scale.
class UILoading : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> loadingBar;
    std::shared_ptr<Engine::SceneLoad> _asyncOperation;

    void Start() override;
    void Update() override;

    static void Fields(Engine::FieldTable<UILoading>& f) {
        f.Field("loadingBar", &UILoading::loadingBar);
    }
};

}  // namespace App
