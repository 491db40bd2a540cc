/*
 * Splits a call site's std::source_location into the member name, file and line that the
 * implementing class's Log takes.
 */
#include "framework/Logs/ILogManager.h"

#include "framework/Services/MemberName.h"

namespace Halvorin {

void ILogManager::Log(const std::string& message, std::source_location caller) {
    Log(message, Internal::MemberName::Of(caller.function_name()), caller.file_name(),
        static_cast<int>(caller.line()));
}

}  // namespace Halvorin
