#include "game/screens/boot/UISplashScene.h"

#include <exception>
#include <functional>
#include <vector>

#include "bridges/appsflyer/AppsFlyerManager.h"
#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "bridges/firebase/FirebaseLogManager.h"
#include "bridges/local/LocalServices.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "framework/Analytics/ConsoleAnalyticsManager.h"
#include "framework/Analytics/MultiAnalyticsManager.h"
#include "framework/Logs/ConsoleLogManager.h"
#include "framework/Platform/Platform.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "framework/Scenes/SceneManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/ads/ManagerMultiAds.h"
#include "game/ads/NullMultiAdsManager.h"
#include "game/battle/level/Autopilot.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/battle/UIGamePlay.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/services/GameRemoteConfigManager.h"
#include "game/tracking/FirebaseAnalytics.h"

namespace App {

namespace {

// A function-local static exists from its first use, so Configure can store the options before any
// splash object is created. LoadScene reads them at the end of the start-up, so they must be set
// by then.
BootOptions& Wanted() {
    static BootOptions options;
    return options;
}

void Step(const char* name) {
    Engine::Trace::Write("boot", name);
}

// A step that threw: logged with what stands in for it, and traced.
void Failed(const char* name, const std::exception& e, const char* standIn) {
    Engine::Log::Error(std::string("Start-up: ") + name + " failed: " + e.what() + "; " + standIn);
    Engine::Trace::Write("boot", name, {{"failed", e.what()}});
}

// Builds with `build`; when it throws, `fallback` builds the stand-in.
template <class T>
std::shared_ptr<T> BuildOr(const char* name, const std::function<std::shared_ptr<T>()>& build,
                           const std::function<std::shared_ptr<T>()>& fallback,
                           const char* standIn) {
    // The trace gets the step only after a successful build. The fallback runs outside this
    // protection, so it should be something that does not throw; it may return null, as the
    // attribution one does, and the caller must then check.
    try {
        std::shared_ptr<T> built = build();
        Step(name);
        return built;
    } catch (const std::exception& e) {
        Failed(name, e, standIn);
        return fallback();
    }
}

// The name serves only the log and the trace; the service is provided under its static type T. A
// failure here is not passed on, so the remaining services are still registered.
template <class T>
void Register(const char* name, const std::shared_ptr<T>& service) {
    try {
        Halvorin::ServiceLocator::Instance().Provide(service);
        Step(name);
    } catch (const std::exception& e) {
        Failed(name, e, "callers of it find nothing");
    }
}

// Awaits a service's start; a start that fails leaves the service as it is.
Engine::Task<void> Started(const char* name, Engine::Task<void> started) {
    try {
        co_await started;
        Step(name);
    } catch (const std::exception& e) {
        Failed(name, e, "it goes on unstarted");
    }
}

}  // namespace

void UISplashScene::Configure(BootOptions options) {
    Wanted() = std::move(options);
}

const BootOptions& UISplashScene::Options() {
    return Wanted();
}

// The logo is set moving first, so there is something to see while the services start.
void UISplashScene::Awake() {
    Loading();
    _boot = InitServices();
}

void UISplashScene::OnDestroy() {
    // The logo sequence loops without end, so it has to be stopped explicitly.
    _sequence.Kill();
}

void UISplashScene::Loading() {
    Engine::Image* image = logo.Get();
    if (!image) return;
    Engine::GameObject& target = image->gameObject();
    // Stops an earlier sequence, so a repeated call does not leave two of them moving the same
    // logo.
    _sequence.Kill();
    _sequence = Engine::Tween::Sequence(target);
    // The two relative moves cancel out, which brings the logo back to its starting height after
    // each loop and keeps it from drifting.
    _sequence
        .Append(Engine::Tween::LocalMoveY(target, kLogoRise, kLogoHalfPeriod)
                    .SetRelative()
                    .SetEase(Engine::Ease::Linear))
        .Append(Engine::Tween::LocalMoveY(target, -kLogoRise, kLogoHalfPeriod)
                    .SetRelative()
                    .SetEase(Engine::Ease::Linear))
        .SetLoops(-1);
}

void UISplashScene::Update() {
    _process += 1;
    Engine::GameObject* bar = loadingBar.Get();
    if (!bar) return;
    // The frame count fills the bar only up to kBarBeforeLoad, where it waits for the services;
    // the load fills the rest. If that share were 0.9, a load at 0.5 would put the bar at 0.95.
    if (_asyncOperation) {
        bar->transform().SetLocalScale(
            {kBarBeforeLoad + (1 - kBarBeforeLoad) * _asyncOperation->progress(), 1, 1});
    } else if (_process < kBarBeforeLoad * 100) {
        bar->transform().SetLocalScale({_process / 100, 1, 1});
    }
}

// A coroutine that spans many frames, so it keeps a handle to notice when the splash object is
// gone.
Engine::Task<void> UISplashScene::InitServices() {
    const Engine::Handle<UISplashScene> self(this);
    try {
        // Asked before analytics and attribution are built, so the player's answer is known when
        // they start. A failure does not stop the boot.
        co_await Halvorin::Platform::RequestTrackingAuthorization();
        Step("tracking authorization");
    } catch (const std::exception& e) {
        Failed("tracking authorization", e, "the start goes on without it");
    }

    using Halvorin::IAnalyticsManager;
    using Halvorin::Internal::BaseAnalyticsManager;
    using Halvorin::Internal::BaseLogManager;
    const auto log = BuildOr<BaseLogManager>(
        "log manager", [] { return Halvorin::FirebaseLogManager::Builder().Build(); },
        [] { return std::make_shared<Halvorin::ConsoleLogManager>(); },
        "the console log stands in");
    // Kept in its own variable because it is used twice: as the first member of the combined
    // analytics and directly by the event tracking below, whose events therefore bypass
    // attribution.
    const auto firebase = BuildOr<BaseAnalyticsManager>(
        "firebase analytics", [] { return Halvorin::FirebaseAnalyticsManager::Builder().Build(); },
        [] { return std::make_shared<Halvorin::ConsoleAnalyticsManager>(); },
        "the console analytics stands in");
    // Install attribution needs its developer key, a setting: a machine without one (a
    // developer's, the tests') runs without it, as main builds without the key do.
    std::vector<std::shared_ptr<IAnalyticsManager>> managers{firebase};
    const Halvorin::LocalServiceSettings& settings = Halvorin::LocalServices::Settings();
    if (settings._attributionDevKey.empty()) {
        Engine::Trace::Write("boot", "attribution analytics",
                             {{"skipped",
                               "no developer key (\"attribution\" in "
                               "local_services.json, or VELMORA_ATTRIBUTION_DEV_KEY)"}});
    } else {
        const auto attribution = BuildOr<BaseAnalyticsManager>(
            "attribution analytics",
            [&settings] {
                return Halvorin::AppsFlyerManager::Builder()
                    .SetDevKey(settings._attributionDevKey)
                    .SetAppId(settings._attributionAppId)
                    .SetIsDebug(false)
                    .Build();
            },
            [] { return std::shared_ptr<BaseAnalyticsManager>(); }, "it is left out");
        // A failed build gives null here, and a null manager must not enter the list.
        if (attribution) managers.push_back(attribution);
    }
    const auto analytics = std::make_shared<Halvorin::MultiAnalyticsManager>(std::move(managers));
    Step("multi analytics");
    const std::string& defaults = remoteConfigDefault.text();
    if (defaults.empty()) {
        Engine::Log::Error("Start-up: no remote configuration defaults in \"" +
                           remoteConfigDefault.path() +
                           "\"; remote keys without a value read "
                           "as missing");
    }
    const auto remoteConfig = BuildOr<Halvorin::IRemoteConfigManager>(
        "remote config",
        [&defaults] {
            // Empty defaults become an empty JSON object, so the manager receives well-formed
            // text.
            return std::make_shared<GameRemoteConfigManager>(defaults.empty() ? "{}" : defaults);
        },
        [] {
            return std::make_shared<Halvorin::EditorRemoteConfigManager>(
                Halvorin::RemoteConfigDefaults{});
        },
        "the local defaults stand in");
    const auto tracking = std::make_shared<FirebaseAnalytics>(firebase);
    Step("event tracking");
    const auto scenes = std::make_shared<Halvorin::SceneManager>();
    Step("scene manager");
    // Capturing by reference works because BuildOr calls the function before it returns.
    const auto ads = BuildOr<IMultiAdsManager>(
        "ads policy", [&] { return std::make_shared<ManagerMultiAds>(analytics, remoteConfig); },
        [] { return std::make_shared<NullMultiAdsManager>(); }, "no ads are shown");

    // One after another, never side by side.
    co_await Started("analytics started", analytics->Initialize(kTimeOut));
    co_await Started("log started", log->Initialize(kTimeOut));
    co_await Started("remote config started", remoteConfig->Initialize(kTimeOut));
    // The ads policy was given the analytics and the remote configuration, so it starts after
    // both. It is the one start here that receives no time limit.
    co_await Started("ads policy started", ads->Initialize());
    // The starts can outlast this screen. If it is gone, nothing gets registered and no scene is
    // loaded.
    if (!self) co_return;

    Register("IMultiAdsManager", ads);
    Register("IFirebaseAnalytics", tracking);
    Register("ILogManager", log);
    Register("IAnalyticsManager", analytics);
    Register("IRemoteConfigManager", remoteConfig);
    Register("ISceneManager", scenes);
    // Comes after the registrations, so that the services just provided can be found.
    ScreenHandler::ResolveInjection(*this);

    // The data is looked up at each call, not captured, because the managers may not exist yet;
    // until they do the provider reports an empty object.
    Engine::Application::SetRunStateProvider([]() -> nlohmann::json {
        const ManagerData* data = ManagerData::Instance();
        return data ? data->RunFields() : nlohmann::json::object();
    });
    // Managers that already exist are kept, so running the splash again does not create a second
    // set.
    if (ManagerData::Instance() || activeManager.Instantiate()) {
        Step("managers");
    } else {
        Engine::Log::Error("Start-up: the persistent managers (\"" + activeManager.path() +
                           "\") could not be created; the first scene loads without them");
        Engine::Trace::Write("boot", "managers", {{"failed", "no template"}});
    }
    Autopilot::CreateIfWanted();
    Engine::Input::SetMultiTouchEnabled(false);
    Engine::Screen::SetTargetFrameRate(kFrameRate);
    try {
        Cheats::CheatHandler::StartIfWanted(Options().developer);
        Step("developer commands");
    } catch (const std::exception& e) {
        Failed("developer commands", e, "no developer commands");
    }
    // Has to be last: components of the next scene, such as UIRevive, resolve their services as
    // they awake.
    LoadScene();
}

// A level started by name plays, and is credited, as that level (for this run only: the
// unlocked level is what is saved).
void UISplashScene::PlayAsTheStartedLevel(const std::string& scene) {
    ManagerData* data = ManagerData::Instance();
    const std::optional<int> level = MySceneNames::LevelOf(scene);
    // "Level7" sets the current level to 7 if _maxLevel is at least 7. "Home", "Level07" or a
    // level beyond the maximum leaves it unchanged, though the scene is still loaded as asked.
    if (data && level && *level <= data->_maxLevel) data->_currentLevel = *level;
}

void UISplashScene::LoadScene() {
    const std::string& asked = Options().firstScene;
    // Asking for the splash scene would only start the boot again, so it counts as no request.
    if (!asked.empty() && asked != MySceneNames::Splash) {
        PlayAsTheStartedLevel(asked);
        _asyncOperation = Engine::Scenes::LoadSceneAsync(asked);
        Engine::Trace::Write("boot", "first scene", {{"scene", asked}});
        return;
    }
    const ManagerData* data = ManagerData::Instance();
    // Without data the player is not treated as new and lands in Home.
    const bool newPlayer = data && data->_levelUnlocked == 1;
    const std::string first =
        newPlayer ? std::string(MySceneNames::LevelPrefix) + "1" : std::string(MySceneNames::Home);
    if (newPlayer) {
        // The first level played straight from launch revives for free.
        _asyncOperation = Engine::Scenes::LoadSceneAsync(first, [] {
            Engine::World* world = Engine::World::Current();
            if (UIGamePlay* hud = world ? world->FindObjectOfType<UIGamePlay>() : nullptr)
                hud->IsFreeRevive = true;
        });
    } else {
        _asyncOperation = Engine::Scenes::LoadSceneAsync(first);
    }
    Engine::Trace::Write("boot", "first scene", {{"scene", first}});
}

}  // namespace App
