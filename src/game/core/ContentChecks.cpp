/*
 * Names four resources by path, kind and label, and gives the three texts a callback that runs the
 * game's own parser over them. The parsed results are dropped; only the errors matter. The
 * template path is written out here, so it has to stay equal to PersistentManagers::kTemplate.
 */
#include "game/core/ContentChecks.h"

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/language/Languages.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/AllLevelData.h"
#include "game/progress/ManagerData.h"
#include "game/services/GameRemoteConfigManager.h"

namespace App {

void RegisterContentChecks() {
    using Engine::Resources;
    // The boot scene's activeManager; the tests and tools that start without the boot too.
    Resources::Require("Prefabs/Managers", Resources::Kind::Template, "the persistent managers");
    Resources::Require(
        ManagerData::kLevelDataResource, Resources::Kind::Text, "the level rewards",
        [](std::string_view text, const std::string& file) { AllLevelData::Parse(text, file); });
    Resources::Require(ManagerLanguage::kResource, Resources::Kind::Text, "the texts",
                       [](std::string_view text, const std::string& file) {
                           std::vector<std::string> problems;
                           // This parser collects its problems in a list, so they are logged here
                           // one by one to reach the check.
                           Languages::Parse(text, file, problems);
                           for (const auto& problem : problems)
                               Engine::Log::Error(problem);
                       });
    Resources::Require(GameRemoteConfigManager::kDefaultsResource, Resources::Kind::Text,
                       "the remote configuration defaults",
                       [](std::string_view text, const std::string& file) {
                           // A string_view does not turn into a std::string by itself, hence the
                           // explicit copy.
                           GameRemoteConfigManager::ParseDefaults(std::string(text), file);
                       });
}

}  // namespace App
