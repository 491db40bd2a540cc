/*
 * Looks a clip up by its path inside a coroutine; a clip that is not found becomes the task's
 * failure.
 */
#include "framework/Audio/AudioInfo.h"

#include "framework/Services/ArgumentMissingError.h"

namespace Halvorin {

Engine::Task<const Engine::AudioClip*> AudioInfo::Load() {
    const Engine::AudioClip* clip = Engine::AudioClip::Load(_path);
    if (clip == nullptr) throw ArgumentMissingError("Could not load " + _path);
    co_return clip;
}

}  // namespace Halvorin
