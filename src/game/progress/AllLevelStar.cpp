#include "game/progress/AllLevelStar.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace App {

std::string AllLevelStar::ToJson() const {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [level, entry] : stars)
        stored[std::to_string(level)] = {{"star", entry.star}};
    return nlohmann::json{{"stars", stored}}.dump();
}

namespace {
bool ParseLevel(const std::string& key, int& level) {
    if (key.empty() || key.size() > 9) return false;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, level);
    return ec == std::errc() && ptr == end && level >= 1;
}
void Note(std::string& problems, const std::string& what) {
    if (!problems.empty()) problems += "; ";
    problems += what;
}
}  // namespace

AllLevelStar::ParseResult AllLevelStar::Parse(std::string_view text) {
    ParseResult result;
    std::string error;
    const auto parsed = Engine::ParseJson(text, "star table", &error);
    if (!parsed || !parsed->is_object()) {
        result.ok = false;
        result.problems = parsed ? "not a JSON object" : error;
        return result;
    }
    const nlohmann::json& root = *parsed;
    // "{}" and an object without "stars" both hold no stars.
    if (!root.contains("stars")) return result;
    const auto& stored = root.at("stars");
    if (!stored.is_object()) {
        result.ok = false;
        result.problems = "member \"stars\" is not an object";
        return result;
    }
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        int level = 0;
        if (!ParseLevel(it.key(), level)) {
            Note(result.problems, "stars.\"" + it.key() + "\" is not a level number");
            continue;
        }
        const auto& entry = it.value();
        if (!entry.is_object() || !entry.contains("star") || !entry["star"].is_number_integer() ||
            entry["star"] < 0 || entry["star"] > 3) {
            Note(result.problems, "stars.\"" + it.key() + "\".star is not 0..3");
            continue;
        }
        result.table.stars[level].star = entry["star"].get<int>();
    }
    return result;
}

}  // namespace App
