/*
 * Plays music and sounds through two players and keeps their on/off and volume settings in the
 * data manager. Initialize does its work once: it waits for the data manager, makes the players,
 * reads and applies the settings, and then loads the clips. The setters change _data, save it and
 * pass it on to the player if there is one. Without a player, a call to play does nothing; with
 * one, an id that has no loaded clip throws.
 */
#include "framework/Audio/AudioManager.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/Data/Approximately.h"

namespace Halvorin {

void to_json(nlohmann::json& json, const AudioManager::Data& data) {
    // from_json reads these same member names; a name changed in only one of the two would make
    // that saved setting fall back to its default.
    json = {{"music_enabled", data.IsMusicEnabled},
            {"sound_enabled", data.IsSoundEnabled},
            {"music_volume", data.MusicVolume},
            {"sound_volume", data.SoundVolume}};
}

namespace {
// value() does not check a number's range: a volume of 1e300 is no float.
float Volume(const nlohmann::json& json, const char* member, float fallback) {
    const auto found = json.find(member);
    // Only an absent member gets the fallback; one that is present but not a usable number throws
    // below.
    if (found == json.end()) return fallback;
    const auto volume = Engine::JsonNumber<float>(*found);
    if (!volume) {
        throw std::runtime_error(std::string("\"") + member + "\" is " + Engine::QuoteJson(*found) +
                                 ", not a volume");
    }
    return *volume;
}
}  // namespace

void from_json(const nlohmann::json& json, AudioManager::Data& data) {
    const AudioManager::Data defaults;
    // value() throws on a member of the wrong type (and on a record that is not an object).
    data.IsMusicEnabled = json.value("music_enabled", defaults.IsMusicEnabled);
    data.IsSoundEnabled = json.value("sound_enabled", defaults.IsSoundEnabled);
    // Read after the flags: by then value() has rejected a record that is not an object, which
    // find() would only treat as a missing member.
    data.MusicVolume = Volume(json, "music_volume", defaults.MusicVolume);
    data.SoundVolume = Volume(json, "sound_volume", defaults.SoundVolume);
}

AudioManager::AudioManager(std::shared_ptr<IDataManager> dataManager, std::string dataKey,
                           std::map<AudioId, std::shared_ptr<IAudioInfo>> infos)
    : _dataManager(std::move(dataManager)), _dataKey(std::move(dataKey)), _infos(std::move(infos)) {
    if (!_dataManager) throw std::invalid_argument("AudioManager needs a data manager");
}

Engine::Task<void> AudioManager::Initialize() {
    if (!_initializer.IsValid()) _initializer = Run();
    return _initializer;
}

Engine::Task<void> AudioManager::Run() {
    co_await _dataManager->Initialize();

    // The players come before the settings, since UpdateMusic and UpdateSound below have nothing
    // to act on without them.
    _musicPlayer = MakePlayer("MusicPlayer", true);
    _soundPlayer = MakePlayer("SoundPlayer", false);

    try {
        _data = _dataManager->Get(_dataKey, Data{});
    } catch (const std::exception& e) {
        Engine::Log::Error("The audio settings under \"" + _dataKey +
                           "\" cannot be read; the defaults are used: " + e.what());
        _data = Data{};
    }
    UpdateMusic();
    UpdateSound();

    std::vector<Engine::Task<void>> loads;
    for (const auto& [id, info] : _infos)
        loads.push_back(LoadClip(id, info));
    co_await Engine::WhenAll(std::move(loads));
}

// The parameters are taken by value so that the coroutine owns them across its co_await; a
// reference could outlive what it refers to.
Engine::Task<void> AudioManager::LoadClip(AudioId id, std::shared_ptr<IAudioInfo> info) {
    const Engine::AudioClip* clip = co_await info->Load();
    _clips.insert_or_assign(id, clip);
}

AudioPlayer* AudioManager::MakePlayer(const char* name, bool loop) {
    const auto original = Engine::Resources::LoadTemplate(AudioPlayer::kTemplate);
    if (!original) {
        throw std::runtime_error(std::string("Cannot make the audio players: the template \"") +
                                 AudioPlayer::kTemplate + "\" cannot be loaded");
    }
    Engine::GameObject* object = Engine::Instantiate(*original);
    auto* player = object ? object->GetComponent<AudioPlayer>() : nullptr;
    if (!player) {
        // The instance has already been created, so it is destroyed before the failure is
        // reported.
        if (object) object->world().Destroy(object);
        throw std::runtime_error(std::string("Cannot make the audio players: the template \"") +
                                 AudioPlayer::kTemplate + "\" has no AudioPlayer");
    }
    object->SetName(name);
    object->world().DontDestroyOnLoad(object);
    player->SetIsLoop(loop);
    return player;
}

void AudioManager::SetIsMusicEnabled(bool value) {
    if (_data.IsMusicEnabled == value) return;
    _data.IsMusicEnabled = value;
    Save();
    UpdateMusic();
}

void AudioManager::SetIsSoundEnabled(bool value) {
    if (_data.IsSoundEnabled == value) return;
    _data.IsSoundEnabled = value;
    Save();
    UpdateSound();
}

void AudioManager::SetMusicVolume(float value) {
    // A change too small for Approximately to tell apart is neither saved nor passed on to the
    // player.
    if (Internal::Approximately(_data.MusicVolume, value)) return;
    _data.MusicVolume = value;
    Save();
    UpdateMusic();
}

void AudioManager::SetSoundVolume(float value) {
    if (Internal::Approximately(_data.SoundVolume, value)) return;
    _data.SoundVolume = value;
    Save();
    UpdateSound();
}

void AudioManager::Save() {
    _dataManager->Set(_dataKey, _data);
}

void AudioManager::UpdateMusic() {
    AudioPlayer* player = _musicPlayer.Get();
    if (!player) return;
    player->SetIsMuted(!_data.IsMusicEnabled);
    player->SetVolume(_data.MusicVolume);
}

void AudioManager::UpdateSound() {
    AudioPlayer* player = _soundPlayer.Get();
    if (!player) return;
    player->SetIsMuted(!_data.IsSoundEnabled);
    player->SetVolume(_data.SoundVolume);
    // UpdateMusic only mutes; here a sound still playing is stopped as well, so it does not come
    // back when sounds are enabled again.
    if (!_data.IsSoundEnabled) player->Stop();
}

const Engine::AudioClip* AudioManager::ClipOf(const AudioId& id) const {
    const auto found = _clips.find(id);
    if (found == _clips.end()) {
        throw std::out_of_range("No audio clip is loaded for the id " + id.ToString());
    }
    return found->second;
}

float AudioManager::VolumeOf(const AudioId& id) const {
    const auto found = _infos.find(id);
    // An id without an info plays at factor 1.
    return found == _infos.end() || !found->second ? 1.0f : found->second->Volume();
}

void AudioManager::PlayMusic(std::optional<AudioId> id, float volume) {
    AudioPlayer* player = _musicPlayer.Get();
    if (!player) return;
    // Without an id the last chosen music plays again, and with no earlier choice nothing happens.
    // The volumes multiply: an info at 0.8 played at 0.5 gives 0.4. The volume from the settings
    // is not part of this product; UpdateMusic gives it to the player separately.
    if (id) _music = id;
    if (!_music) return;
    player->PlayMusic(ClipOf(*_music), VolumeOf(*_music) * volume);
}

void AudioManager::StopMusic() {
    // _music keeps its id, so PlayMusic without an id can start the same music again.
    if (AudioPlayer* player = _musicPlayer.Get()) player->Stop();
}

void AudioManager::PlaySound(AudioId id, float volume) {
    AudioPlayer* player = _soundPlayer.Get();
    if (!player) return;
    player->PlaySound(ClipOf(id), VolumeOf(id) * volume);
}

}  // namespace Halvorin
