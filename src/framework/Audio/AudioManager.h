#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Async.h"
#include "engine/core/Object.h"
#include "framework/Audio/AudioPlayer.h"
#include "framework/Audio/IAudioInfo.h"
#include "framework/Audio/IAudioManager.h"
#include "framework/Data/IDataManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin {

// Plays music and sound effects through two audio players made from the audio-player template,
// and keeps the channels' switches and volumes in the data store under one key.
class AudioManager final : public IAudioManager {
public:
    // The saved settings record: {"music_enabled", "sound_enabled", "music_volume",
    // "sound_volume"}. A member missing from a stored record reads as its default here.
    struct Data {
        bool IsMusicEnabled = true;
        bool IsSoundEnabled = true;
        float MusicVolume = 1;
        float SoundVolume = 1;
        bool operator==(const Data&) const = default;
    };

    AudioManager(std::shared_ptr<IDataManager> dataManager, std::string dataKey,
                 std::map<AudioId, std::shared_ptr<IAudioInfo>> infos);

    // The first call starts the initialisation; every call answers that same task. It makes the
    // players (kept across scene loads), reads and applies the saved settings, then loads every
    // clip; a clip that cannot be loaded fails it, after the settings were applied. Settings that
    // cannot be read are logged, naming the key, and the defaults are used; the stored text is
    // left as it is until a setting changes.
    Engine::Task<void> Initialize() override;

    bool IsMusicEnabled() const override { return _data.IsMusicEnabled; }
    void SetIsMusicEnabled(bool value) override;
    bool IsSoundEnabled() const override { return _data.IsSoundEnabled; }
    // Turning sound off also cuts off the effects already sounding.
    void SetIsSoundEnabled(bool value) override;
    float MusicVolume() const override { return _data.MusicVolume; }
    void SetMusicVolume(float value) override;
    float SoundVolume() const override { return _data.SoundVolume; }
    void SetSoundVolume(float value) override;

    // Before the players exist these do nothing; an id whose clip is not loaded is an
    // std::out_of_range error naming the id.
    void PlayMusic(std::optional<AudioId> id, float volume) override;
    void StopMusic() override;
    void PlaySound(AudioId id, float volume) override;

    AudioPlayer* MusicPlayer() const { return _musicPlayer.Get(); }
    AudioPlayer* SoundPlayer() const { return _soundPlayer.Get(); }

private:
    Engine::Task<void> Run();
    Engine::Task<void> LoadClip(AudioId id, std::shared_ptr<IAudioInfo> info);
    AudioPlayer* MakePlayer(const char* name, bool loop);
    void Save();
    void UpdateMusic();
    void UpdateSound();
    const Engine::AudioClip* ClipOf(const AudioId& id) const;
    float VolumeOf(const AudioId& id) const;

    std::shared_ptr<IDataManager> _dataManager;
    std::string _dataKey;
    std::map<AudioId, std::shared_ptr<IAudioInfo>> _infos;
    std::map<AudioId, const Engine::AudioClip*> _clips;
    Engine::Task<void> _initializer;
    Engine::Handle<AudioPlayer> _musicPlayer;
    Engine::Handle<AudioPlayer> _soundPlayer;
    Data _data;
    std::optional<AudioId> _music;
};

void to_json(nlohmann::json& json, const AudioManager::Data& data);
void from_json(const nlohmann::json& json, AudioManager::Data& data);

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::AudioManager> : Interfaces<IAudioManager> {};
