#pragma once

namespace App {

// Makes the game's components (and the framework's, which its content uses) nameable in
// templates and scenes. Called by main() and by tests that load content; idempotent.
void RegisterGameComponents();

}  // namespace App
