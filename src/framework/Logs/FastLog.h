#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Halvorin {

// Lines straight to the engine's console, for code that has no log manager at hand.
class FastLog {
public:
    // The engine's console has no debug level: debug lines go out at info level.
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
    static void Print(Engine::LogLevel level, std::string_view message);

    // Doubles every "{" and "}", so that a "{0}"-style formatter given the text as its format
    // prints it unchanged. The engine's console prints text as it is, so the lines above do not
    // need it; it is for text handed to such a formatter.
    static std::string SanityFormat(std::string_view message);
};

}  // namespace Halvorin
