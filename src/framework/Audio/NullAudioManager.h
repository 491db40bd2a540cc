#pragma once

#include "framework/Audio/IAudioManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin {

// Stands in where no audio manager is configured: keeps the four settings it is given (all off
// and 0 at first) and plays nothing.
class NullAudioManager final : public IAudioManager {
public:
    Engine::Task<void> Initialize() override { return Engine::CompletedTask(); }

    bool IsMusicEnabled() const override { return _isMusicEnabled; }
    void SetIsMusicEnabled(bool value) override { _isMusicEnabled = value; }
    bool IsSoundEnabled() const override { return _isSoundEnabled; }
    void SetIsSoundEnabled(bool value) override { _isSoundEnabled = value; }
    float MusicVolume() const override { return _musicVolume; }
    void SetMusicVolume(float value) override { _musicVolume = value; }
    float SoundVolume() const override { return _soundVolume; }
    void SetSoundVolume(float value) override { _soundVolume = value; }

    void PlayMusic(std::optional<AudioId> /*id*/, float /*volume*/) override {}
    void StopMusic() override {}
    void PlaySound(AudioId /*id*/, float /*volume*/) override {}

private:
    bool _isMusicEnabled = false;
    bool _isSoundEnabled = false;
    float _musicVolume = 0;
    float _soundVolume = 0;
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::NullAudioManager> : Interfaces<IAudioManager> {};
