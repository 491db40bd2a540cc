#pragma once

#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Async.h"

namespace Halvorin {

// Stands in for the start-up check of the Firebase services.
class LocalFirebaseApp {
public:
    explicit LocalFirebaseApp(LocalServiceSettings::Behaviour behaviour);

    // True when the services can run; answers as the settings ask (late, never, an error).
    Engine::Task<bool> CheckAndFixDependenciesAsync();

private:
    LocalServiceSettings::Behaviour _behaviour;
};

}  // namespace Halvorin
