#pragma once

namespace App {

// Makes the spawners, entry routes, meteors and the level authoring aid nameable in content.
void RegisterWaveComponents();

}  // namespace App
