/*
 * Plays the game's sounds through two looping sources that Awake adds to the manager's own object
 * and keeps by handle. Start then takes both volumes from ManagerData, and UpdateAudioVolume has
 * to be called again after a volume changes there. The two state setters share Apply, and the
 * playing methods do nothing while their source is missing.
 */
#include "game/battle/effects/ManagerAudio.h"

#include "engine/core/GameObject.h"
#include "game/progress/ManagerData.h"

namespace App {

void ManagerAudio::Awake() {
    // When this answers false no sources are added, so both handles stay empty.
    if (!SingletonAwake()) return;
    auto* audio = gameObject().AddComponent<Engine::AudioSource>();
    audio->SetLoop(true);
    _audio = audio;
    auto* music = gameObject().AddComponent<Engine::AudioSource>();
    music->SetLoop(true);
    _music = music;
}

void ManagerAudio::Start() {
    UpdateAudioVolume();
}

void ManagerAudio::UpdateAudioVolume() {
    auto* data = ManagerData::Instance();
    if (!data) return;
    if (auto* audio = _audio.Get()) audio->SetVolume(data->_soundVolume);
    if (auto* music = _music.Get()) music->SetVolume(data->_musicVolume);
}

void ManagerAudio::PlayAudio(Clip audioClip, bool loop) {
    auto* audio = _audio.Get();
    if (!audio) return;
    if (!loop) {
        // A one-shot leaves the source's clip as it is, so a later Resume still finds the looping
        // sound set by an earlier call.
        audio->PlayOneShot(audioClip);
        return;
    }
    audio->SetClip(audioClip);
    audio->Play();
}

void ManagerAudio::Apply(Engine::AudioSource* source, AudioState state, bool stopClearsClip) {
    if (!source) return;
    switch (state) {
        case AudioState::Pause:
            source->Pause();
            break;
        case AudioState::Resume:
            // A paused channel carries on where it was; otherwise its clip plays again (after a
            // Stop there is none, so nothing plays).
            if (source->isPaused()) {
                source->UnPause();
            } else {
                source->Play();
            }
            break;
        case AudioState::Stop:
            source->Stop();
            // The cast gives the null the clip's type. With the clip gone, a Resume after Stop
            // cannot bring an old loop back.
            if (stopClearsClip) source->SetClip(static_cast<Clip>(nullptr));
            break;
    }
}

void ManagerAudio::SetAudioState(AudioState state) {
    Apply(_audio.Get(), state, true);
}

void ManagerAudio::PlayMusic(Clip clip) {
    auto* music = _music.Get();
    if (!music) return;
    music->SetClip(clip);
    music->Play();
}

void ManagerAudio::SetMusicState(AudioState state) {
    Apply(_music.Get(), state, false);
}

}  // namespace App
