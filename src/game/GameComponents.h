#pragma once

namespace App {

// Makes the game's components nameable in templates and scenes. Called by main() and by tests
// that load content; idempotent.
void RegisterGameComponents();

}  // namespace App
