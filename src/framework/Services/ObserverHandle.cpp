/*
 * Undoes a group of observer registrations together, on request, on destruction or before another
 * group is moved in.
 */
#include "framework/Services/ObserverHandle.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Halvorin {

ObserverHandle::~ObserverHandle() {
    // An exception leaving a destructor would end the process, so a failed removal is logged
    // instead.
    try {
        Dispose();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("ObserverHandle: an observer could not be removed: ") +
                           e.what());
    }
}

ObserverHandle::ObserverHandle(ObserverHandle&& other) noexcept
    : _rollbacks(std::exchange(other._rollbacks, {})) {}

ObserverHandle& ObserverHandle::operator=(ObserverHandle&& other) {
    if (this != &other) {
        // Its own registrations are undone first; overwriting the list would lose the means to
        // remove them.
        Dispose();
        _rollbacks = std::exchange(other._rollbacks, {});
    }
    return *this;
}

void ObserverHandle::Dispose() {
    for (const auto& rollback : _rollbacks)
        rollback();
    _rollbacks.clear();
}

}  // namespace Halvorin
