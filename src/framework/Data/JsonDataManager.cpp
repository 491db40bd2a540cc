/*
 * Reads and writes JSON values as text in the current preference store. The store is looked up
 * again on each access, so one must be open whenever GetJson or SetJson runs.
 */
#include "framework/Data/JsonDataManager.h"

#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/store/PrefStore.h"

namespace Halvorin {

namespace {

Engine::PrefStore& Store() {
    Engine::PrefStore* store = Engine::PrefStore::Current();
    if (store == nullptr) throw std::logic_error("JsonDataManager: no preference store is open");
    return *store;
}

}  // namespace

Engine::Task<void> JsonDataManager::Initialize() {
    return Engine::CompletedTask();
}

std::optional<nlohmann::json> JsonDataManager::GetJson(const std::string& key) {
    const std::string text = Store().GetString(key);
    // Empty text means nothing is stored. A stored empty string is not mistaken for this, because
    // its JSON text is two quote characters.
    if (text.empty()) return std::nullopt;
    std::string error;
    auto parsed = Engine::ParseJson(text, "the stored value of " + Engine::QuoteText(key), &error);
    if (!parsed) throw std::runtime_error("Cannot read " + error);
    return parsed;
}

void JsonDataManager::SetJson(const std::string& key, const nlohmann::json& value) {
    std::string text;
    try {
        // dump throws on invalid UTF-8; as this comes before SetString, the value stored earlier
        // then stays.
        text = value.dump();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("Cannot store the value of \"" + key + "\": " + e.what());
    }
    Store().SetString(key, text);
}

}  // namespace Halvorin
