#pragma once

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/battle/effects/AudioState.h"
#include "game/core/Singleton.h"

namespace App {

// The game's two sound channels: effects (one-shots over an optional looping sound, such as a
// gun's fire) and music. Null clips are allowed everywhere and play nothing.
class ManagerAudio : public Singleton<ManagerAudio> {
public:
    using Clip = const Engine::AudioClip*;

    Clip _bossAlarm = nullptr;
    Clip _changeShip = nullptr;
    Clip _death = nullptr;
    std::array<Clip, 3> _explotion{};
    Clip _getBullet = nullptr;
    Clip _getPower = nullptr;
    Clip _outOfPower = nullptr;
    Clip _hammerShoot = nullptr;
    Clip _thunderShoot = nullptr;
    Clip _tinkerShoot = nullptr;
    Clip _respawn = nullptr;
    Clip _buy = nullptr;
    Clip _closePopup = nullptr;
    Clip _collect = nullptr;
    Clip _earnCoins = nullptr;
    Clip _errorPopup = nullptr;
    Clip _lose = nullptr;
    Clip _showPopup = nullptr;
    Clip _tap = nullptr;
    Clip _tapFail = nullptr;
    Clip _upgrade = nullptr;
    Clip _victory = nullptr;
    Clip _spin = nullptr;
    Clip _home = nullptr;
    Clip _map = nullptr;
    std::array<Clip, 4> _play{};
    Engine::Handle<Engine::AudioSource> _audio;
    Engine::Handle<Engine::AudioSource> _music;

    void Awake() override;
    void Start() override;

    void UpdateAudioVolume();
    // Without loop: a one-shot over whatever the effect channel does. With loop: the channel's
    // own looping sound, replacing the previous one; no clip silences it.
    void PlayAudio(Clip audioClip, bool loop);
    void SetAudioState(AudioState state);
    void PlayMusic(Clip clip);
    void SetMusicState(AudioState state);

    static void Fields(Engine::FieldTable<ManagerAudio>& f) {
        f.Field("_bossAlarm", &ManagerAudio::_bossAlarm)
            .Field("_changeShip", &ManagerAudio::_changeShip)
            .Field("_death", &ManagerAudio::_death)
            .Field("_explotion", &ManagerAudio::_explotion)
            .Field("_getBullet", &ManagerAudio::_getBullet)
            .Field("_getPower", &ManagerAudio::_getPower)
            .Field("_outOfPower", &ManagerAudio::_outOfPower)
            .Field("_hammerShoot", &ManagerAudio::_hammerShoot)
            .Field("_thunderShoot", &ManagerAudio::_thunderShoot)
            .Field("_tinkerShoot", &ManagerAudio::_tinkerShoot)
            .Field("_respawn", &ManagerAudio::_respawn)
            .Field("_buy", &ManagerAudio::_buy)
            .Field("_closePopup", &ManagerAudio::_closePopup)
            .Field("_collect", &ManagerAudio::_collect)
            .Field("_earnCoins", &ManagerAudio::_earnCoins)
            .Field("_errorPopup", &ManagerAudio::_errorPopup)
            .Field("_lose", &ManagerAudio::_lose)
            .Field("_showPopup", &ManagerAudio::_showPopup)
            .Field("_tap", &ManagerAudio::_tap)
            .Field("_tapFail", &ManagerAudio::_tapFail)
            .Field("_upgrade", &ManagerAudio::_upgrade)
            .Field("_victory", &ManagerAudio::_victory)
            .Field("_spin", &ManagerAudio::_spin)
            .Field("_home", &ManagerAudio::_home)
            .Field("_map", &ManagerAudio::_map)
            .Field("_play", &ManagerAudio::_play);
    }

private:
    // The effect channel forgets its clip on Stop; the music channel keeps it for the next Resume.
    static void Apply(Engine::AudioSource* source, AudioState state, bool stopClearsClip);
};

}  // namespace App
