#pragma once

namespace App {

// The settings and rating popups.
void RegisterSettingsComponents();

}  // namespace App
