#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace App {

// Holds the game's music while an ad is on screen. Only music that was playing is paused, and
// only that pause is undone, so that music which was off stays off and a track someone else
// started or paused in the meantime is left as it is.
class MusicPause {
public:
    // Pauses ManagerAudio's music channel if it is playing.
    static MusicPause Begin();

    // Takes the music out of this pause; once.
    void End();

private:
    Engine::Handle<Engine::AudioSource> _music;
    bool _paused = false;
};

}  // namespace App
