#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Engine {

// SDL2_mixer on the default audio device. Every voice is a mixer channel; clips are decoded
// whole on first play and kept. Channel state is polled on the main thread (the mixer's
// finished-callback runs on the audio thread, which game state must never see).
class MixerAudio : public AudioBackend {
public:
    static constexpr int kRate = 22050;  // the mixer's sample rate: the clips' own
    // Null, with a logged error, when no audio device opens.
    static std::unique_ptr<MixerAudio> Open();
    // The same as the engine's device back end, for Audio::UseDevice: the one name of this file
    // a program without the window's libraries (velmora's headless one) has in place of it.
    static std::unique_ptr<AudioBackend> OpenDevice();
    ~MixerAudio() override;

    VoiceId Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    void SetDevicePaused(bool paused) override;

private:
    MixerAudio() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;  // -1 when the voice no longer owns a channel

    struct ChannelState {
        VoiceId voice = 0;
        bool paused = false;  // by the game, as opposed to the device pause
    };
    std::vector<ChannelState> _channels;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // null: failed to decode
    bool _devicePaused = false;
};

}  // namespace Engine
