#pragma once

#include <cstdint>
#include <functional>

namespace Halvorin {

// A registry of observers of type T: plain records of optional callbacks. An event is dispatched
// by handing every observer to a function that calls the callback it is about.
template <class T>
class IObserverManager {
public:
    using Dispatcher = std::function<void(const T&)>;

    virtual ~IObserverManager() = default;

    virtual std::int32_t AddObserver(T observer) = 0;
    // Whether an observer was registered under the id.
    virtual bool RemoveObserver(std::int32_t id) = 0;
    virtual void DispatchEvent(const Dispatcher& dispatcher) = 0;
};

}  // namespace Halvorin
