/*
 * Keeps the labels and the ship's name as owned strings, beside the plain numbers, and lists the
 * six fields with their parameter names on request.
 */
#include "game/tracking/UpgradeEvent.h"

namespace App {

// The ship's text comes from ShipTypeName, the other two labels from Track::NameOf. The parameter
// ship hides the field inside the initialiser, so the enum is what gets converted.
UpgradeEvent::UpgradeEvent(Track::Category category, int level, Track::UpgradeName upgrade_name,
                           ShipType ship, int level_upgrade, int value)
    : category(Track::NameOf(category)),
      level(level),
      upgrade_name(Track::NameOf(upgrade_name)),
      ship(ShipTypeName(ship)),
      level_upgrade(level_upgrade),
      value(value) {}

std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> UpgradeEvent::TaggedMembers()
    const {
    using A = Halvorin::AnalyticsParameterAttribute;
    return A::Read(*this, A::Field("category", &UpgradeEvent::category),
                   A::Field("level", &UpgradeEvent::level),
                   A::Field("upgrade_name", &UpgradeEvent::upgrade_name),
                   A::Field("ship", &UpgradeEvent::ship),
                   A::Field("level_upgrade", &UpgradeEvent::level_upgrade),
                   A::Field("value", &UpgradeEvent::value));
}

}  // namespace App
