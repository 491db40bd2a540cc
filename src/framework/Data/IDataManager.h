#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Async.h"
#include "engine/core/Json.h"
#include "framework/Services/Implements.h"
#include "framework/Services/ServiceOf.h"

namespace Halvorin {

// Typed values under string keys in persistent storage. Any type nlohmann::json can convert
// (numbers, text, containers, records with to_json/from_json) can be stored.
class IDataManager {
public:
    virtual ~IDataManager() = default;

    virtual Engine::Task<void> Initialize() = 0;

    // The stored value, or defaultValue when nothing is stored under the key. A stored value that
    // does not decode as a T is an error naming the key; the stored text is left as it is.
    template <class T>
    T Get(const std::string& key, T defaultValue) {
        const std::optional<nlohmann::json> stored = GetJson(key);
        if (!stored) return defaultValue;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            // The json library's own conversion does not check the range.
            if (const auto number = Engine::JsonNumber<T>(*stored)) return *number;
            throw std::runtime_error("Cannot read the stored value of " + Engine::QuoteText(key) +
                                     ": " + Engine::QuoteJson(*stored) +
                                     " is not a number of its type");
        }
        try {
            return stored->get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error("Cannot read the stored value of " + Engine::QuoteText(key) +
                                     ": " + Engine::QuoteText(e.what(), 160));
        }
    }

    template <class T>
    void Set(const std::string& key, const T& value) {
        SetJson(key, nlohmann::json(value));
    }

    // The untyped operations the generic ones are built on: nothing when the key holds nothing.
    virtual std::optional<nlohmann::json> GetJson(const std::string& key) = 0;
    virtual void SetJson(const std::string& key, const nlohmann::json& value) = 0;
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::IDataManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<IDataManager>(); }
};
