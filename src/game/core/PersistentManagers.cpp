/*
 * Sets up the state dump and the advertising fallback on every call, then creates the managers
 * only if ManagerData is not there yet.
 */
#include "game/core/PersistentManagers.h"

#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ads/NullMultiAdsManager.h"
#include "game/battle/level/Autopilot.h"
#include "game/progress/ManagerData.h"

namespace App {

Engine::GameObject* PersistentManagers::Create() {
    // Looks ManagerData up at each dump instead of keeping a pointer, so a dump without managers
    // gets an empty object.
    Engine::Application::SetRunStateProvider([]() -> nlohmann::json {
        const ManagerData* data = ManagerData::Instance();
        return data ? data->RunFields() : nlohmann::json::object();
    });
    // Screens inject the advertising policy; until one is registered, a null one answers.
    NullMultiAdsManager::ProvideIfMissing();
    if (ManagerData* data = ManagerData::Instance()) return &data->gameObject();
    Autopilot::CreateIfWanted();
    Engine::GameObject* managers = Engine::Instantiate(kTemplate);
    if (managers) managers->world().DontDestroyOnLoad(managers);
    return managers;
}

}  // namespace App
