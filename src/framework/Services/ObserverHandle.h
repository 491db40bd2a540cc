#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Services/IObserverManager.h"

namespace Halvorin {

// Collects observer registrations so that their owner can undo all of them at once. Disposing
// also happens on destruction: an observer usually captures its owner, and one left registered
// after the owner is gone would call into freed memory. Each registry must outlive the handle
// or the handle be disposed first.
class ObserverHandle {
public:
    ObserverHandle() = default;
    ~ObserverHandle();
    ObserverHandle(ObserverHandle&& other) noexcept;
    ObserverHandle& operator=(ObserverHandle&& other);
    ObserverHandle(const ObserverHandle&) = delete;
    ObserverHandle& operator=(const ObserverHandle&) = delete;

    // Registers the observer and remembers how to remove it; answers the handle for chaining.
    template <class T>
    ObserverHandle& AddObserver(IObserverManager<T>& manager, T observer) {
        const std::int32_t id = manager.AddObserver(std::move(observer));
        _rollbacks.push_back([&manager, id] { manager.RemoveObserver(id); });
        return *this;
    }

    // Runs every undo action in order, then forgets them. If one fails, the error propagates and
    // the list stays as it was. A second call does nothing.
    void Dispose();

private:
    std::vector<std::function<void()>> _rollbacks;
};

}  // namespace Halvorin
