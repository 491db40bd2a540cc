#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A sound file under resources/Audio, named by resource path without extension ("Audio/tap").
// Clips are loaded once per process and never move, so components keep plain pointers to them;
// null means "no clip". The samples themselves belong to the audio back end, which decodes them
// on first play; the length is read from the file header so that the silent back end knows when
// a one-shot ends.
class AudioClip {
public:
    // Finds "<path>.wav" or "<path>.ogg" under the resource root. Null, with an error naming the
    // path (logged once), when neither exists.
    static const AudioClip* Load(std::string_view path);
    // The clip a Load of this path has already found, or null (not loaded yet, or missing).
    static const AudioClip* Loaded(std::string_view path);
    // Loads afresh on the next Load (tests that rewrite files); old clips stay valid.
    static void ClearCache();

    const std::string& path() const { return _path; }
    const std::string& file() const { return _file; }
    // Seconds; 0 when the header could not be read (the clip still plays in window mode).
    float length() const { return _length; }

    // Length of WAV (RIFF PCM) or Ogg (Vorbis or Opus) data from its header; 0 when unreadable.
    static float ReadLength(std::string_view bytes);

    AudioClip(std::string path, std::string file, float length)
        : _path(std::move(path)), _file(std::move(file)), _length(length) {}

private:
    std::string _path;
    std::string _file;
    float _length = 0;
};

}  // namespace Engine
