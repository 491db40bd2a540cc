#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/Analytics/AnalyticsValue.h"

namespace Halvorin {

// Event parameters by key, kept in the order they were first added: bridges that send parameters
// as a list send them in this order. Replacing a value keeps its place. Events carry a handful of
// parameters, so lookups are linear.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    AnalyticsParameters() = default;
    // A repeated key keeps its first place and its last value.
    AnalyticsParameters(std::initializer_list<Entry> entries);

    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    // Null when the key is absent.
    const AnalyticsValue* Find(const std::string& key) const;

    void Set(const std::string& key, AnalyticsValue value);
    // Adds the value only when the key is absent; answers whether it did.
    bool TryAdd(const std::string& key, AnalyticsValue value);
    bool Remove(const std::string& key);

    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    bool operator==(const AnalyticsParameters& other) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace Halvorin
