/*
 * Keeps a list of simulated voices that run down with frame time, and holds the one back end the
 * whole process plays through. Start adds to both the live voices and a log of plays; Advance
 * drops one-shots that have run out, after which a lookup of their ids finds nothing. The back end
 * is made on first use, can be swapped, and voice ids come from one shared counter.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <limits>

#include "engine/audio/MixerAudio.h"

namespace Engine {

// ---- silent recorder -------------------------------------------------------------------------

VoiceId SilentAudio::Start(const AudioClip& clip, float volume, bool loop) {
    const VoiceId id = Audio::NextVoiceId();
    // Only one-shots count down: a 0.5 s clip at 0.2 s a frame is dropped in the third Advance.
    const float remaining = loop ? std::numeric_limits<float>::infinity() : clip.length();
    // The voice points at the clip, which must outlive it; the log below copies the path.
    _voices.push_back({id, &clip, volume, loop, false, remaining});
    _played.push_back({clip.path(), volume, loop});
    return id;
}

void SilentAudio::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudio::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = FindVoice(voice)) v->paused = paused;
}

void SilentAudio::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = FindVoice(voice)) v->volume = volume;
}

bool SilentAudio::IsActive(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

void SilentAudio::Advance(float unscaledDt) {
    if (_devicePaused) return;
    for (Voice& v : _voices) {
        if (!v.paused && !v.loop) v.remaining -= unscaledDt;
    }
    // A clip of unknown length ends at the first frame after it started.
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.remaining <= 0; });
}

std::vector<std::string> SilentAudio::Audible() const {
    std::vector<std::string> out;
    if (_devicePaused) return out;
    for (const Voice& v : _voices) {
        if (!v.paused) out.push_back(v.clip->path());
    }
    return out;
}

float SilentAudio::VolumeOf(std::string_view clip) const {
    // Voices are appended as they start, so walking backwards meets the latest first; paused ones
    // count too.
    for (auto it = _voices.rbegin(); it != _voices.rend(); ++it) {
        if (it->clip->path() == clip) return it->volume;
    }
    return -1.0f;
}

SilentAudio::Voice* SilentAudio::FindVoice(VoiceId id) {
    for (Voice& v : _voices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const SilentAudio::Voice* SilentAudio::FindVoice(VoiceId id) const {
    return const_cast<SilentAudio*>(this)->FindVoice(id);
}

// ---- process-wide back end -------------------------------------------------------------------

namespace {
std::unique_ptr<AudioBackend>& BackendRef() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend& Audio::Backend() {
    auto& b = BackendRef();
    if (!b) b = std::make_unique<SilentAudio>();
    return *b;
}

std::unique_ptr<AudioBackend> Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Moved out before the slot is refilled, so the old back end lives on only if the caller keeps
    // the result.
    auto previous = std::move(BackendRef());
    BackendRef() = backend ? std::move(backend) : std::make_unique<SilentAudio>();
    return previous;
}

void Audio::UseDevice() {
    // A null must not reach SetBackend, which would replace the current back end with a new silent
    // one.
    if (auto mixer = MixerAudio::OpenDevice()) SetBackend(std::move(mixer));
}

SilentAudio* Audio::Recorder() {
    return dynamic_cast<SilentAudio*>(&Backend());
}

VoiceId Audio::NextVoiceId() {
    static VoiceId next = 0;
    // The first id is 1, leaving 0 to mean "no voice".
    return ++next;
}

}  // namespace Engine
