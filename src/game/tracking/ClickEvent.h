#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/IAnalyticsEvent.h"
#include "game/tracking/Track.h"

namespace App {

// "track_click": a button press, reported whether or not its action then succeeds. Labels travel as
// their names; each parameter is sent under its field's own name.
class ClickEvent final : public Halvorin::IAnalyticsEvent {
public:
    ClickEvent(Track::Category category, int level, const std::string& button_name);

    std::string Name() const override { return "track_click"; }
    std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override;

    std::string category;
    int level = 0;
    std::string button_name;
};

}  // namespace App
