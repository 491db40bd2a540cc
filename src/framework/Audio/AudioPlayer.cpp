/*
 * Keeps a channel's mute, loop and volume in its own fields and copies them onto the engine audio
 * source. Setters store first and apply after, so values set before a source is known are not
 * lost: Awake looks for one and applies them all. Without a source, the play and stop calls do
 * nothing.
 */
#include "framework/Audio/AudioPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Data/Approximately.h"

namespace Halvorin {

void AudioPlayer::Awake() {
    // A template that forgot to name the source still has one on the same object.
    if (!_audioSource) _audioSource = GetComponent<Engine::AudioSource>();
    if (!_audioSource) {
        Engine::Log::Error("AudioPlayer on \"" + gameObject().name() +
                           "\" has no AudioSource; it stays silent");
    }
    // Until PlayMusic gives a track volume, the source plays at the channel volume alone.
    _musicVolume = 1;
    ApplyFlags();
    ApplyVolume();
}

void AudioPlayer::SetIsMuted(bool value) {
    if (value == _isMuted) return;
    _isMuted = value;
    ApplyFlags();
}

void AudioPlayer::SetIsLoop(bool value) {
    if (value == _isLoop) return;
    _isLoop = value;
    ApplyFlags();
}

void AudioPlayer::SetVolume(float value) {
    if (Internal::Approximately(value, _volume)) return;
    _volume = value;
    ApplyVolume();
}

void AudioPlayer::PlayMusic(const Engine::AudioClip* clip, float volume) {
    Engine::AudioSource* source = Source();
    // Playing the current clip again skips SetClip but still reaches Play below, which restarts
    // it.
    if (clip != _clip) {
        _clip = clip;
        if (source) source->SetClip(clip);
    }
    if (!Internal::Approximately(volume, _musicVolume)) {
        _musicVolume = volume;
        ApplyVolume();
    }
    if (source) source->Play();
}

void AudioPlayer::PlaySound(const Engine::AudioClip* clip, float volume) {
    if (Engine::AudioSource* source = Source()) source->PlayOneShot(clip, volume);
}

void AudioPlayer::Stop() {
    if (Engine::AudioSource* source = Source()) source->Stop();
}

void AudioPlayer::ApplyFlags() {
    if (Engine::AudioSource* source = Source()) {
        source->SetMute(_isMuted);
        source->SetLoop(_isLoop);
    }
}

void AudioPlayer::ApplyVolume() {
    // A channel at 0.5 with a track at 0.8 sets the source to 0.4.
    if (Engine::AudioSource* source = Source()) source->SetVolume(_volume * _musicVolume);
}

}  // namespace Halvorin
