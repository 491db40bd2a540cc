#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsEvent.h"
#include "game/tracking/Track.h"

namespace App {

// "track_watch": an advertisement requested, shown or watched to the end. Labels travel as their
// names; each parameter is sent under its field's own name.
class WatchEvent final : public Halvorin::IAnalyticsEvent {
public:
    WatchEvent(Track::Category category, int level, Track::AdFormat ad_format,
               Track::AdResult ad_result);

    std::string Name() const override { return "track_watch"; }
    std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override;

    std::string category;
    int level = 0;
    std::string ad_format;
    std::string ad_result;
};

}  // namespace App
