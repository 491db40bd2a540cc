#pragma once

#include <stdexcept>
#include <string>

namespace Halvorin {

// A stored value asked for as a kind it is not (or not there at all); the message names the key.
class InvalidCastError : public std::runtime_error {
public:
    InvalidCastError(const std::string& key, const std::string& wanted)
        : std::runtime_error("The remote configuration value of \"" + key + "\" is not " + wanted),
          _key(key) {}

    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

}  // namespace Halvorin
