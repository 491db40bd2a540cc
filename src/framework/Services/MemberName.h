#pragma once

#include <string>
#include <string_view>

namespace Halvorin::Internal {

// The bare name of a function from the signature the compiler reports for it
// ("void App::UIHourlyGift::OnClickClaim()" gives "OnClickClaim"). A lambda is named after the
// function it is written in, as callers expect of a log line.
class MemberName {
public:
    static std::string Of(std::string_view functionSignature);
};

}  // namespace Halvorin::Internal
