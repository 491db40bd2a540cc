#include "game/screens/seams/ShopPopups.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "game/screens/base/MyPrefabPath.h"

namespace App::Seams {

namespace {

// The template alone, without its class, is no popup: it is taken away again.
bool Open(const char* screen) {
    Engine::GameObject* root = MyPrefabPath::CreateScreen(screen);
    if (!root) return false;
    root->world().Destroy(root);
    return false;
}

}  // namespace

Engine::GameObject* ShopPopups::CreateSettings() {
    auto loaded = Engine::Resources::TemplateExists(kSettings)
                      ? Engine::Resources::LoadTemplate(kSettings)
                      : nullptr;
    if (!loaded) {
        Engine::Log::Error(std::string("Can't find prefab: ") + kSettings);
        return nullptr;
    }
    Engine::GameObject* root = Engine::Instantiate(*loaded);
    if (!root) return nullptr;
    if (auto* canvas = root->GetComponent<Engine::Canvas>())
        canvas->SetWorldCamera(Engine::Camera::Main());
    root->SetActive(false);
    return root;
}

bool ShopPopups::OpenRating(std::function<void()>) {
    return Open("UIRating");
}

bool ShopPopups::OpenBuyItem(Booster, int, int, std::function<void()>) {
    return Open("UIBuyItem");
}

bool ShopPopups::OpenUnlock(ShipType, int, int, std::function<void()>) {
    return Open("UIUnlock");
}

}  // namespace App::Seams
