#include "game/screens/settings/SettingsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "game/rewards/ConfigReader.h"
#include "game/screens/settings/AppLinks.h"
#include "game/screens/settings/UIPause.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/settings/UISettings.h"

namespace App {

void RegisterSettingsComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UISettings>("UISettings");
    ComponentRegistry::Register<UIPause>("UIPause");
    ComponentRegistry::Register<UIRating>("UIRating");
    Engine::Resources::Require(AppLinks::kResource, Engine::Resources::Kind::Text,
                               "the privacy, store and feedback addresses",
                               [](std::string_view text, const std::string& file) {
                                   AppLinks links;
                                   ConfigReader::ReadText(text, file, links, "those links are off");
                               });
}

}  // namespace App
