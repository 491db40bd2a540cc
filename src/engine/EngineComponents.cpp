/*
 * Registers Camera and AudioSource under the names that content uses, each with a table of the
 * members content may set.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Display.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

// One entry per engine component that content may name.
void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera", [](FieldTable<Camera>& f) {
        f.Field("orthographicSize", &Camera::orthographicSize);
    });
    // Camera's size is bound directly to its member, whereas these entries pair a getter with a
    // setter, so loaded values pass through the component's own Set methods.
    ComponentRegistry::Register<AudioSource>("AudioSource", [](FieldTable<AudioSource>& f) {
        f.Property("clip", &AudioSource::clip,
                   [](AudioSource& s, const AudioClip* clip) { s.SetClip(clip); })
            .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
            .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
            .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
            .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
    });
}

}  // namespace Engine
