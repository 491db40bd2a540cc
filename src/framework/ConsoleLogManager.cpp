/*
 * Builds the base log manager around a new console bridge and nothing more.
 */
#include "framework/ConsoleLogManager.h"

#include <memory>

#include "framework/ConsoleLogBridge.h"

namespace Halvorin {

ConsoleLogManager::ConsoleLogManager()
    : BaseLogManager(std::make_unique<Internal::ConsoleLogBridge>()) {}

}  // namespace Halvorin
