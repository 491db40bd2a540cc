#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Async.h"

namespace Halvorin {

// Where the audio manager gets one clip from, and how loud that clip is on its own.
class IAudioInfo {
public:
    virtual ~IAudioInfo() = default;

    // The clip's own volume factor, multiplied into every play of it.
    virtual float Volume() const = 0;
    virtual Engine::Task<const Engine::AudioClip*> Load() = 0;
};

}  // namespace Halvorin
