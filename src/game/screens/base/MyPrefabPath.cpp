/*
 * Builds a screen from its name: the name is looked up in the dictionary, the template at that
 * path is loaded and instantiated, and its canvas is tied to the main camera. CreateFromPath does
 * the building for both entry points and can be called directly with another path.
 */
#include "game/screens/base/MyPrefabPath.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"

namespace App {

std::optional<std::string_view> MyPrefabPath::Find(std::string_view screenName) {
    for (const auto& [name, path] : dictionary) {
        if (name == screenName) return path;
    }
    // No entry is an ordinary answer here; CreateScreen is what logs it as an error.
    return std::nullopt;
}

Engine::GameObject* MyPrefabPath::CreateScreen(std::string_view screenName) {
    const std::optional<std::string_view> path = Find(screenName);
    if (!path) {
        Engine::Log::Error("Can't find prefab: " + std::string(screenName) +
                           " has no template path");
        return nullptr;
    }
    return CreateFromPath(*path);
}

Engine::GameObject* MyPrefabPath::CreateFromPath(std::string_view path) {
    // Checked first, so that a missing template is this one line.
    auto loaded =
        Engine::Resources::TemplateExists(path) ? Engine::Resources::LoadTemplate(path) : nullptr;
    if (!loaded) {
        Engine::Log::Error("Can't find prefab: " + std::string(path));
        return nullptr;
    }
    Engine::GameObject* root = Engine::Instantiate(*loaded);
    if (!root) return nullptr;
    // A root without a canvas is still returned, only without a camera being set.
    if (auto* canvas = root->GetComponent<Engine::Canvas>())
        canvas->SetWorldCamera(Engine::Camera::Main());
    return root;
}

}  // namespace App
