/*
 * Forwards lines to the engine's log, at a level fixed by the method or chosen through Print.
 * SanityFormat stands apart and only returns text.
 */
#include "framework/Logs/FastLog.h"

namespace Halvorin {

void FastLog::Debug(std::string_view message) {
    Engine::Log::Write(Engine::LogLevel::Info, message);
}

void FastLog::Info(std::string_view message) {
    Print(Engine::LogLevel::Info, message);
}

void FastLog::Warn(std::string_view message) {
    Print(Engine::LogLevel::Warning, message);
}

void FastLog::Error(std::string_view message) {
    Print(Engine::LogLevel::Error, message);
}

void FastLog::Print(Engine::LogLevel level, std::string_view message) {
    Engine::Log::Write(level, message);
}

std::string FastLog::SanityFormat(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    for (const char c : message) {
        text += c;
        // The brace was already added once above, so this is its second copy: "a{0}" becomes
        // "a{{0}}".
        if (c == '{' || c == '}') text += c;
    }
    return text;
}

}  // namespace Halvorin
