#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsBridge.h"
#include "framework/Analytics/IAnalyticsManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin::Internal {

// An analytics manager over one bridge. Until the bridge has answered its initialisation, every
// call that reaches the bridge is queued; a true answer sends the queue in order and lets later
// calls through, a false one drops the queue and everything after it. A call the bridge fails on
// is logged and skipped.
class BaseAnalyticsManager : public IAnalyticsManager {
public:
    explicit BaseAnalyticsManager(std::unique_ptr<IAnalyticsBridge> bridge);
    ~BaseAnalyticsManager() override;
    BaseAnalyticsManager(const BaseAnalyticsManager&) = delete;
    BaseAnalyticsManager& operator=(const BaseAnalyticsManager&) = delete;

    Engine::Task<void> Initialize(float timeOut) override;

    void PushScreen(const std::string& screenName) override;
    bool PopScreen() override;
    void PushParameter(const std::string& key, AnalyticsValue value) override;
    bool PopParameter(const std::string& key) override;

    using IAnalyticsManager::LogEvent;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, AnalyticsParameters& parameters) override;
    void LogEvent(const IAnalyticsEvent& analyticsEvent) override;

    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                      double revenue, const std::string& currencyCode, AdFormat format,
                      const std::string& adUnit) override;

    // Null while the bridge has not answered.
    std::optional<bool> IsInitialized() const { return _initialized; }
    std::size_t PendingCount() const { return _pendingActions.size(); }

private:
    // A call to the bridge, with what it is ("event level_start") for the log if it fails.
    struct Action {
        std::string what;
        std::function<void(IAnalyticsBridge&)> call;
    };
    // Queues, performs or drops the call, as the state says.
    void Dispatch(Action action);
    // Calls the bridge; a failure is logged, never passed on.
    void Perform(const Action& action);
    void OnBridgeAnswered(bool ready);

    // Shared so that a bridge still answering keeps it alive after the manager is gone.
    std::shared_ptr<IAnalyticsBridge> _bridge;
    std::deque<Action> _pendingActions;
    AnalyticsParameters _parameters;
    std::vector<std::string> _screens;
    Engine::Task<void> _initializer;
    std::optional<bool> _initialized;
    // Expires with the manager, so that a late answer does not reach a destroyed one.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal

template <>
struct Halvorin::Implements<Halvorin::Internal::BaseAnalyticsManager>
    : Interfaces<IAnalyticsManager> {};
