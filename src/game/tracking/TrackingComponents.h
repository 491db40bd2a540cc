#pragma once

namespace App {

// ManagerFirebase and TrackAppOpen, by name, for the persistent manager template.
void RegisterTrackingComponents();

}  // namespace App
