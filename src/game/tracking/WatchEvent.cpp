/*
 * Holds one advertisement step as text and numbers.
 */
#include "game/tracking/WatchEvent.h"

namespace App {

// Format and result are separate vocabularies, so the enum types keep the two arguments from being
// swapped.
WatchEvent::WatchEvent(Track::Category category, int level, Track::AdFormat ad_format,
                       Track::AdResult ad_result)
    : category(Track::NameOf(category)),
      level(level),
      ad_format(Track::NameOf(ad_format)),
      ad_result(Track::NameOf(ad_result)) {}

// The quoted names are what the service receives; renaming a field leaves them unchanged.
std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> WatchEvent::TaggedMembers() const {
    using A = Halvorin::AnalyticsParameterAttribute;
    return A::Read(*this, A::Field("category", &WatchEvent::category),
                   A::Field("level", &WatchEvent::level),
                   A::Field("ad_format", &WatchEvent::ad_format),
                   A::Field("ad_result", &WatchEvent::ad_result));
}

}  // namespace App
