/*
 * Translates the gift enumerations and boosters into a RewardKind, which tells RewardCredit which
 * counter to raise. Three enumerations pass through OfShared by their numeric value, while
 * HourlyGiftType has a switch of its own. Each function here that builds a kind sets at most one
 * destination.
 */
#include "game/rewards/RewardKind.h"

#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {

// DailyGiftType, GiftType and LuckyWheelType share their numbering: coin 0, bullet 1, super 2,
// gem 3, shield 4, bomb 5, slow 6, heart 7.
RewardKind OfShared(int value) {
    RewardKind kind;
    // The cases are bare numbers, so renumbering any of the three enumerations, or inserting a
    // value in the middle, would send rewards to the wrong counter without a compile error.
    switch (value) {
        case 0:
            kind.coin = true;
            break;
        case 3:
            kind.gem = true;
            break;
        case 1:
            kind.booster = Booster::BoosterBullet;
            break;
        case 2:
            kind.booster = Booster::BoosterSuper;
            break;
        case 4:
            kind.booster = Booster::BoosterShield;
            break;
        case 5:
            kind.booster = Booster::BoosterBom;
            break;
        case 6:
            kind.booster = Booster::BoosterSlow;
            break;
        case 7:
            kind.booster = Booster::BoosterHeart;
            break;
        // An unknown value leaves the kind empty, and Credit then adds nothing.
        default:
            break;
    }
    return kind;
}

}  // namespace

RewardKind RewardKind::Of(DailyGiftType type) {
    return OfShared(static_cast<int>(type));
}

RewardKind RewardKind::Of(GiftType type) {
    return OfShared(static_cast<int>(type));
}

RewardKind RewardKind::Of(LuckyWheelType type) {
    return OfShared(static_cast<int>(type));
}

RewardKind RewardKind::Of(HourlyGiftType type) {
    RewardKind kind;
    // Matches by enumerator name, so this mapping does not depend on the numbering OfShared relies
    // on.
    switch (type) {
        case HourlyGiftType::coin:
            kind.coin = true;
            break;
        case HourlyGiftType::gem:
            kind.gem = true;
            break;
        case HourlyGiftType::heart:
            kind.booster = Booster::BoosterHeart;
            break;
        case HourlyGiftType::slow:
            kind.booster = Booster::BoosterSlow;
            break;
    }
    return kind;
}

RewardKind RewardKind::Coins() {
    RewardKind kind;
    kind.coin = true;
    return kind;
}

RewardKind RewardKind::Of(Booster booster) {
    RewardKind kind;
    kind.booster = booster;
    return kind;
}

std::string_view RewardKind::Word() const {
    if (coin) return "coin";
    if (gem) return "gem";
    // Reached only when neither currency flag is set; the booster is tested before it is
    // dereferenced.
    return booster ? ManagerConversion::BoosterWord(*booster) : std::string_view();
}

}  // namespace App
