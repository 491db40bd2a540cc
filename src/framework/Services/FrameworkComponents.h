#pragma once

namespace Halvorin {

// Makes the framework's components nameable in templates and scenes (the overlay and
// audio-player templates use them). Called by the game's registration and by tests that load
// framework content; idempotent.
void RegisterFrameworkComponents();

}  // namespace Halvorin
