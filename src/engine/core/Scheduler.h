#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;

// Delayed calls of one world, in scaled game time.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval < 0: one-shot.
    void Schedule(Component& owner, std::string_view name, double due, double interval,
                  std::function<void()> fn);
    void Cancel(const Component& owner, std::string_view name);  // empty name: every call
    bool IsScheduled(const Component& owner, std::string_view name) const;

    // Fires due calls, in due order, ties in scheduling order.
    void Run(double now);
    // Drops every call of a component that is about to be destroyed.
    void Forget(const Component& owner);
    void Clear();

    std::size_t PendingCalls() const { return _calls.size(); }

private:
    struct Call {
        double due;
        uint64_t seq;
        double interval;
        ObjectId owner;
        std::string name;
        std::function<void()> fn;
        bool cancelled = false;
    };
    static bool Later(const Call& a, const Call& b);

    std::vector<Call> _calls;  // a binary min-heap on (due, seq)
    uint64_t _nextSeq = 0;
    const Call* _runningCall = nullptr;
    bool _runningCancelled = false;
};

}  // namespace Engine
