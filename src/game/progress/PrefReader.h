#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace Engine {
class PrefStore;
}

namespace App {

// Reads saved values with the checks the store itself does not make: a value of the wrong type
// reads as the key's default, one outside its range as the nearest value in it (an upgrade level
// of 21 as the top level 20), each with one error naming the key. A missing key (or no store at
// all) reads as the default silently. Nothing is written: the damaged value stays in the store
// until the game saves over it.
class PrefReader {
public:
    explicit PrefReader(const Engine::PrefStore* store) : _store(store) {}

    int Int(const std::string& key, int defaultValue,
            int minValue = std::numeric_limits<int>::min(),
            int maxValue = std::numeric_limits<int>::max()) const;
    // Any stored integer, 32 or 64 bits (time points are 64-bit).
    std::int64_t Long(const std::string& key, std::int64_t defaultValue,
                      std::int64_t minValue = std::numeric_limits<std::int64_t>::min(),
                      std::int64_t maxValue = std::numeric_limits<std::int64_t>::max()) const;
    float Float(const std::string& key, float defaultValue, float minValue, float maxValue) const;
    std::string String(const std::string& key, const std::string& defaultValue) const;

private:
    const Engine::PrefStore* _store;
};

}  // namespace App
