/*
 * Runs the Firebase start-up check once and shares its task through a static member. Failures of
 * the check are logged and turned into false, so callers that wait on the task need no exception
 * handling for them.
 */
#include "bridges/firebase/FirebaseInitializer.h"

#include <exception>
#include <string>

#include "bridges/firebase/LocalFirebaseApp.h"
#include "bridges/local/LocalServices.h"
#include "engine/core/Log.h"

namespace Halvorin {

Engine::Task<bool> FirebaseInitializer::_initializer;

Engine::Task<bool> FirebaseInitializer::Initialize() {
    // A finished check stays valid, so a false answer is kept as well and is not retried until
    // Reset.
    if (!_initializer.IsValid()) _initializer = Check();
    return _initializer;
}

void FirebaseInitializer::Reset() {
    _initializer = Engine::Task<bool>();
}

Engine::Task<bool> FirebaseInitializer::Check() {
    std::string failure;
    try {
        const bool available =
            co_await LocalServices::FirebaseApp()->CheckAndFixDependenciesAsync();
        if (available) co_return true;
        failure = "the services are not available";
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    Engine::Log::Error("Firebase start-up check failed (" + failure +
                       "); the Firebase services stay off");
    co_return false;
}

}  // namespace Halvorin
