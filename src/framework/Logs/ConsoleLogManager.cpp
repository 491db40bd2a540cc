/*
 * Builds the base log manager around a new console bridge and nothing more.
 */
#include "framework/Logs/ConsoleLogManager.h"

#include <memory>

#include "framework/Logs/ConsoleLogBridge.h"

namespace Halvorin {

ConsoleLogManager::ConsoleLogManager()
    : BaseLogManager(std::make_unique<Internal::ConsoleLogBridge>()) {}

}  // namespace Halvorin
