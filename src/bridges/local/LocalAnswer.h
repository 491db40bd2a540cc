#pragma once

#include <string>

#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Async.h"

namespace Halvorin {

// The answer of a local stand-in's asynchronous operation, as its settings ask: after the delay
// (real time), never, or with an error naming the operation.
class LocalAnswer {
public:
    static Engine::Task<void> Wait(LocalServiceSettings::Behaviour behaviour,
                                   std::string operation);
};

}  // namespace Halvorin
