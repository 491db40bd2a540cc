/*
 * Codec for clip pointers in content: Read turns a JSON path into a loaded clip and Write turns
 * the clip back into its path. A null clip is written as JSON null, which Read accepts again
 * without an error.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Fields.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

// Lets templates name a sound by resource path ("_tap": "Audio/tap"); null or "" is no clip.
template <>
struct FieldCodec<const AudioClip*> {
    static void Read(const nlohmann::json& j, const AudioClip*& out, FieldReader& r,
                     const std::string& path) {
        // Cleared first, so a wrong JSON kind or a failed load reports an error and still leaves
        // no clip.
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) return r.Error(path, "expected sound path, got " + JsonKind(j));
        const std::string clip = j.get<std::string>();
        if (clip.empty()) return;
        out = AudioClip::Load(clip);
        if (!out) r.Error(path, "no sound \"" + clip + "\"");
    }
    static nlohmann::json Write(const AudioClip* clip) {
        return clip ? nlohmann::json(clip->path()) : nlohmann::json();
    }
    static std::string TypeName() { return "sound"; }
};

}  // namespace Engine
