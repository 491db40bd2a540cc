/*
 * Turns the category and result labels into owned strings when the event is built; TaggedMembers
 * later pairs each stored field with the parameter name it is sent under.
 */
#include "game/tracking/PlayEvent.h"

namespace App {

PlayEvent::PlayEvent(Track::Category category, int level, Track::LevelResult level_result)
    : category(Track::NameOf(category)), level(level), level_result(Track::NameOf(level_result)) {}

std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> PlayEvent::TaggedMembers() const {
    using A = Halvorin::AnalyticsParameterAttribute;
    return A::Read(*this, A::Field("category", &PlayEvent::category),
                   A::Field("level", &PlayEvent::level),
                   A::Field("level_result", &PlayEvent::level_result));
}

}  // namespace App
