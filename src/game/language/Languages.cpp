#include "game/language/Languages.h"

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Json.h"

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
// The table read straight from the text, for the common case of a sound file: every member
// in its place, every entry a string key and value. Repeated names keep the last, as in the
// parsed value; other members are read and dropped. Anything else (and any malformed text)
// answers false, and the parsed value is read instead, which names each problem.
template <class Each>
bool Members(Engine::JsonCursor& in, Each each) {
    if (!in.Open('{')) return false;
    if (in.Close('}')) return true;
    std::string key;
    do {
        if (!in.Key(key) || !each(key)) return false;
    } while (in.Consume(','));
    return in.Close('}');
}

bool Skip(Engine::JsonCursor& in) {
    nlohmann::json dropped;
    return in.Value(dropped);
}

bool ReadEntries(Engine::JsonCursor& in, std::vector<LangKeyValue>& out) {
    out.clear();
    if (!in.Open('[')) return false;
    if (in.Close(']')) return true;
    do {
        LangKeyValue entry;
        bool key = false, value = false;
        // A member that is not a string still counts: the last of a repeated name decides.
        const bool read = Members(in, [&](const std::string& name) {
            if (name == "key") {
                key = in.Peek() == '"';
                return key ? in.Text(entry.key) : Skip(in);
            }
            if (name == "value") {
                value = in.Peek() == '"';
                return value ? in.Text(entry.value) : Skip(in);
            }
            return Skip(in);
        });
        if (!read || !key || !value) return false;
        out.push_back(std::move(entry));
    } while (in.Consume(','));
    return in.Close(']');
}

bool ReadDirect(std::string_view text, Languages& table) {
    Engine::JsonCursor in(text);
    bool language = false;
    const bool read = Members(in, [&](const std::string& name) {
        if (name != "language") return Skip(in);
        language = true;
        bool en = false, vi = false;
        const bool languages = Members(in, [&](const std::string& which) {
            if (which == "En") {
                en = true;
                return ReadEntries(in, table.language.En);
            }
            if (which == "Vi") {
                vi = true;
                return ReadEntries(in, table.language.Vi);
            }
            return Skip(in);
        });
        return languages && en && vi;
    });
    return read && language && in.AtEnd();
}
}  // namespace

Languages Languages::Parse(std::string_view text, std::string_view file,
                           std::vector<std::string>& problems) {
    Languages table;
    if (ReadDirect(text, table)) return table;
    table = Languages();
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
