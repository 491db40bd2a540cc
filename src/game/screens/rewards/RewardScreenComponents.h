#pragma once

namespace App {

// The reward screens, their items and their gallery.
void RegisterRewardScreenComponents();

}  // namespace App
