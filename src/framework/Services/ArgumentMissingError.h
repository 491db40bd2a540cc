#pragma once

#include <stdexcept>
#include <string>

namespace Halvorin {

// A required argument (or what it names) is missing: a scene without the screen asked for, a
// clip that cannot be loaded. ParamName() is the argument's name or, where the framework's
// callers expect it, a short text about what is missing.
class ArgumentMissingError : public std::invalid_argument {
public:
    explicit ArgumentMissingError(std::string paramName, const std::string& detail = "")
        : std::invalid_argument(detail.empty() ? "Missing argument: " + paramName
                                               : detail + " (argument \"" + paramName + "\")"),
          _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace Halvorin
