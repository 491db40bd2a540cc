#include "engine/render/ResourceNames.h"

#include <filesystem>

#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/Json.h"

namespace Engine {

std::string FindFontFile(const std::string& font) {
    // UI texts name fonts by resource path ("Fonts/DejaVuSans-Bold"), world texts by name; no
    // other path leaves the fonts folder.
    const std::string name = font.rfind("Fonts/", 0) == 0 ? font.substr(6) : font;
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return {};
    std::string file = ResourceFiles::Find("Fonts/" + name, {".ttf", ".otf"});
    std::error_code ec;
    if (file.empty() && std::filesystem::is_regular_file(kSystemFontDir + name + ".ttf", ec))
        file = kSystemFontDir + name + ".ttf";
    return file;
}

bool SpriteFileExists(std::string_view path) {
    return Resources::IsValidPath(path) && !ResourceFiles::Find(path, {".svg", ".png"}).empty();
}

void FieldCodec<SpritePath>::Read(const nlohmann::json& j, SpritePath& out, FieldReader& r,
                                  const std::string& path) {
    if (j.is_null()) {
        out.path.clear();
        return;
    }
    if (!j.is_string()) return r.Error(path, "expected sprite path, got " + JsonKind(j));
    // Kept even when missing: the sprite draws as the checker, so the gap shows.
    out.path = j.get<std::string>();
    if (!out.path.empty() && !SpriteFileExists(out.path)) {
        r.Error(path, "sprite " + QuoteText(out.path) + " not found");
    }
}

void FieldCodec<FontName>::Read(const nlohmann::json& j, FontName& out, FieldReader& r,
                                const std::string& path) {
    if (j.is_null()) {
        out.name.clear();
        return;
    }
    if (!j.is_string()) return r.Error(path, "expected font name, got " + JsonKind(j));
    out.name = j.get<std::string>();
    if (!out.name.empty() && FindFontFile(out.name).empty()) {
        r.Error(path, "font " + QuoteText(out.name) + " not found");
    }
}

}  // namespace Engine
