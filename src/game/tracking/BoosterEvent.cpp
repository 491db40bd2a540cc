/*
 * Converts the booster labels to text once, at construction, and later pairs the five stored
 * fields with parameter names for the analytics layer to read.
 */
#include "game/tracking/BoosterEvent.h"

namespace App {

BoosterEvent::BoosterEvent(Track::Category category, int level, Track::BoosterResult booster_result,
                           Track::BoosterName booster_name, int value)
    : category(Track::NameOf(category)),
      level(level),
      booster_result(Track::NameOf(booster_result)),
      booster_name(Track::NameOf(booster_name)),
      value(value) {}

std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> BoosterEvent::TaggedMembers()
    const {
    using A = Halvorin::AnalyticsParameterAttribute;
    // The quoted strings are the reported names, so renaming a C++ member leaves its parameter
    // name unchanged until the string is edited too.
    return A::Read(*this, A::Field("category", &BoosterEvent::category),
                   A::Field("level", &BoosterEvent::level),
                   A::Field("booster_result", &BoosterEvent::booster_result),
                   A::Field("booster_name", &BoosterEvent::booster_name),
                   A::Field("value", &BoosterEvent::value));
}

}  // namespace App
