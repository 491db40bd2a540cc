#pragma once

namespace App {

// Makes the item drop classes nameable in content.
void RegisterItemComponents();

}  // namespace App
