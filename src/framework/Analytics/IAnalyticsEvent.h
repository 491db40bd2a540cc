#pragma once

#include <string>
#include <vector>

#include "framework/Analytics/AnalyticsParameterAttribute.h"

namespace Halvorin {

// An analytics event described by an object: its name, and its members tagged with
// AnalyticsParameterAttribute as its parameters.
class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;

    virtual std::string Name() const = 0;

    // The tagged members with their current values (see AnalyticsParameterAttribute::Read).
    virtual std::vector<AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const = 0;
};

}  // namespace Halvorin
