/*
 * Creates the managers that outlive scene changes, or returns the existing ManagerData object so a
 * repeated call adds no second set.
 */
#include "game/PersistentManagers.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/battle/Autopilot.h"
#include "game/progress/ManagerData.h"

namespace App {

Engine::GameObject* PersistentManagers::Create() {
    Engine::Application::SetRunStateProvider([]() -> nlohmann::json {
        // Looked up on each request, so the provider holds no pointer that could dangle and
        // answers {} without ManagerData.
        const ManagerData* data = ManagerData::Instance();
        return data ? data->RunFields() : nlohmann::json::object();
    });
    if (ManagerData* data = ManagerData::Instance()) return &data->gameObject();
    Autopilot::CreateIfWanted();
    Engine::GameObject* managers = Engine::Instantiate(kTemplate);
    if (managers) managers->world().DontDestroyOnLoad(managers);
    return managers;
}

}  // namespace App
