#include "game/progress/AllLevelStar.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace App {

// Written out by hand, as nlohmann would write it (its objects list keys in string order, "10"
// before "2"): every save writes the table, and building a JSON value for it cost more than the
// rest of the save.
std::string AllLevelStar::ToJson() const {
    std::vector<std::pair<std::string, int>> entries;
    entries.reserve(stars.size());
    for (const auto& [level, entry] : stars)
        entries.emplace_back(std::to_string(level), entry.star);
    std::sort(entries.begin(), entries.end());
    std::string out = R"({"stars":{)";
    out.reserve(out.size() + entries.size() * 16 + 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += entries[i].first;
        out += R"(":{"star":)";
        out += std::to_string(entries[i].second);
        out += '}';
    }
    out += "}}";
    return out;
}

namespace {
bool ParseLevel(const std::string& key, int& level) {
    if (key.empty() || key.size() > 9) return false;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, level);
    return ec == std::errc() && ptr == end && level >= 1;
}

// At most a few problems are spelt out: a damaged table may have thousands of entries.
class Problems {
public:
    explicit Problems(std::string& out) : _out(out) {}
    void Finish() {
        if (_more > 0) _out += "; and " + std::to_string(_more) + " more";
    }
    void Note(const std::string& what) {
        if (++_count > kShown) {
            ++_more;
            return;
        }
        if (!_out.empty()) _out += "; ";
        _out += what;
    }

private:
    static constexpr int kShown = 5;
    std::string& _out;
    int _count = 0;
    int _more = 0;
};
}  // namespace

AllLevelStar::ParseResult AllLevelStar::Parse(std::string_view text, int maxLevel) {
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
    Problems problems(result.problems);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const std::string key = "stars." + Engine::QuoteText(it.key(), 20);
        int level = 0;
        if (!ParseLevel(it.key(), level)) {
            problems.Note(key + " is not a level number");
            continue;
        }
        if (level > maxLevel) {
            // The game only keeps stars for levels 1 to _maxLevel.
            problems.Note(key + " is past the last level " + std::to_string(maxLevel));
            continue;
        }
        const auto& entry = it.value();
        const auto star = entry.is_object() && entry.contains("star")
                              ? Engine::JsonNumber<int>(entry["star"])
                              : std::optional<int>();
        if (!star) {
            problems.Note(key + ".star is not a whole number; the level starts at 0");
            result.table.stars[level].star = 0;
            continue;
        }
        if (*star < 0 || *star > 3) {
            // The nearest count the game could have saved.
            const int nearest = std::clamp(*star, 0, 3);
            problems.Note(key + ".star is " + std::to_string(*star) + ", outside 0..3; using " +
                          std::to_string(nearest));
            result.table.stars[level].star = nearest;
            continue;
        }
        result.table.stars[level].star = *star;
    }
    problems.Finish();
    return result;
}

}  // namespace App
