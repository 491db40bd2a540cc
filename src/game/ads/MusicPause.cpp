/*
 * Pairs a conditional pause of the music channel with one matching resume, remembered in the
 * returned object.
 */
#include "game/ads/MusicPause.h"

#include "game/battle/effects/ManagerAudio.h"

namespace App {

MusicPause MusicPause::Begin() {
    MusicPause pause;
    const ManagerAudio* audio = ManagerAudio::Instance();
    Engine::AudioSource* music = audio ? audio->_music.Get() : nullptr;
    if (music && music->isPlaying()) {
        music->Pause();
        pause._music = music;
        pause._paused = true;
    }
    return pause;
}

void MusicPause::End() {
    // A default-constructed pause stops here too, so callers can End it unchecked.
    if (!_paused) return;
    _paused = false;
    Engine::AudioSource* music = _music.Get();
    if (music && music->isPaused()) music->UnPause();
}

}  // namespace App
