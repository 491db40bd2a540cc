/*
 * Reads sprite and font names from JSON and checks at load that a matching file exists, reporting
 * a bad one through the reader under its field path.
 */
#include "engine/render/ResourceNames.h"

#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/Json.h"

namespace Engine {

bool SpriteFileExists(std::string_view path) {
    // The path check comes first, so an invalid path never reaches the file lookup.
    return Resources::IsValidPath(path) && !ResourceFiles::Find(path, {".svg", ".png"}).empty();
}

void FieldCodec<SpritePath>::Read(const nlohmann::json& j, SpritePath& out, FieldReader& r,
                                  const std::string& path) {
    if (j.is_null()) {
        out.path.clear();
        return;
    }
    // A wrong type leaves the old value in place, whereas null clears it.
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
    // An empty name is accepted without a lookup; a missing font is reported but its name is kept.
    if (!out.name.empty() && FindFontFile(out.name).empty()) {
        r.Error(path, "font " + QuoteText(out.name) + " not found");
    }
}

}  // namespace Engine
