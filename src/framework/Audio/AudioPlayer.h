#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Halvorin {

// One channel of the audio manager over one engine audio source: the channel's mute switch and
// volume, and for music the current track and its own volume. What the source plays at is the
// channel volume times the track volume.
class AudioPlayer : public Engine::Component {
public:
    static constexpr const char* kTemplate = "Halvorin/Prefabs/Auxiliary/AudioPlayer";

    Engine::Handle<Engine::AudioSource> _audioSource;
    bool _isMuted = false;
    bool _isLoop = false;
    float _volume = 1;       // the channel volume
    float _musicVolume = 1;  // the current track's volume
    const Engine::AudioClip* _clip = nullptr;

    static void Fields(Engine::FieldTable<AudioPlayer>& f) {
        f.Field("_audioSource", &AudioPlayer::_audioSource)
            .Field("_isMuted", &AudioPlayer::_isMuted)
            .Field("_isLoop", &AudioPlayer::_isLoop)
            .Field("_volume", &AudioPlayer::_volume);
    }

    void Awake() override;

    bool IsMuted() const { return _isMuted; }
    void SetIsMuted(bool value);
    bool IsLoop() const { return _isLoop; }
    void SetIsLoop(bool value);
    float Volume() const { return _volume; }
    // Values approximately equal to the current one change nothing.
    void SetVolume(float value);

    // Plays the clip as the current track at `volume` (looping when IsLoop), from its start.
    void PlayMusic(const Engine::AudioClip* clip, float volume);
    // Plays the clip once over whatever sounds, at `volume` times the channel volume.
    void PlaySound(const Engine::AudioClip* clip, float volume);
    void Stop();

    Engine::AudioSource* Source() const { return _audioSource.Get(); }

private:
    void ApplyFlags();
    void ApplyVolume();
};

}  // namespace Halvorin
