#pragma once

namespace App {

// The settings popup, the battle's pause popup (a settings popup) and the rating popup.
void RegisterSettingsComponents();

}  // namespace App
