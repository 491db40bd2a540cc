/*
 * Answers the dependency check after LocalAnswer::Wait has applied the configured behaviour. The
 * coroutine returns no value but true, so a failure can reach the caller only as an exception,
 * which FirebaseInitializer turns into false.
 */
#include "bridges/firebase/LocalFirebaseApp.h"

#include "bridges/local/LocalAnswer.h"

namespace Halvorin {

namespace {

Engine::Task<bool> Check(LocalServiceSettings::Behaviour behaviour) {
    co_await LocalAnswer::Wait(behaviour, "The Firebase dependency check");
    co_return true;
}

}  // namespace

LocalFirebaseApp::LocalFirebaseApp(LocalServiceSettings::Behaviour behaviour)
    : _behaviour(behaviour) {}

Engine::Task<bool> LocalFirebaseApp::CheckAndFixDependenciesAsync() {
    return Check(_behaviour);
}

}  // namespace Halvorin
