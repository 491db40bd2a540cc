#include "game/language/Languages.h"

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"

namespace App {

namespace {
// The parsed table is ours to take apart: its strings are moved, not copied. The place of an
// entry is spelt out only for a problem.
void ReadArray(nlohmann::json& language, const char* name, std::vector<LangKeyValue>& out,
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
    auto& entries = it->get_ref<nlohmann::json::array_t&>();
    out.reserve(out.size() + entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& entry = entries[i];
        auto key = entry.is_object() ? entry.find("key") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        if (key == entry.end() || !key->is_string() || value == entry.end() ||
            !value->is_string()) {
            problems.push_back(where + ": language." + name + "[" + std::to_string(i) +
                               "] needs a string \"key\" and a string \"value\"; skipped");
            continue;
        }
        out.push_back(
            {std::move(key->get_ref<std::string&>()), std::move(value->get_ref<std::string&>())});
    }
}
}  // namespace

Languages Languages::Parse(std::string_view text, std::string_view file,
                           std::vector<std::string>& problems) {
    Languages table;
    const std::string where(file);
    std::string error;
    auto json = Engine::ParseJson(text, file, &error);
    if (!json) {
        problems.push_back(error);
        return table;
    }
    if (!json->is_object() || !json->contains("language") || !(*json)["language"].is_object()) {
        problems.push_back(where + ": member \"language\" (an object with En and Vi) is missing");
        return table;
    }
    auto& language = (*json)["language"];
    ReadArray(language, "En", table.language.En, where, problems);
    ReadArray(language, "Vi", table.language.Vi, where, problems);
    return table;
}

}  // namespace App
