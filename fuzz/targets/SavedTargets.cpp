// What the game reads back from its data folder: the saved preferences (ManagerData's keys and
// the per-ship keys), the window's state, the local services' settings, the stand-ins' state
// files (notifications, remote configuration) and developer command messages.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzTarget.h"
#include "bridges/local/LocalNotificationService.h"
#include "bridges/local/LocalServiceSettings.h"
#include "bridges/remoteconfig/LocalRemoteConfigService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/SystemBanner.h"
#include "engine/platform/WindowState.h"
#include "engine/store/PrefStore.h"
#include "game/ads/ManagerMultiAds.h"
#include "game/cheats/CheatHandler.h"
#include "game/progress/ManagerData.h"

namespace {

Engine::PrefStore& Store() {
    static Engine::PrefStore store(Fuzz::ScratchFolder());
    Engine::PrefStore::SetCurrent(&store);
    return store;
}

}  // namespace

// A JSON object of saved values as the store holds them (text, 32- or 64-bit integers, floats),
// then ManagerData loading from them.
VELMORA_FUZZ_TARGET(saved_values) {
    const auto saved = Engine::ParseJson(input, "saved", nullptr);
    if (!saved || !saved->is_object()) return;
    Engine::PrefStore& store = Store();
    store.DeleteAll();
    for (auto it = saved->begin(); it != saved->end(); ++it) {
        const nlohmann::json& v = *it;
        if (v.is_string()) {
            store.SetString(it.key(), v.get<std::string>());
        } else if (v.is_number_integer()) {
            const auto n = v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX
                               ? INT64_MAX
                               : v.get<int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) {
                store.SetInt(it.key(), static_cast<int>(n));
            } else {
                store.SetLong(it.key(), n);
            }
        } else if (v.is_number()) {
            store.SetFloat(it.key(), v.get<float>());
        }
    }
    Engine::World world;
    world.CreateObject("ManagerData")->AddComponent<App::ManagerData>();
}

VELMORA_FUZZ_TARGET(window_state) {
    if (const auto state = Engine::WindowState::Parse(input, "window.json"))
        state->FitInside({{0, 0, 1920, 1080}}, {30, 2, 2, 2});
}

VELMORA_FUZZ_TARGET(service_settings) {
    Halvorin::LocalServiceSettings::Parse(std::string(input), "local_services.json");
}

// The notifications an earlier run scheduled, read back at start.
VELMORA_FUZZ_TARGET(notification_state) {
    Fuzz::WriteScratch(Halvorin::LocalNotificationService::FileName, input);
    Halvorin::LocalNotificationService service(Fuzz::ScratchFolder());
    (void)service.PendingJson();
    // The window shows the due ones and lets them go; without one they would pile up over
    // millions of inputs.
    Engine::SystemBanner::Clear();
}

// What earlier runs fetched and activated, read back at start; then every typed reading of
// each value (remote values reach the game as these).
VELMORA_FUZZ_TARGET(remote_config_state) {
    Fuzz::WriteScratch(Halvorin::LocalRemoteConfigService::StateFileName, input);
    Halvorin::LocalRemoteConfigService service(Fuzz::ScratchFolder(), {});
    for (const auto& [key, text] : service.Active()) {
        const auto value = service.GetValue(key);
        (void)value.BooleanValue();
        (void)value.LongValue();
        (void)value.DoubleValue();
    }
}

// The remote value "ads_setting".
VELMORA_FUZZ_TARGET(ads_setting) {
    App::ManagerMultiAds::AdsSetting setting;
    std::string why;
    App::ManagerMultiAds::AdsSetting::Parse(std::string(input), setting, why);
}

// A developer command message as the command receiver gets it, handled by the cheat handler
// over a ManagerData.
VELMORA_FUZZ_TARGET(command_message) {
    static Engine::World* world = [] {
        Store();
        auto* w = new Engine::World();  // kept for the process: the handler outlives inputs
        w->CreateObject("ManagerData")->AddComponent<App::ManagerData>();
        Cheats::CheatHandler::StartIfWanted({.headless = true, .commandsFile = true});
        return w;
    }();
    (void)world;
    Engine::Application::DeliverCommand(std::string(input));
}
