/*
 * Simulates an ad network whose start and ad loads follow configured delays and answers. Both run
 * as coroutines, and their results go to callbacks through Deliver, which posts them to the async
 * loop and does not call them in place. A load depends on the _initialized flag set by the start
 * and on a per-format attempt counter. The object must be owned by a std::shared_ptr, because the
 * start holds a weak reference to it and a load a strong one.
 */
#include "bridges/local/LocalAdNetwork.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "bridges/local/LocalFullScreenAd.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "framework/Ads/AdTrace.h"

namespace Halvorin {

namespace {

// The first variable that is set and not empty decides, even when a later one differs: LANGUAGE
// "en_US:vi" gives "en" whatever LANG holds, and LANG "vi_VN.UTF-8" gives "vi" only if the three
// before it are unset or empty.
std::string DeviceLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("vi") ? "vi" : "en";
    }
    return "en";
}

const char* OutcomeName(LocalAdNetwork::LoadOutcome::Kind kind) {
    switch (kind) {
        case LocalAdNetwork::LoadOutcome::Loaded:
            return "loaded";
        case LocalAdNetwork::LoadOutcome::Failed:
            return "failed";
        case LocalAdNetwork::LoadOutcome::Empty:
            return "empty";
    }
    return "unknown";
}

}  // namespace

// The language is read from the _settings member because the parameter has already been moved
// from. This needs _settings to be declared before _language.
LocalAdNetwork::LocalAdNetwork(Settings settings)
    : _settings(std::move(settings)),
      _language(_settings._language.empty() ? DeviceLanguage() : _settings._language) {}

void LocalAdNetwork::Deliver(std::function<void()> event) {
    Engine::AsyncLoop::Current().Post(std::move(event));
}

// Relative to a screen 1080 pixels high: a height of 2160 gives 2.0 and 540 gives 0.5.
float LocalAdNetwork::PixelScale() {
    return static_cast<float>(Engine::Screen::height()) / 1080.0f;
}

// Pages need a current world with a renderer, and a headless run has none shown even if such a
// world exists.
bool LocalAdNetwork::ShowsPages() {
    if (Engine::Application::isHeadless()) return false;
    Engine::World* world = Engine::World::Current();
    return world != nullptr && world->FindSystem<Engine::Renderer>() != nullptr;
}

// Without an application id the callback is not called at all, and loads keep failing as not
// initialised.
void LocalAdNetwork::Initialize(std::function<void(const std::string& status)> onInitialized) {
    Internal::TraceAd("initialize", {{"applicationId", _settings._applicationId}});
    if (_settings._applicationId.empty()) {
        Engine::Log::Error(
            "The local ad network cannot start without an application id "
            "(\"ads.applicationId\" in the local service settings); it stays uninitialised");
        return;
    }
    RunInitialize(weak_from_this(), _settings._initialize, std::move(onInitialized));
}

Engine::Task<void> LocalAdNetwork::RunInitialize(std::weak_ptr<LocalAdNetwork> network,
                                                 LocalServiceSettings::Behaviour behaviour,
                                                 std::function<void(const std::string&)> callback) {
    using Answer = LocalServiceSettings::Answer;
    // Nothing completes this source, so the coroutine stays suspended here and neither the flag
    // nor the callback follows.
    if (behaviour._answer == Answer::Never) co_await Engine::CompletionSource<void>().Task();
    co_await Engine::DelayMs(behaviour._delayMs);
    // The weak reference lets the network be destroyed during the delay; the start then ends
    // without a callback.
    const std::shared_ptr<LocalAdNetwork> self = network.lock();
    if (!self) co_return;
    // Set before the callback is posted, so the callback can begin loading at once. An Error
    // answer sets it as well and changes only the status text.
    self->_initialized = true;
    const std::string status = behaviour._answer == Answer::Error ? "adapters not ready" : "ready";
    Deliver([callback, status] {
        Internal::TraceAd("initialized", {{"status", status}});
        if (callback) callback(status);
    });
}

void LocalAdNetwork::SetRequestConfiguration(std::vector<std::string> testDeviceIds) {
    _testDeviceIds = std::move(testDeviceIds);
}

void LocalAdNetwork::OpenAdInspector(
    std::function<void(const std::optional<std::string>& error)> onClosed) {
    Internal::TraceAd("inspector_open");
    // No inspector is displayed: the close is posted straight after the open and reports no error.
    Deliver([onClosed] {
        Internal::TraceAd("inspector_closed");
        if (onClosed) onClosed(std::nullopt);
    });
}

Engine::Task<LocalAdNetwork::LoadOutcome> LocalAdNetwork::RunLoad(AdFormat format,
                                                                  std::string adUnitId,
                                                                  std::optional<bool> portrait) {
    const AdUnit& unit = Unit(format);
    nlohmann::json request = {{"adUnit", adUnitId}};
    if (portrait) request["orientation"] = *portrait ? "portrait" : "landscape";
    Internal::TraceAd("load", format, request);
    // Counted per format and before any check, so a load that fails for another reason also uses
    // up an attempt. With _failFirst at 2, attempts 1 and 2 fail and attempt 3 goes on to the
    // configured answer.
    const int attempt = ++_loadCount[static_cast<std::size_t>(format)];
    // Copies: the network may be gone once the delay is over.
    const bool initialized = _initialized;
    const std::string configuredId = unit._adUnitId;
    const AdUnit settings = unit;
    co_await Engine::DelayMs(settings._loadDelayMs);

    LoadOutcome outcome;
    // The flag was read before the delay, so a load begun too early fails even if the start
    // finishes while it waits.
    if (!initialized) {
        outcome = {LoadOutcome::Failed, "The ad network is not initialised"};
    } else if (adUnitId.empty() || adUnitId != configuredId) {
        outcome = {LoadOutcome::Failed, "The ad unit \"" + adUnitId + "\" does not serve " +
                                            AdFormatName(format) + " ads"};
    } else if (attempt <= settings._failFirst) {
        outcome = {LoadOutcome::Failed, settings._loadMessage};
    } else if (settings._loadAnswer == LocalServiceSettings::AdLoadAnswer::Error) {
        outcome = {LoadOutcome::Failed, settings._loadMessage};
    } else if (settings._loadAnswer == LocalServiceSettings::AdLoadAnswer::Empty) {
        outcome = {LoadOutcome::Empty, ""};
    }
    Internal::TraceAd("load_result", format,
                      {{"adUnit", adUnitId},
                       {"result", OutcomeName(outcome.kind)},
                       {"message", outcome.message}});
    co_return outcome;
}

void LocalAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId, LoadCallback callback,
                            std::optional<bool> portrait) {
    RunLoadAd(shared_from_this(), format, adUnitId, std::move(callback), portrait);
}

// Holds the network strongly, so it outlives the load and can be handed to the new ad. The
// callback must not be empty, since it is called without a test.
Engine::Task<void> LocalAdNetwork::RunLoadAd(std::shared_ptr<LocalAdNetwork> network,
                                             AdFormat format, std::string adUnitId,
                                             LoadCallback callback, std::optional<bool> portrait) {
    const LoadOutcome outcome = co_await network->RunLoad(format, adUnitId, portrait);
    // The callback can tell three results apart: an ad without an error when loaded, an error
    // without an ad when failed, and neither when the answer was empty.
    std::shared_ptr<LocalFullScreenAd> ad;
    std::optional<std::string> error;
    if (outcome.kind == LoadOutcome::Loaded) {
        ad = std::make_shared<LocalFullScreenAd>(network, format, adUnitId);
    } else if (outcome.kind == LoadOutcome::Failed) {
        error = outcome.message;
    }
    Deliver([callback, ad, error] { callback(ad, error); });
}

}  // namespace Halvorin
