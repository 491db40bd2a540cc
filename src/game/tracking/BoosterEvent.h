#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsEvent.h"
#include "game/tracking/Track.h"

namespace App {

// "track_booster": a booster bought, used or rewarded. Labels travel as their names;
// each parameter is sent under its field's own name.
class BoosterEvent final : public Halvorin::IAnalyticsEvent {
public:
    BoosterEvent(Track::Category category, int level, Track::BoosterResult booster_result,
                 Track::BoosterName booster_name, int value);

    std::string Name() const override { return "track_booster"; }
    std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override;

    std::string category;
    int level = 0;
    std::string booster_result;
    std::string booster_name;
    int value = 0;
};

}  // namespace App
