#pragma once

namespace App {

// The level result screen and the two result popups, as content names them.
void RegisterResultComponents();

}  // namespace App
