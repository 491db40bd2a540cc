#include "game/core/PersistentManagers.h"

#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/level/Autopilot.h"
#include "game/progress/ManagerData.h"
#include "game/screens/seams/NullMultiAdsManager.h"

namespace App {

Engine::GameObject* PersistentManagers::Create() {
    Engine::Application::SetRunStateProvider([]() -> nlohmann::json {
        const ManagerData* data = ManagerData::Instance();
        return data ? data->RunFields() : nlohmann::json::object();
    });
    // SEAM (advertising policy): screens inject one before start-up registers the real one.
    Seams::NullMultiAdsManager::ProvideIfMissing();
    if (ManagerData* data = ManagerData::Instance()) return &data->gameObject();
    Autopilot::CreateIfWanted();
    Engine::GameObject* managers = Engine::Instantiate(kTemplate);
    if (managers) managers->world().DontDestroyOnLoad(managers);
    return managers;
}

}  // namespace App
