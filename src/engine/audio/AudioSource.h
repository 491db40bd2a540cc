#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Engine {

// A channel of sound on an object: its own clip (played with Play, looping or not) plus any
// number of one-shots over it. Pause, resume, stop and volume act on all of them. Every play is
// written to the trace as kind "audio", name = clip path.
//
// Stop ends what is sounding, one-shots included, so a later UnPause has nothing to resume;
// the clip stays assigned, and Play starts it again. Disabling the component stops it too.
class AudioSource : public Component {
public:
    const AudioClip* clip() const { return _clip; }
    void SetClip(const AudioClip* clip) { _clip = clip; }
    // Loads by resource path ("Audio/tap"); an empty path clears the clip.
    void SetClip(std::string_view path);

    bool loop() const { return _loop; }
    // Applies from the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    void SetVolume(float volume);  // 0..1, applies to what is sounding
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Restarts the source's own clip from the beginning; with no clip it just silences it.
    void Play();
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    // The source's own clip is sounding (not paused, not ended); one-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return _paused; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float EffectiveVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }
    VoiceId StartVoice(const AudioClip& clip, float scale, bool loop, bool oneShot);
    void ApplyVolume();

    const AudioClip* _clip = nullptr;
    bool _loop = false;
    float _volume = 1;
    bool _mute = false;
    bool _playOnAwake = false;
    bool _paused = false;
    VoiceId _main = 0;
    std::vector<OneShot> _oneShots;
};

// Gives clock-less back ends their frame time; created by the first source in a world.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& /*world*/) {}
    void OnUpdate(const Time& time) override { Audio::Backend().Advance(time.unscaledDeltaTime); }
};

}  // namespace Engine
