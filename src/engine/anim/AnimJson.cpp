/*
 * Reads JSON data without throwing at the caller for bad input: a reader that meets the wrong kind
 * of value reports it to DataErrors and returns the fallback. A text that does not parse becomes a
 * null value, on which Float, Bool and String quietly give their fallbacks, so a broken file is
 * reported once and not again for each member. LoadShared sits beside this and caches parsed
 * results by resource path.
 */
#include "engine/anim/AnimJson.h"

#include <cctype>
#include <map>

#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {

// Builds "source: where: what", for example "walk.json: keys[2].time: expected a number"; an empty
// where is left out with its colon.
void DataErrors::Add(std::string_view where, std::string_view what) {
    ++_count;
    std::string line = _source;
    if (!where.empty()) line.append(": ").append(where);
    line.append(": ").append(what);
    Log::Error(line);
}

namespace AnimJson {

// Extends a location for messages: "keys[2]" and "time" give "keys[2].time", while at the top
// level the result is just "time".
std::string Member(std::string_view where, std::string_view member) {
    std::string s(where);
    if (!s.empty()) s += '.';
    s += member;
    return s;
}

std::string Index(std::string_view where, std::size_t index) {
    return std::string(where) + "[" + std::to_string(index) + "]";
}

nlohmann::json Parse(std::string_view text, DataErrors& errors) {
    std::string error;
    auto parsed = ParseJson(text, errors.source(), &error);
    if (parsed) return std::move(*parsed);
    // The message starts with the source, which Add puts in front again.
    errors.Add("", error.substr(errors.source().size() + 2));
    return nullptr;
}

nlohmann::json ReadFile(const std::filesystem::path& path, DataErrors& errors) {
    std::string why;
    const auto text = ReadFileText(path, &why);
    if (!text) {
        errors.Add("", "cannot read " + path.string() + ": " + why);
        return nullptr;
    }
    return Parse(*text, errors);
}

namespace {
const nlohmann::json* Find(const nlohmann::json& j, std::string_view member) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(member);
    return it == j.end() ? nullptr : &*it;
}
}  // namespace

// A missing member is normal and gives the fallback silently; only one that is present and
// unusable is reported.
float Float(const nlohmann::json& j, std::string_view member, float fallback,
            std::string_view where, DataErrors& errors) {
    const auto* v = Find(j, member);
    if (!v) return fallback;
    const auto number = JsonNumber<float>(*v);
    if (!number) {
        errors.Add(Member(where, member),
                   v->is_number() ? "number out of range" : "expected a number");
        return fallback;
    }
    return *number;
}

bool Bool(const nlohmann::json& j, std::string_view member, bool fallback, std::string_view where,
          DataErrors& errors) {
    const auto* v = Find(j, member);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        errors.Add(Member(where, member), "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string String(const nlohmann::json& j, std::string_view member, std::string fallback,
                   std::string_view where, DataErrors& errors) {
    const auto* v = Find(j, member);
    if (!v) return fallback;
    if (!v->is_string()) {
        errors.Add(Member(where, member), "expected a string");
        return fallback;
    }
    return v->get<std::string>();
}

std::shared_ptr<const void> LoadShared(
    std::string_view path, std::string_view what,
    const std::function<std::shared_ptr<const void>(const std::string* text)>& parse) {
    struct Entry {
        // Held weakly so that the cache does not keep the source text in memory; the parsed result
        // is held strongly.
        std::weak_ptr<const std::string> text;
        std::shared_ptr<const void> parsed;
        bool missing = false;
    };
    static std::map<std::string, Entry, std::less<>> cache;
    auto text = Resources::LoadTextShared(path);
    auto it = cache.find(path);
    if (!text) {
        // Said once per path, not at every instance of a template that names it.
        if (it != cache.end() && it->second.missing) return it->second.parsed;
        Log::Error(std::string(path) + ": no " + std::string(what) + " at this resource path");
        // The parser is called with null so that it decides what stands in for a missing resource,
        // and that result is cached too.
        auto parsed = parse(nullptr);
        cache[std::string(path)] = {{}, parsed, true};
        return parsed;
    }
    // The result is reused only while the very same text object is alive; a reloaded text is a
    // different object and is parsed afresh. The key is the path alone, so a path has to be read
    // with the same kind of parser each time.
    if (it != cache.end() && !it->second.missing && it->second.text.lock() == text)
        return it->second.parsed;
    auto parsed = parse(text.get());
    cache[std::string(path)] = {text, parsed, false};
    return parsed;
}

// The components count tells the caller whether alpha was given: [1, 0.5, 0] sets 3 and leaves
// alpha at 1, while a hex string counts as 4. An array with a bad element returns false before out
// is changed.
bool ReadColor(const nlohmann::json& v, Color& out, int& components) {
    if (v.is_string()) {
        if (!ParseHexColor(v.get<std::string>(), out)) return false;
        components = 4;
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto number = JsonNumber<float>(v[i]);
        if (!number) return false;
        c[i] = *number;
    }
    out = {c[0], c[1], c[2], c[3]};
    components = static_cast<int>(v.size());
    return true;
}

}  // namespace AnimJson
}  // namespace Engine
