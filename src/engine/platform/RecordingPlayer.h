#pragma once

#include <cstddef>

#include "engine/platform/RunRecording.h"

namespace Engine {

class World;

// Plays a recording back into a headless run: before each recorded frame it hands the game what
// reached it before that frame, in the order it came, and answers the frame's length.
class RecordingPlayer {
public:
    explicit RecordingPlayer(RunRecording::Recording recording);

    const RunRecording::Header& header() const { return _recording.header; }
    bool done() const { return _next >= _recording.events.size(); }
    // Delivers the coming frame's events; answers its length, or -1 when no frame follows them.
    float DeliverNextFrame(World& world);

private:
    void Deliver(const RunRecording::Event& event, World& world);

    RunRecording::Recording _recording;
    std::size_t _next = 0;
};

}  // namespace Engine
