#pragma once

#include "game/rewards/RewardKind.h"
#include "game/tracking/Track.h"

namespace App {

// How the reward screens report what they credit (at the current level, through
// ManagerFirebase).
class RewardReport {
public:
    // A claim of `base` × `bonus`: coins and gems as the free pair with the base amount and,
    // with a bonus above 1, the advertisement pair with the extra amount (then the conversion
    // of a currency earned by an advertisement); a booster as one rewarded-booster event with
    // the whole count.
    static void Claim(Track::Category category, const RewardKind& kind, int base, int bonus);
    // A lucky-wheel turn: the payment (how, and how much) and the spin turn gained.
    static void Turn(Track::Category category, Track::SinkType sink, int paid);
};

}  // namespace App
