#pragma once

#include <functional>
#include <string>

namespace Halvorin::Internal {

// What ad objects announce; either callback may be left empty.
struct AdObserver {
    std::function<void()> OnLoaded;
    std::function<void(const std::string& message)> OnFailedToLoad;
};

}  // namespace Halvorin::Internal
