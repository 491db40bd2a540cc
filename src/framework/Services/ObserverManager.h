#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/Services/IObserverManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin {

// The observer registry that framework objects derive from. Ids count up from 0 and are never
// reused. The interface base is virtual so that a class can both derive from this and implement
// an interface that extends IObserverManager<T>, with one registry behind both.
template <class T>
class ObserverManager : public virtual IObserverManager<T> {
public:
    std::int32_t AddObserver(T observer) override {
        const std::int32_t id = _counter++;
        _observers.emplace(id, std::make_shared<const T>(std::move(observer)));
        return id;
    }

    bool RemoveObserver(std::int32_t id) override { return _observers.erase(id) > 0; }

    // Calls the dispatcher with each observer in registration order. The walk runs over a copy
    // of the registrations, so a callback that removes observers (its own included) neither
    // invalidates the walk nor destroys the callback while it runs; an observer removed before
    // its turn is skipped, one added during the walk waits for the next event. An error from
    // the dispatcher stops the walk and propagates.
    void DispatchEvent(const typename IObserverManager<T>::Dispatcher& dispatcher) override {
        std::vector<std::pair<std::int32_t, std::shared_ptr<const T>>> snapshot(_observers.begin(),
                                                                                _observers.end());
        for (const auto& [id, observer] : snapshot) {
            if (_observers.count(id) != 0) dispatcher(*observer);
        }
    }

private:
    std::map<std::int32_t, std::shared_ptr<const T>> _observers;
    std::int32_t _counter = 0;
};

template <class T>
struct Implements<ObserverManager<T>> : Interfaces<IObserverManager<T>> {};

}  // namespace Halvorin
