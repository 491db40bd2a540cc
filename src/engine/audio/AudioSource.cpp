/*
 * Turns calls on a component into calls on the current audio back end, remembering voice ids
 * rather than sounds. Play and PlayOneShot both start through StartVoice, which refuses inactive
 * sources and applies volume and mute. Later calls reach the sounding voices through the stored
 * ids, and disabling or destroying the component stops them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace Engine {

void AudioSource::SetClip(std::string_view path) {
    // A failed load gives null and so clears the clip as well; a voice already sounding is left
    // alone.
    _clip = path.empty() ? nullptr : AudioClip::Load(path);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend& backend = Audio::Backend();
    if (_main) backend.SetVolume(_main, EffectiveVolume(1));
    // Each one-shot keeps its own scale, so the product can be worked out afresh: volume 0.5 with
    // scale 0.4 gives 0.2, and unmuting restores it.
    for (const OneShot& s : _oneShots)
        backend.SetVolume(s.voice, EffectiveVolume(s.scale));
}

VoiceId AudioSource::StartVoice(const AudioClip& clip, float scale, bool loop, bool oneShot) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play \"" + clip.path() + "\": the audio source on " +
                     gameObject().name() + " is inactive");
        return 0;
    }
    const float volume = EffectiveVolume(scale);
    if (Trace::IsOpen()) {  // the line's members cost allocations: only for a trace
        Trace::Write("audio", clip.path(),
                     {{"source", gameObject().name()},
                      {"volume", volume},
                      {"loop", loop},
                      {"oneShot", oneShot}});
    }
    return Audio::Backend().Start(clip, volume, loop);
}

void AudioSource::Play() {
    AudioBackend& backend = Audio::Backend();
    if (_main) backend.Stop(_main);
    // Cleared first, so that the source holds no stale id when it has no clip or StartVoice
    // refuses.
    _main = 0;
    // Playing again takes the whole source out of pause, one-shots included.
    if (_paused) {
        _paused = false;
        for (const OneShot& s : _oneShots)
            backend.SetPaused(s.voice, false);
    }
    if (_clip) _main = StartVoice(*_clip, 1, _loop, false);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    AudioBackend& backend = Audio::Backend();
    // Nothing reports the end of a voice, so ended one-shots are weeded out here, before the list
    // grows.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !backend.IsActive(s.voice); });
    // Only negative scales are cut off; one above 1 is kept, so 1.5 at volume 0.5 gives 0.75.
    const float scale = std::max(0.0f, volumeScale);
    // An id of 0 means nothing started, so nothing is remembered.
    if (VoiceId v = StartVoice(*clip, scale, false, true)) _oneShots.push_back({v, scale});
}

void AudioSource::Pause() {
    _paused = true;
    AudioBackend& backend = Audio::Backend();
    if (_main) backend.SetPaused(_main, true);
    for (const OneShot& s : _oneShots)
        backend.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    AudioBackend& backend = Audio::Backend();
    if (_main) backend.SetPaused(_main, false);
    for (const OneShot& s : _oneShots)
        backend.SetPaused(s.voice, false);
}

void AudioSource::Stop() {
    AudioBackend& backend = Audio::Backend();
    if (_main) backend.Stop(_main);
    for (const OneShot& s : _oneShots)
        backend.Stop(s.voice);
    _main = 0;
    _oneShots.clear();
    _paused = false;
}

bool AudioSource::isPlaying() const {
    // The back end counts a paused voice as active, hence the separate test of the flag.
    return _main && !_paused && Audio::Backend().IsActive(_main);
}

void AudioSource::OnEnable() {
    // Asked for before any play, since this system passes frame time to the back end, without
    // which silent one-shots would never end.
    world().System<AudioSystem>();
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace Engine
