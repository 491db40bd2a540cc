#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsEvent.h"
#include "game/progress/ShipType.h"
#include "game/tracking/Track.h"

namespace App {

// "track_upgrade": a ship upgrade; `level_upgrade` is the track's level before it. Labels travel as
// their names; each parameter is sent under its field's own name.
class UpgradeEvent final : public Halvorin::IAnalyticsEvent {
public:
    UpgradeEvent(Track::Category category, int level, Track::UpgradeName upgrade_name,
                 ShipType ship, int level_upgrade, int value);

    std::string Name() const override { return "track_upgrade"; }
    std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override;

    std::string category;
    int level = 0;
    std::string upgrade_name;
    std::string ship;
    int level_upgrade = 0;
    int value = 0;
};

}  // namespace App
