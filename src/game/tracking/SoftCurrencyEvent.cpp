/*
 * Stores an exchange's labels as owned strings at construction and lists the five fields with
 * their parameter names when the event is read.
 */
#include "game/tracking/SoftCurrencyEvent.h"

namespace App {

// Initialisers run in the order the header declares the fields, so keep both lists in the same
// order.
SoftCurrencyEvent::SoftCurrencyEvent(Track::Category category, int level, Track::SinkType sink_type,
                                     Track::SourceType source_type, int value)
    : category(Track::NameOf(category)),
      level(level),
      sink_type(Track::NameOf(sink_type)),
      source_type(Track::NameOf(source_type)),
      value(value) {}

std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> SoftCurrencyEvent::TaggedMembers()
    const {
    using A = Halvorin::AnalyticsParameterAttribute;
    return A::Read(*this, A::Field("category", &SoftCurrencyEvent::category),
                   A::Field("level", &SoftCurrencyEvent::level),
                   A::Field("sink_type", &SoftCurrencyEvent::sink_type),
                   A::Field("source_type", &SoftCurrencyEvent::source_type),
                   A::Field("value", &SoftCurrencyEvent::value));
}

}  // namespace App
