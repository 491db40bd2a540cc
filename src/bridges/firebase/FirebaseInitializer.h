#pragma once

#include "engine/core/Async.h"

namespace Halvorin {

// The one start-up check that every Firebase bridge waits for before it reports ready.
class FirebaseInitializer {
public:
    // True only when the services can run; a failed or raising check answers false. The first
    // call starts the check; later calls answer the same task.
    static Engine::Task<bool> Initialize();

    // Forgets the check, so that the next Initialize starts a new one (the local services were
    // installed anew).
    static void Reset();

private:
    static Engine::Task<bool> Check();

    static Engine::Task<bool> _initializer;
};

}  // namespace Halvorin
