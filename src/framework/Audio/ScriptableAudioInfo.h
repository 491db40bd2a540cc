#pragma once

#include "engine/content/Fields.h"
#include "framework/Audio/IAudioInfo.h"

namespace Halvorin {

// A clip and its volume factor set in content (a record with the fields "_audioClip", a clip
// path, and "_volume").
class ScriptableAudioInfo final : public IAudioInfo {
public:
    ScriptableAudioInfo() = default;
    ScriptableAudioInfo(const Engine::AudioClip* audioClip, float volume)
        : _audioClip(audioClip), _volume(volume) {}

    float Volume() const override { return _volume; }
    // The clip as set, at once.
    Engine::Task<const Engine::AudioClip*> Load() override {
        return Engine::FromResult(_audioClip);
    }

    static void Fields(Engine::FieldTable<ScriptableAudioInfo>& f) {
        f.Field("_audioClip", &ScriptableAudioInfo::_audioClip)
            .Field("_volume", &ScriptableAudioInfo::_volume);
    }

    const Engine::AudioClip* _audioClip = nullptr;
    float _volume = 1;
};

}  // namespace Halvorin
