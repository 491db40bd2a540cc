#pragma once

namespace App {

// Makes the enemy classes, their skills and movement patterns nameable in content.
void RegisterEnemyComponents();

}  // namespace App
