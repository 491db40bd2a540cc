#pragma once

namespace App {

// The settings popup and the battle's pause popup, as content names them.
void RegisterSettingsComponents();

}  // namespace App
