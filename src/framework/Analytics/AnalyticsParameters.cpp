/*
 * Searches one vector of key-value pairs from the front; a key appears in it at most once, because
 * both ways of adding an entry look for the key first.
 */
#include "framework/Analytics/AnalyticsParameters.h"

#include <algorithm>

namespace Halvorin {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries)
        Set(entry.first, entry.second);
}

// The pointer aims into the vector, so adding or removing an entry can leave it dangling.
const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const {
    for (const Entry& entry : _entries) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

void AnalyticsParameters::Set(const std::string& key, AnalyticsValue value) {
    for (Entry& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(key, std::move(value));
}

bool AnalyticsParameters::TryAdd(const std::string& key, AnalyticsValue value) {
    if (Contains(key)) return false;
    _entries.emplace_back(key, std::move(value));
    return true;
}

bool AnalyticsParameters::Remove(const std::string& key) {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [&key](const Entry& entry) { return entry.first == key; });
    if (found == _entries.end()) return false;
    // erase() moves the later entries down one place, which keeps their order.
    _entries.erase(found);
    return true;
}

}  // namespace Halvorin
