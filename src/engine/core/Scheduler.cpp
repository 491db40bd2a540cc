/*
 * Runs delayed and repeating calls on behalf of components, in order of due time. Calls sit in a
 * binary heap; Run pops those that are due, invokes them and pushes repeating ones back. Owners
 * are held by id and resolved around each call, so one that has been destroyed is noticed. Each
 * owner's _invokeCount lets lookups for components without calls return at once.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

Scheduler::Scheduler() {
    _calls.reserve(256);
}

Scheduler::~Scheduler() {
    Clear();
}

// The standard heap puts its greatest element in front, so ordering by "later" brings the earliest
// call there. Equal due times fall back to seq, which keeps scheduling order.
bool Scheduler::Later(const Call& a, const Call& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void Scheduler::Schedule(Component& owner, std::string_view name, double due, double interval,
                         std::function<void()> fn) {
    _calls.push_back(Call{due, _nextSeq++, interval, owner.Id(), std::string(name), std::move(fn)});
    std::push_heap(_calls.begin(), _calls.end(), Later);
    // Cancelled entries stay counted until Run pops them.
    ++owner._invokeCount;
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
    if (owner._invokeCount == 0) return;
    if (_runningCall && _runningCall->owner == owner.Id() &&
        (name.empty() || _runningCall->name == name))
        _runningCancelled = true;
    for (auto& call : _calls) {
        // Marked instead of erased, which leaves the heap order intact. An empty name matches all
        // of the owner's calls.
        if (call.owner == owner.Id() && (name.empty() || call.name == name)) call.cancelled = true;
    }
}

bool Scheduler::IsScheduled(const Component& owner, std::string_view name) const {
    if (owner._invokeCount == 0) return false;
    // Searches the heap, so a call that is running right now is not found.
    for (const auto& call : _calls) {
        if (!call.cancelled && call.owner == owner.Id() && (name.empty() || call.name == name))
            return true;
    }
    return false;
}

void Scheduler::Run(double now) {
    while (!_calls.empty() && _calls.front().due <= now) {
        std::pop_heap(_calls.begin(), _calls.end(), Later);
        Call call = std::move(_calls.back());
        _calls.pop_back();
        auto* owner = static_cast<Component*>(Object::Resolve(call.owner));
        // The count went away with its owner, so there is nothing to adjust.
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
            // After a logged failure the loop goes on, and a repeating call keeps its place in the
            // schedule.
            Log::Error(std::string("Delayed call ") + call.name + " failed: " + e.what());
        }
        _runningCall = nullptr;
        // Resolved again because the call may have destroyed its owner.
        auto* still = static_cast<Component*>(Object::Resolve(call.owner));
        if (call.interval >= 0 && !_runningCancelled && still) {
            // Counted from the old due time, not from now, so repeats don't drift: due 1.0 with
            // interval 0.5 runs at 1.0, 1.5 and 2.0 when now is 2.2. The minimum step keeps an
            // interval of 0 from being due again forever within one Run.
            call.due += std::max(call.interval, 1e-4);
            call.seq = _nextSeq++;
            _calls.push_back(std::move(call));
            std::push_heap(_calls.begin(), _calls.end(), Later);
        } else if (still) {
            --still->_invokeCount;
        }
    }
}

void Scheduler::Forget(const Component& owner) {
    if (owner._invokeCount == 0) return;
    std::erase_if(_calls, [&](const Call& c) { return c.owner == owner.Id(); });
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    std::make_heap(_calls.begin(), _calls.end(), Later);
    const_cast<Component&>(owner)._invokeCount = 0;
}

void Scheduler::Clear() {
    _calls.clear();
}

}  // namespace Engine
