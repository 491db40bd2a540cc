/*
 * Turns raw store entries into checked values. Each getter fetches the entry through Find, tests
 * which type it holds and, for numbers, tests the range; a substitute for a bad value is announced
 * through Report first. Int delegates to Long, so the integer rules exist once.
 */
#include "game/progress/PrefReader.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace App {

namespace {
// Both integer widths share one phrase because Long accepts either. Whatever is left counts as
// text, so a type added to Value needs its own branch.
const char* TypeName(const Engine::PrefStore::Value& v) {
    if (std::holds_alternative<int>(v) || std::holds_alternative<std::int64_t>(v)) {
        return "an integer";
    }
    if (std::holds_alternative<float>(v)) return "a float";
    return "text";
}
void Report(const std::string& key, const std::string& problem, const std::string& fallback) {
    Engine::Log::Error("Saved " + Engine::QuoteText(key) + " " + problem + "; using " + fallback);
}
// Null stands for both "no store" and "no such key", which lets callers make a single test.
// Otherwise the pointer refers to the stored entry itself, so the getters copy the value out
// before returning.
const Engine::PrefStore::Value* Find(const Engine::PrefStore* store, const std::string& key) {
    if (!store) return nullptr;
    const auto& all = store->All();
    auto it = all.find(key);
    return it == all.end() ? nullptr : &it->second;
}
}  // namespace

int PrefReader::Int(const std::string& key, int defaultValue, int minValue, int maxValue) const {
    // The cast loses nothing: Long returns either the int default or a number within the int
    // bounds passed here.
    return static_cast<int>(Long(key, defaultValue, minValue, maxValue));
}

std::int64_t PrefReader::Long(const std::string& key, std::int64_t defaultValue,
                              std::int64_t minValue, std::int64_t maxValue) const {
    const auto* stored = Find(_store, key);
    // The default is returned without a range check, so the caller must choose one that fits.
    if (!stored) return defaultValue;
    std::int64_t value = 0;
    if (const int* i = std::get_if<int>(stored)) {
        value = *i;
    } else if (const std::int64_t* l = std::get_if<std::int64_t>(stored)) {
        value = *l;
    } else {
        Report(key, std::string("holds ") + TypeName(*stored) + ", not an integer",
               std::to_string(defaultValue));
        return defaultValue;
    }
    // With a range of 0..20, a stored -3 reads as 0. The clamp requires minValue <= maxValue.
    if (value < minValue || value > maxValue) {
        // Past its table (a level above the maximum): the nearest value the game could have
        // written is closer to what the player had than the default.
        const std::int64_t nearest = std::clamp(value, minValue, maxValue);
        Report(key,
               "is " + std::to_string(value) + ", outside " + std::to_string(minValue) + ".." +
                   std::to_string(maxValue),
               std::to_string(nearest));
        return nearest;
    }
    return value;
}

float PrefReader::Float(const std::string& key, float defaultValue, float minValue,
                        float maxValue) const {
    const auto* stored = Find(_store, key);
    if (!stored) return defaultValue;
    // Integers are not converted: only the float alternative passes.
    const float* value = std::get_if<float>(stored);
    if (!value) {
        Report(key, std::string("holds ") + TypeName(*stored) + ", not a float",
               std::to_string(defaultValue));
        return defaultValue;
    }
    // This must precede the range test: NaN compares false with both bounds and would slip through
    // as valid. Infinities need no such case, as the clamp brings them to a bound.
    if (std::isnan(*value)) {
        Report(key, "is not a number", std::to_string(defaultValue));
        return defaultValue;
    }
    if (*value < minValue || *value > maxValue) {
        const float nearest = std::clamp(*value, minValue, maxValue);
        Report(key,
               "is " + std::to_string(*value) + ", outside " + std::to_string(minValue) + ".." +
                   std::to_string(maxValue),
               std::to_string(nearest));
        return nearest;
    }
    return *value;
}

std::string PrefReader::String(const std::string& key, const std::string& defaultValue) const {
    const auto* stored = Find(_store, key);
    if (!stored) return defaultValue;
    const std::string* value = std::get_if<std::string>(stored);
    if (!value) {
        Report(key, std::string("holds ") + TypeName(*stored) + ", not text",
               Engine::QuoteText(defaultValue));
        return defaultValue;
    }
    // An empty stored text is a valid value and does not become the default.
    return *value;
}

}  // namespace App
