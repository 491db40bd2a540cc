#pragma once

#include "framework/Logs/BaseLogManager.h"

namespace Halvorin {

// The log manager that stands in where no log service is configured: lines go to the engine's
// console.
class ConsoleLogManager final : public Internal::BaseLogManager {
public:
    ConsoleLogManager();
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::ConsoleLogManager> : Interfaces<Internal::BaseLogManager> {};
