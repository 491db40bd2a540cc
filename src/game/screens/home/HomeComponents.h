#pragma once

namespace App {

// The components of the home screen, the level select and the pre-level screen.
void RegisterHomeComponents();

}  // namespace App
