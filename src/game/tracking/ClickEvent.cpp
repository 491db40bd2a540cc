/*
 * Holds one button press as plain text and numbers, with the category already turned into its
 * name, and lists those three values as named event parameters.
 */
#include "game/tracking/ClickEvent.h"

namespace App {

ClickEvent::ClickEvent(Track::Category category, int level, const std::string& button_name)
    : category(Track::NameOf(category)), level(level), button_name(button_name) {}

std::vector<Halvorin::AnalyticsParameterAttribute::TaggedMember> ClickEvent::TaggedMembers() const {
    using A = Halvorin::AnalyticsParameterAttribute;
    return A::Read(*this, A::Field("category", &ClickEvent::category),
                   A::Field("level", &ClickEvent::level),
                   A::Field("button_name", &ClickEvent::button_name));
}

}  // namespace App
