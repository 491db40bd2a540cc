#pragma once

#include <optional>

#include "engine/core/Async.h"
#include "framework/Audio/AudioId.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"

namespace Halvorin {

// The framework's audio service: a music channel and a sound-effect channel, each with an on/off
// switch and a volume that are kept between runs, and clips addressed by enumeration values.
// The ads manager turns both channels off while a full-screen ad is up, through this interface.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    virtual Engine::Task<void> Initialize() = 0;

    virtual bool IsMusicEnabled() const = 0;
    virtual void SetIsMusicEnabled(bool value) = 0;
    virtual bool IsSoundEnabled() const = 0;
    virtual void SetIsSoundEnabled(bool value) = 0;
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float value) = 0;
    virtual float SoundVolume() const = 0;
    virtual void SetSoundVolume(float value) = 0;

    // Makes `id` the current music (when given) and plays the current music at `volume`; without
    // an id it restarts the current music at the new volume.
    virtual void PlayMusic(std::optional<AudioId> id, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void PlaySound(AudioId id, float volume) = 0;
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::IAudioManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<IAudioManager>(); }
};
