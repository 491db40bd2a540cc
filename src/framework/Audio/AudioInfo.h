#pragma once

#include <string>

#include "framework/Audio/IAudioInfo.h"

namespace Halvorin {

// A clip from the game's resources by path ("Audio/tap"), with its volume factor.
class AudioInfo final : public IAudioInfo {
public:
    AudioInfo(std::string path, float volume) : _path(std::move(path)), _volume(volume) {}

    float Volume() const override { return _volume; }
    // Fails with an ArgumentMissingError whose parameter text is "Could not load " + the path
    // when there is no such clip.
    Engine::Task<const Engine::AudioClip*> Load() override;

    const std::string& Path() const { return _path; }

private:
    std::string _path;
    float _volume;
};

}  // namespace Halvorin
