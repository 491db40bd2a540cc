/*
 * Build makes a new manager on each call, its bridge using the crash-log client from
 * LocalServices.
 */
#include "bridges/firebase/FirebaseLogManager.h"

#include "bridges/firebase/FirebaseLogBridge.h"

namespace Halvorin {

std::shared_ptr<Internal::BaseLogManager> FirebaseLogManager::Builder::Build() const {
    return std::make_shared<Internal::BaseLogManager>(
        std::make_unique<Internal::FirebaseLogBridge>());
}

}  // namespace Halvorin
