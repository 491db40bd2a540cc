/*
 * Plays out a configured behaviour as an awaitable wait, with the delay coming before an error
 * too.
 */
#include "bridges/local/LocalAnswer.h"

#include <stdexcept>

namespace Halvorin {

Engine::Task<void> LocalAnswer::Wait(LocalServiceSettings::Behaviour behaviour,
                                     std::string operation) {
    if (behaviour._answer == LocalServiceSettings::Answer::Never) {
        // Nothing completes this source, so the coroutine stays suspended here and reaches neither
        // the delay nor the error.
        Engine::CompletionSource<void> never;
        co_await never.Task();
    }
    if (behaviour._delayMs > 0) co_await Engine::DelayMs(behaviour._delayMs);
    if (behaviour._answer == LocalServiceSettings::Answer::Error) {
        throw std::runtime_error(operation +
                                 " failed: the local service settings ask for an error");
    }
}

}  // namespace Halvorin
