#include "framework/Data/JsonDataManager.h"

#include <stdexcept>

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
    if (text.empty()) return std::nullopt;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("Cannot read the stored value of \"" + key + "\": " + e.what());
    }
}

void JsonDataManager::SetJson(const std::string& key, const nlohmann::json& value) {
    std::string text;
    try {
        text = value.dump();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("Cannot store the value of \"" + key + "\": " + e.what());
    }
    Store().SetString(key, text);
}

}  // namespace Halvorin
