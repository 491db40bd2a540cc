/*
 * Passes log messages to a LocalCrashlytics client and ties its start to the shared Firebase
 * check.
 */
#include "bridges/firebase/FirebaseLogBridge.h"

#include <utility>

#include "bridges/firebase/FirebaseInitializer.h"
#include "bridges/local/LocalServices.h"

namespace Halvorin::Internal {

namespace {

// Takes the client by value so that the coroutine keeps it alive while it waits, even if the
// bridge is destroyed. The fatal flag is set whether the check answered true or false.
Engine::Task<bool> Start(std::shared_ptr<LocalCrashlytics> client) {
    const bool ready = co_await FirebaseInitializer::Initialize();
    client->SetReportUncaughtExceptionsAsFatal(true);
    co_return ready;
}

}  // namespace

FirebaseLogBridge::FirebaseLogBridge(std::shared_ptr<LocalCrashlytics> client)
    : _client(client ? std::move(client) : LocalServices::Crashlytics()) {}

Engine::Task<bool> FirebaseLogBridge::Initialize() {
    return Start(_client);
}

void FirebaseLogBridge::Log(const std::string& message) {
    _client->Log(message);
}

}  // namespace Halvorin::Internal
