#pragma once

namespace App {

// Makes the boss classes and the boss skills nameable in content.
void RegisterBossComponents();

}  // namespace App
