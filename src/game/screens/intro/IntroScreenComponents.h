#pragma once

namespace App {

// The rewarded-interstitial intro screen.
void RegisterIntroScreenComponents();

}  // namespace App
