#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

Scheduler::Scheduler() {
    _calls.reserve(256);
    _routines.reserve(64);
    _routinesAdded.reserve(16);
}

Scheduler::~Scheduler() {
    Clear();
}

bool Scheduler::Later(const Call& a, const Call& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void Scheduler::Schedule(Component& owner, std::string_view name, double due, double interval,
                         std::function<void()> fn) {
    _calls.push_back(Call{due, _nextSeq++, interval, owner.Id(), std::string(name), std::move(fn)});
    std::push_heap(_calls.begin(), _calls.end(), Later);
    ++owner._invokeCount;
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
    if (owner._invokeCount == 0) return;
    if (_runningCall && _runningCall->owner == owner.Id() &&
        (name.empty() || _runningCall->name == name))
        _runningCancelled = true;
    for (auto& call : _calls) {
        if (call.owner == owner.Id() && (name.empty() || call.name == name)) call.cancelled = true;
    }
}

bool Scheduler::IsScheduled(const Component& owner, std::string_view name) const {
    if (owner._invokeCount == 0) return false;
    for (const auto& call : _calls) {
        if (!call.cancelled && call.owner == owner.Id() && (name.empty() || call.name == name))
            return true;
    }
    return false;
}

void Scheduler::Run(double now, long frame) {
    while (!_calls.empty() && _calls.front().due <= now) {
        std::pop_heap(_calls.begin(), _calls.end(), Later);
        Call call = std::move(_calls.back());
        _calls.pop_back();
        auto* owner = static_cast<Component*>(Object::Resolve(call.owner));
        if (!owner) continue;
        if (call.cancelled) {
            --owner->_invokeCount;
            continue;
        }
        // The call is out of the heap while it runs: a cancel from inside it (its own repeat
        // included) is noted in _runningCancelled.
        _runningCall = &call;
        _runningCancelled = false;
        try {
            call.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Delayed call ") + call.name + " failed: " + e.what());
        }
        _runningCall = nullptr;
        auto* still = static_cast<Component*>(Object::Resolve(call.owner));
        if (call.interval >= 0 && !_runningCancelled && still) {
            call.due += std::max(call.interval, 1e-4);
            call.seq = _nextSeq++;
            _calls.push_back(std::move(call));
            std::push_heap(_calls.begin(), _calls.end(), Later);
        } else if (still) {
            --still->_invokeCount;
        }
    }

    _running = true;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& entry = _routines[i];
        if (!entry.handle) continue;
        const bool due =
            entry.resumeFrame >= 0 ? frame >= entry.resumeFrame : now >= entry.resumeAt;
        if (due) Resume(entry, now, frame);
    }
    _running = false;
    std::erase_if(_routines, [](const RoutineEntry& e) { return !e.handle; });
    for (auto& added : _routinesAdded)
        _routines.push_back(added);
    _routinesAdded.clear();
}

void Scheduler::Resume(RoutineEntry& entry, double now, long frame) {
    auto* owner = static_cast<Component*>(Object::Resolve(entry.owner));
    if (!owner || !owner->gameObject().activeInHierarchy()) {
        if (owner) --owner->_routineCount;
        entry.handle.destroy();
        entry.handle = {};
        return;
    }
    auto h = entry.handle;
    // Sequences may start sequences: keep the outer one's state.
    const auto outer = std::exchange(_current, h);
    const bool outerStop = std::exchange(_stopCurrent, false);
    h.resume();
    const bool stopped = std::exchange(_stopCurrent, outerStop);
    _current = outer;
    auto& promise = h.promise();
    if (stopped) {
        h.destroy();
        entry.handle = {};
        return;
    }
    if (h.done()) {
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Timed sequence failed: ") + e.what());
            } catch (...) {
                Log::Error("Timed sequence failed");
            }
        }
        // The owner may have been destroyed by the routine itself.
        if (auto* still = static_cast<Component*>(Object::Resolve(entry.owner)))
            --still->_routineCount;
        h.destroy();
        entry.handle = {};
        return;
    }
    if (promise.wait == Routine::promise_type::Wait::Frame) {
        entry.resumeFrame = frame + 1;
    } else {
        entry.resumeFrame = -1;
        entry.resumeAt = now + promise.seconds;
    }
}

RoutineId Scheduler::Start(Component& owner, Routine routine, double now, long frame) {
    RoutineEntry entry{_nextRoutine++, owner.Id(), routine.Release(), now, -1};
    if (!entry.handle) return 0;
    ++owner._routineCount;
    Resume(entry, now, frame);
    if (!entry.handle) return entry.id;
    if (_running) {
        _routinesAdded.push_back(entry);
    } else {
        _routines.push_back(entry);
    }
    return entry.id;
}

void Scheduler::Stop(RoutineId id) {
    auto stop = [&](std::vector<RoutineEntry>& list) {
        for (auto& e : list) {
            if (e.id == id && e.handle) {
                if (auto* owner = static_cast<Component*>(Object::Resolve(e.owner)))
                    --owner->_routineCount;
                Kill(e);
            }
        }
    };
    stop(_routines);
    stop(_routinesAdded);
    if (!_running) std::erase_if(_routines, [](const RoutineEntry& e) { return !e.handle; });
    std::erase_if(_routinesAdded, [](const RoutineEntry& e) { return !e.handle; });
}

void Scheduler::StopAll(const Component& owner) {
    if (owner._routineCount == 0) return;
    auto stop = [&](std::vector<RoutineEntry>& list) {
        for (auto& e : list) {
            if (e.owner == owner.Id() && e.handle) Kill(e);
        }
    };
    stop(_routines);
    stop(_routinesAdded);
    const_cast<Component&>(owner)._routineCount = 0;
    if (!_running) std::erase_if(_routines, [](const RoutineEntry& e) { return !e.handle; });
    std::erase_if(_routinesAdded, [](const RoutineEntry& e) { return !e.handle; });
}

void Scheduler::Kill(RoutineEntry& e) {
    if (e.handle == _current) {
        _stopCurrent = true;  // Resume() destroys it once it has suspended
        return;
    }
    e.handle.destroy();
    e.handle = {};
}

void Scheduler::Forget(const Component& owner) {
    StopAll(owner);
    if (owner._invokeCount == 0) return;
    std::erase_if(_calls, [&](const Call& c) { return c.owner == owner.Id(); });
    std::make_heap(_calls.begin(), _calls.end(), Later);
    const_cast<Component&>(owner)._invokeCount = 0;
}

void Scheduler::Clear() {
    for (auto& e : _routines)
        if (e.handle) e.handle.destroy();
    for (auto& e : _routinesAdded)
        if (e.handle) e.handle.destroy();
    _routines.clear();
    _routinesAdded.clear();
    _calls.clear();
}

}  // namespace Engine
