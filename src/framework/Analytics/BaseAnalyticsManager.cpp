/*
 * Keeps a stack of screens and a map of global parameters, and turns logging calls into actions
 * for the bridge. The stack and the map change at once, whatever state the bridge is in; only the
 * calls to the bridge go through Dispatch. Until Initialize has been called and answered, actions
 * just collect in the queue. An action captures copies of its data, so one that waited reports
 * what was true when it was logged.
 */
#include "framework/Analytics/BaseAnalyticsManager.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "framework/Services/InitializeWithTimeOut.h"

namespace Halvorin::Internal {

BaseAnalyticsManager::BaseAnalyticsManager(std::unique_ptr<IAnalyticsBridge> bridge)
    : _bridge(std::move(bridge)) {
    if (!_bridge) throw std::invalid_argument("BaseAnalyticsManager: no bridge");
}

BaseAnalyticsManager::~BaseAnalyticsManager() = default;

Engine::Task<void> BaseAnalyticsManager::Initialize(float timeOut) {
    // Later calls get the task of the first, so their time limit has no effect.
    if (!_initializer.IsValid()) {
        // A weak pointer, because a shared one in the callback would itself keep the token from
        // expiring.
        std::weak_ptr<int> alive = _lifetime;
        std::shared_ptr<IAnalyticsBridge> bridge = _bridge;
        _initializer =
            InitializeWithTimeOut(bridge->Initialize(), timeOut, [this, alive, bridge](bool ready) {
                if (!alive.expired()) OnBridgeAnswered(ready);
            });
    }
    return _initializer;
}

void BaseAnalyticsManager::OnBridgeAnswered(bool ready) {
    _initialized = ready;
    if (!ready) {
        _pendingActions.clear();
        return;
    }
    while (!_pendingActions.empty()) {
        auto action = std::move(_pendingActions.front());
        _pendingActions.pop_front();
        Perform(action);
    }
}

void BaseAnalyticsManager::Dispatch(Action action) {
    if (!_initialized.has_value()) {
        _pendingActions.push_back(std::move(action));
    } else if (*_initialized) {
        Perform(action);
    }
}

void BaseAnalyticsManager::Perform(const Action& action) {
    // A back end that fails on one call loses that call only: the calls behind it still go, in
    // order, and whoever logged it (queued or not) carries on.
    try {
        action.call(*_bridge);
    } catch (const std::exception& e) {
        Engine::Log::Error("Analytics: the back end failed on " + action.what + ": " + e.what());
    } catch (...) {
        Engine::Log::Error("Analytics: the back end failed on " + action.what);
    }
}

void BaseAnalyticsManager::PushScreen(const std::string& screenName) {
    _screens.push_back(screenName);
    Dispatch({"screen " + screenName,
              [screenName](IAnalyticsBridge& bridge) { bridge.LogScreen(screenName); }});
}

bool BaseAnalyticsManager::PopScreen() {
    if (_screens.empty()) return false;
    _screens.pop_back();
    // With "menu" and "shop" on the stack, a pop reports "menu"; the next one empties the stack
    // and reports no name. A pop on an empty stack reports nothing.
    std::optional<std::string> top;
    if (!_screens.empty()) top = _screens.back();
    Dispatch(
        {"screen " + top.value_or(""), [top](IAnalyticsBridge& bridge) { bridge.LogScreen(top); }});
    return true;
}

void BaseAnalyticsManager::PushParameter(const std::string& key, AnalyticsValue value) {
    _parameters.Set(key, std::move(value));
}

bool BaseAnalyticsManager::PopParameter(const std::string& key) {
    return _parameters.Remove(key);
}

void BaseAnalyticsManager::LogEvent(const std::string& name) {
    AnalyticsParameters parameters;
    LogEvent(name, parameters);
}

// TryAdd leaves existing keys alone, so the caller's values win over the global ones, and both win
// over the screen. With level=3 from the caller, the globals level=1 and mode=hard, and "shop" on
// top of the stack, the event carries level=3, mode=hard, screen=shop.
void BaseAnalyticsManager::LogEvent(const std::string& name, AnalyticsParameters& parameters) {
    for (const auto& [key, value] : _parameters)
        parameters.TryAdd(key, value);
    if (!_screens.empty()) parameters.TryAdd("screen", _screens.back());
    // The queued call keeps its own copy: the caller may change or drop its map meanwhile.
    Dispatch({"event " + name,
              [name, parameters](IAnalyticsBridge& bridge) { bridge.LogEvent(name, parameters); }});
}

void BaseAnalyticsManager::LogEvent(const IAnalyticsEvent& analyticsEvent) {
    AnalyticsParameters parameters;
    // Two members with the same key give one parameter, with the later member's value.
    for (const auto& member : analyticsEvent.TaggedMembers())
        parameters.Set(AnalyticsParameterAttribute::KeyOf(member), member.value);
    LogEvent(analyticsEvent.Name(), parameters);
}

// Takes the global parameters as they stand now; unlike an event, it gets no screen parameter.
void BaseAnalyticsManager::LogAdRevenue(AdNetwork mediationNetwork,
                                        const std::string& monetizationNetwork, double revenue,
                                        const std::string& currencyCode, AdFormat format,
                                        const std::string& adUnit) {
    Dispatch(
        {"ad revenue " + adUnit, [mediationNetwork, monetizationNetwork, revenue, currencyCode,
                                  format, adUnit, extra = _parameters](IAnalyticsBridge& bridge) {
             bridge.LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currencyCode,
                                 format, adUnit, extra);
         }});
}

}  // namespace Halvorin::Internal
