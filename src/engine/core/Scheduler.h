#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class Component;

// Delayed calls and timed sequences of one world, in scaled game time.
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

    RoutineId Start(Component& owner, Routine routine, double now, long frame);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);

    // Fires due calls (in due order, ties in scheduling order), then resumes due sequences.
    void Run(double now, long frame);
    // Drops every call and sequence of a component that is about to be destroyed.
    void Forget(const Component& owner);
    void Clear();

    std::size_t PendingCalls() const { return _calls.size(); }
    std::size_t RunningRoutines() const { return _routines.size(); }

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
    struct RoutineEntry {
        RoutineId id;
        ObjectId owner;
        Routine::Handle handle;
        double resumeAt;
        long resumeFrame;
    };
    static bool Later(const Call& a, const Call& b);
    void Resume(RoutineEntry& entry, double now, long frame);

    std::vector<Call> _calls;  // a binary min-heap on (due, seq)
    uint64_t _nextSeq = 0;
    std::vector<RoutineEntry> _routines;
    std::vector<RoutineEntry> _routinesAdded;  // started while resuming
    RoutineId _nextRoutine = 1;
    bool _running = false;
    const Call* _runningCall = nullptr;
    bool _runningCancelled = false;
    // The sequence being resumed right now: stopping it from inside only marks it, since its
    // frame is still on the stack.
    Routine::Handle _current;
    bool _stopCurrent = false;
    void Kill(RoutineEntry& e);
};

}  // namespace Engine
