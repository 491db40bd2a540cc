#pragma once

// Reading helpers shared by the animation data readers (included by .cpp files only).

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/DataErrors.h"
#include "engine/core/Math.h"

namespace Engine::AnimJson {

std::string Member(std::string_view where, std::string_view member);
std::string Index(std::string_view where, std::size_t index);

// Parses text; on a syntax error reports it and returns null.
nlohmann::json Parse(std::string_view text, DataErrors& errors);
// Reads and parses a file; on failure reports it and returns null.
nlohmann::json ReadFile(const std::filesystem::path& path, DataErrors& errors);

// Each reads j[member] when present; a value of the wrong kind is reported and `fallback` is
// returned; a missing member is simply the fallback.
float Float(const nlohmann::json& j, std::string_view member, float fallback,
            std::string_view where, DataErrors& errors);
bool Bool(const nlohmann::json& j, std::string_view member, bool fallback, std::string_view where,
          DataErrors& errors);
std::string String(const nlohmann::json& j, std::string_view member, std::string fallback,
                   std::string_view where, DataErrors& errors);

// Parses the resource at `path` with `parse` once per loaded text: the result is shared until
// Resources drops its cached text (a new root, a cleared cache), then parsed again. A missing
// resource is an error naming `what` and the path, and answers `parse` of null.
std::shared_ptr<const void> LoadShared(
    std::string_view path, std::string_view what,
    const std::function<std::shared_ptr<const void>(const std::string* text)>& parse);

// A colour is [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const nlohmann::json& v, Color& out, int& components);

}  // namespace Engine::AnimJson
