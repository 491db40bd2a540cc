#pragma once

namespace App {

// The timed-reward managers, by name, for the persistent manager template.
void RegisterRewardsComponents();

}  // namespace App
