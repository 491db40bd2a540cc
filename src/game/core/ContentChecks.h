#pragma once

namespace App {

// Tells the content check about the resources the game loads by name (the persistent managers,
// the level rewards, the texts, the remote defaults) and reads each text with the game's own
// reader, so a damaged one fails the check with the errors the game would log.
void RegisterContentChecks();

}  // namespace App
