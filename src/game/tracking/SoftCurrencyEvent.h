#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsEvent.h"
#include "game/tracking/Track.h"

namespace App {

// "track_soft_currency": one half of a currency exchange: what was paid, or what was gained. Labels
// travel as their names; each parameter is sent under its field's own name.
class SoftCurrencyEvent final : public Halvorin::IAnalyticsEvent {
public:
    SoftCurrencyEvent(Track::Category category, int level, Track::SinkType sink_type,
                      Track::SourceType source_type, int value);

    std::string Name() const override { return "track_soft_currency"; }
    std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override;

    std::string category;
    int level = 0;
    std::string sink_type;
    std::string source_type;
    int value = 0;
};

}  // namespace App
