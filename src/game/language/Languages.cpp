#include "game/language/Languages.h"

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"

namespace App {

namespace {
void ReadArray(const nlohmann::json& language, const char* name, std::vector<LangKeyValue>& out,
               const std::string& where, std::vector<std::string>& problems) {
    auto it = language.find(name);
    if (it == language.end()) {
        problems.push_back(where + ": language." + name + " is missing");
        return;
    }
    if (!it->is_array()) {
        problems.push_back(where + ": language." + name + " is not an array");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& entry = (*it)[i];
        const std::string at = where + ": language." + name + "[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
            !entry.contains("value") || !entry["value"].is_string()) {
            problems.push_back(at + " needs a string \"key\" and a string \"value\"; skipped");
            continue;
        }
        out.push_back({entry["key"].get<std::string>(), entry["value"].get<std::string>()});
    }
}
}  // namespace

Languages Languages::Parse(std::string_view text, std::string_view file,
                           std::vector<std::string>& problems) {
    Languages table;
    const std::string where(file);
    std::string error;
    const auto json = Engine::ParseJson(text, file, &error);
    if (!json) {
        problems.push_back(error);
        return table;
    }
    if (!json->is_object() || !json->contains("language") || !(*json)["language"].is_object()) {
        problems.push_back(where + ": member \"language\" (an object with En and Vi) is missing");
        return table;
    }
    const auto& language = (*json)["language"];
    ReadArray(language, "En", table.language.En, where, problems);
    ReadArray(language, "Vi", table.language.Vi, where, problems);
    return table;
}

}  // namespace App
