#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// One sounding instance of a clip. Ids are never reused, so a stale id is simply not found.
using VoiceId = uint64_t;

// Where sound goes: SDL2_mixer in window mode, a silent recorder in headless mode.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice; 0 when it cannot play (the reason is logged).
    virtual VoiceId Start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Playing or paused; false once it ended or was stopped.
    virtual bool IsActive(VoiceId voice) const = 0;
    // The whole device (the application lost focus); voices paused one by one stay paused.
    virtual void SetDevicePaused(bool paused) = 0;
    // Unscaled seconds since the last frame; only a clock-less back end needs it.
    virtual void Advance(float /*unscaledDt*/) {}
};

// Plays nothing and remembers everything, so tests can ask what played and what still sounds.
// One-shots end after their clip's length in unscaled frame time.
class SilentAudio : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };

    VoiceId Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    void SetDevicePaused(bool paused) override { _devicePaused = paused; }
    void Advance(float unscaledDt) override;

    const std::vector<Played>& played() const { return _played; }
    void ClearPlayed() { _played.clear(); }
    // Clips of the voices that would be heard now (active, not paused, device not paused).
    std::vector<std::string> Audible() const;
    // The volume of the latest active voice of a clip; -1 when none is active.
    float VolumeOf(std::string_view clip) const;

private:
    struct Voice {
        VoiceId id;
        const AudioClip* clip;
        float volume;
        bool loop;
        bool paused;
        float remaining;
    };
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;

    std::vector<Voice> _voices;
    std::vector<Played> _played;
    bool _devicePaused = false;
};

// The process-wide back end.
class Audio {
public:
    // A SilentAudio until SetBackend or UseDevice chooses another.
    static AudioBackend& Backend();
    // Null goes back to a fresh silent back end. Returns the previous one.
    static std::unique_ptr<AudioBackend> SetBackend(std::unique_ptr<AudioBackend> backend);
    // Window mode: SDL2_mixer on the default device; when none opens, an error is logged and the
    // game runs silent.
    static void UseDevice();
    // The back end as a recorder, or null when another kind is in use.
    static SilentAudio* Recorder();

    static VoiceId NextVoiceId();
};

}  // namespace Engine
