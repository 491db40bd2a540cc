/*
 * Passes each call on to a fixed list of managers, one after the other. The constructor rejects
 * null items, so the methods use them without checking again. An empty list is accepted: logging
 * then does nothing and the pops answer false.
 */
#include "framework/Analytics/MultiAnalyticsManager.h"

#include <stdexcept>
#include <utility>

namespace Halvorin {

MultiAnalyticsManager::MultiAnalyticsManager(std::vector<std::shared_ptr<IAnalyticsManager>> items)
    : _items(std::move(items)) {
    for (const auto& item : _items) {
        if (!item) throw std::invalid_argument("MultiAnalyticsManager: an item is null");
    }
}

Engine::Task<void> MultiAnalyticsManager::Initialize(float timeOut) {
    std::vector<Engine::Task<void>> tasks;
    tasks.reserve(_items.size());
    // Calls Initialize on every item before waiting for any of them, so one item's wait does not
    // hold back the call to the next.
    for (const auto& item : _items)
        tasks.push_back(item->Initialize(timeOut));
    return Engine::WhenAll(std::move(tasks));
}

void MultiAnalyticsManager::PushScreen(const std::string& screenName) {
    for (const auto& item : _items)
        item->PushScreen(screenName);
}

bool MultiAnalyticsManager::PopScreen() {
    bool any = false;
    // The call stands left of ||, so short-circuiting cannot skip it; the other way round, later
    // items would keep a screen that the first had dropped.
    for (const auto& item : _items)
        any = item->PopScreen() || any;
    return any;
}

void MultiAnalyticsManager::PushParameter(const std::string& key, AnalyticsValue value) {
    // Copied for each item and not moved, since the next item needs the value too.
    for (const auto& item : _items)
        item->PushParameter(key, value);
}

bool MultiAnalyticsManager::PopParameter(const std::string& key) {
    bool any = false;
    for (const auto& item : _items)
        any = item->PopParameter(key) || any;
    return any;
}

void MultiAnalyticsManager::LogEvent(const std::string& name) {
    for (const auto& item : _items)
        item->LogEvent(name);
}

void MultiAnalyticsManager::LogEvent(const std::string& name, AnalyticsParameters& parameters) {
    // The items share one map, so what one adds to it is already there when the next one gets it.
    for (const auto& item : _items)
        item->LogEvent(name, parameters);
}

void MultiAnalyticsManager::LogEvent(const IAnalyticsEvent& analyticsEvent) {
    for (const auto& item : _items)
        item->LogEvent(analyticsEvent);
}

void MultiAnalyticsManager::LogAdRevenue(AdNetwork mediationNetwork,
                                         const std::string& monetizationNetwork, double revenue,
                                         const std::string& currencyCode, AdFormat format,
                                         const std::string& adUnit) {
    for (const auto& item : _items)
        item->LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currencyCode, format,
                           adUnit);
}

}  // namespace Halvorin
