#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;

int MixVolume(float volume) {
    return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<AudioBackend> MixerAudio::OpenDevice() {
    return Open();
}

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio disabled: cannot start SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // At the clips' own rate (every shipped clip is 22,050 Hz; the content test holds them to
    // it): at another, each clip is resampled as it loads, a 40 ms stall for a battle's music
    // at its first frame. Where the device runs at another rate, SDL converts as it plays, a
    // buffer at a time. 512 frames keep the latency of the 1024 at 44.1 kHz before.
    if (Mix_OpenAudioDevice(kRate, MIX_DEFAULT_FORMAT, 2, 512, nullptr,
                            SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Log::Error(std::string("Audio disabled: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto mixer = std::unique_ptr<MixerAudio>(new MixerAudio());
    mixer->_channels.resize(Mix_AllocateChannels(kInitialChannels));
    return mixer;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : _chunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const AudioClip& clip) {
    auto it = _chunks.find(clip.file());
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
    if (!chunk) {
        Log::Error("Audio clip \"" + clip.path() + "\" cannot be decoded (" + clip.file() +
                   "): " + Mix_GetError());
    }
    _chunks.emplace(clip.file(), chunk);
    return chunk;
}

VoiceId MixerAudio::Start(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && int(_channels.size()) < kMaxChannels) {
        // Every channel busy: grow rather than drop the sound.
        _channels.resize(Mix_AllocateChannels(std::min(kMaxChannels, int(_channels.size()) * 2)));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= int(_channels.size())) {
        Log::Warning("Audio clip \"" + clip.path() + "\" dropped: " + Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (_devicePaused) Mix_Pause(channel);
    const VoiceId id = Audio::NextVoiceId();
    _channels[channel] = {id, false};
    return id;
}

int MixerAudio::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        // A finished channel may have been handed to a newer voice, which then owns it.
        if (_channels[i].voice == voice) return Mix_Playing(int(i)) ? int(i) : -1;
    }
    return -1;
}

void MixerAudio::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channels[ch] = {};
}

void MixerAudio::SetPaused(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    _channels[ch].paused = paused;
    if (paused) {
        Mix_Pause(ch);
    } else if (!_devicePaused) {
        Mix_Resume(ch);
    }
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool MixerAudio::IsActive(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

void MixerAudio::SetDevicePaused(bool paused) {
    if (paused == _devicePaused) return;
    _devicePaused = paused;
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (paused) {
            Mix_Pause(int(i));
        } else if (!_channels[i].paused) {
            Mix_Resume(int(i));
        }
    }
}

}  // namespace Engine
