#pragma once

// Authored fields that name files by resource path as plain text (a sprite, a font): read as
// such, they are checked against the files when loaded, so a missing one is a content problem
// naming the member, and the content check finds it, not the first frame that draws it.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/Fields.h"

namespace Engine {

// "Sprites/Battle/ship": Sprites/Battle/ship.svg or .png under the resources root.
struct SpritePath {
    std::string path;
};
// "DejaVuSans-Bold" or "Fonts/DejaVuSans-Bold": Fonts/<name>.ttf or .otf under the resources root,
// or a system DejaVu font of that name.
struct FontName {
    std::string name;
};

bool SpriteFileExists(std::string_view path);
// The font's file, or "" when there is none.
std::string FindFontFile(const std::string& name);

template <>
struct FieldCodec<SpritePath> {
    static void Read(const nlohmann::json& j, SpritePath& out, FieldReader& r,
                     const std::string& path);
    static nlohmann::json Write(const SpritePath& v) { return v.path; }
    static std::string TypeName() { return "sprite"; }
};

template <>
struct FieldCodec<FontName> {
    static void Read(const nlohmann::json& j, FontName& out, FieldReader& r,
                     const std::string& path);
    static nlohmann::json Write(const FontName& v) { return v.name; }
    static std::string TypeName() { return "font"; }
};

}  // namespace Engine
