#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsEvent.h"
#include "game/tracking/Track.h"

namespace App {

// "track_play": a level started, ended or was left. Labels travel as their names;
// each parameter is sent under its field's own name.
class PlayEvent final : public Halvorin::IAnalyticsEvent {
public:
    PlayEvent(Track::Category category, int level, Track::LevelResult level_result);

    std::string Name() const override { return "track_play"; }
    std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override;

    std::string category;
    int level = 0;
    std::string level_result;
};

}  // namespace App
