// The files a run is handed on its command line: --input, --commands and --replay.
#include <vector>

#include "FuzzTarget.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/RunRecording.h"

// The result and the error text are both ignored: a refused script is as good an outcome as an
// accepted one.
VELMORA_FUZZ_TARGET(input_script) {
    std::vector<Engine::InputEvent> events;
    std::string error;
    Engine::ParseInputScript(input, "input.jsonl", events, error);
}

VELMORA_FUZZ_TARGET(command_script) {
    std::vector<Engine::CommandEvent> events;
    std::string error;
    // Text is read only from events of a script that parsed, and its result is dropped because
    // making the call is the test.
    if (Engine::ParseCommandScript(input, "commands.jsonl", events, error)) {
        for (const Engine::CommandEvent& e : events)
            (void)e.Text();
    }
}

VELMORA_FUZZ_TARGET(recording) {
    Engine::RunRecording::Recording recording;
    std::string error;
    Engine::RunRecording::ReadText(input, "run.recording.jsonl", recording, error);
}
