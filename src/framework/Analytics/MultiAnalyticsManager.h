#pragma once

#include <memory>
#include <vector>

#include "framework/Analytics/IAnalyticsManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin {

// Sends every call to several analytics managers, in the order given.
class MultiAnalyticsManager final : public IAnalyticsManager {
public:
    explicit MultiAnalyticsManager(std::vector<std::shared_ptr<IAnalyticsManager>> items);

    // Completes when every item's initialisation has completed.
    Engine::Task<void> Initialize(float timeOut) override;

    void PushScreen(const std::string& screenName) override;
    // True when any item answered true; every item is asked.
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

private:
    const std::vector<std::shared_ptr<IAnalyticsManager>> _items;
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::MultiAnalyticsManager> : Interfaces<IAnalyticsManager> {};
