#pragma once

// Asynchronous tasks on the main loop: C++20 coroutines whose continuations run from the frame
// loop's AsyncLoop::Pump, never inline on whoever completed the awaited operation.
//
// Task<T>
//   The return type of every asynchronous operation. A coroutine returning Task<T> starts at once
//   and runs until its first suspension. Task is a shared handle: copies refer to the same
//   operation, and any number of coroutines may co_await it (a memoised Initialize simply keeps a
//   Task member and answers copies of it). Each awaiter receives a copy of the result, so T must
//   be copy-constructible to be awaited; Result()'s reference lives as long as a handle does.
//   Dropping every handle does not stop the operation: a coroutine keeps itself alive until it
//   ends (that is fire-and-forget). Its parameters are copied into its frame, so take them by
//   value or by pointer to something that outlives it: a reference parameter or a coroutine
//   lambda's capture may dangle once the caller moves on.
//
// Continuations
//   When a task completes, the coroutines awaiting it are posted to AsyncLoop::Current() in the
//   order they started awaiting, and resume from the next Pump (or later in the same Pump when it
//   is the one running). Awaiting a task that has already completed continues at once.
//
// Unobserved errors
//   A task's error is observed when it is delivered: a co_await resumes with it (rethrowing it),
//   Result() or Error() is called, or WhenAll fails with it. When the last handle to a task is
//   released and its error was never observed, the error is published once to the handler set
//   with AsyncLoop::SetUnobservedErrorHandler (default: Log::Error). The running coroutine holds
//   a handle until it ends, so a fire-and-forget task publishes as soon as it fails; a task held in
//   a member publishes when the member lets go of it without anyone having looked. Forget() just
//   releases this handle early. WhenAny does not observe its inputs (look at the winner with
//   Result()); WhenAll observes only the error it fails with.
//
// Teardown
//   AsyncLoop::Reset() (tests, and main() before it returns) drops queued continuations and
//   timers and destroys every suspended coroutine that nobody else holds, running the destructors
//   of its locals. A suspended coroutine still held by a Task handle is orphaned instead: it never
//   resumes, and its frame is destroyed when the last handle goes. After a reset, tasks that were
//   pending never complete. Suspended coroutines that hold handles to each other in a cycle (a
//   deadlock) are not reclaimed.
//
// Allocation
//   Coroutine frames and CompletionSource states are the only per-operation allocations; the loop
//   queue and timer heaps grow once and keep their capacity. Pump with nothing to do allocates
//   nothing.
//
// Everything here is single-threaded: use it from the main thread only.

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

template <class T = void>
class Task;
template <class T = void>
class CompletionSource;
class AsyncLoop;

namespace Detail {

class TaskStateBase;

// A started, unfinished Task coroutine, listed by the loop so that a reset can reach it.
struct FrameLink {
    FrameLink() noexcept = default;
    FrameLink(const FrameLink&) = delete;
    FrameLink& operator=(const FrameLink&) = delete;

    bool IsLinked() const noexcept { return _next != this; }
    void Unlink() noexcept {
        _prev->_next = _next;
        _next->_prev = _prev;
        _prev = _next = this;
    }
    void InsertBefore(FrameLink* at) noexcept {
        _prev = at->_prev;
        _next = at;
        at->_prev->_next = this;
        at->_prev = this;
    }

    FrameLink* _prev = this;
    FrameLink* _next = this;
    TaskStateBase* _state = nullptr;
    bool _orphaned = false;
};

// One coroutine waiting for a task; lives in the waiting coroutine's frame.
struct AwaiterLink {
    AwaiterLink* _prev = nullptr;
    AwaiterLink* _next = nullptr;
    std::coroutine_handle<> _handle;
    const FrameLink* _frame = nullptr;  // null when the waiting coroutine is not a Task
    bool _linked = false;
};

// Queues the resumption of a waiting coroutine on the current loop, unless a reset orphaned it.
void PostResume(std::coroutine_handle<> handle, const FrameLink* frame);
void PublishUnobserved(std::exception_ptr error) noexcept;

// The shared, reference-counted state of one operation: the promise of a Task coroutine or the
// state of a CompletionSource.
class TaskStateBase {
public:
    TaskStateBase() noexcept;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    void AddRef() noexcept { ++_refs; }
    void Release() noexcept;
    int RefCount() const noexcept { return _refs; }

    bool IsDone() const noexcept { return _done; }
    bool IsFaulted() const noexcept { return _done && _error != nullptr; }
    void SetError(std::exception_ptr error) noexcept { _error = std::move(error); }
    std::exception_ptr ObserveError() noexcept {
        _observed = true;
        return _error;
    }
    // Marks the error observed and rethrows it; throws std::logic_error while not done.
    void CheckDone();

    void Link(AwaiterLink* awaiter) noexcept;
    void Unlink(AwaiterLink* awaiter) noexcept;
    // Marks the operation complete and posts its awaiters.
    void Finish() noexcept;

    virtual void DestroySelf() noexcept = 0;
    virtual bool IsOrphanFrame() const noexcept { return false; }

protected:
    int _refs = 0;

private:
    bool _done = false;
    bool _observed = false;
    std::exception_ptr _error;
    AwaiterLink* _head = nullptr;
    AwaiterLink* _tail = nullptr;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class U>
    void SetValue(U&& value) {
        _value.emplace(std::forward<U>(value));
    }
    const T& Value() {
        CheckDone();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    void Value() { CheckDone(); }
};

// Waits on a Task<T> from a coroutine. Observing awaiters deliver the result or rethrow the
// error; settling ones (used by WhenAny/WhenAll) only wait.
template <class T, bool Observe>
class TaskAwaiter : public AwaiterLink {
public:
    explicit TaskAwaiter(TaskState<T>* state) noexcept : _state(state) { _state->AddRef(); }
    TaskAwaiter(const TaskAwaiter& other) noexcept : AwaiterLink(), _state(other._state) {
        _state->AddRef();
    }
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (_linked) _state->Unlink(this);
        _state->Release();
    }

    bool await_ready() const noexcept { return _state->IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        _handle = handle;
        if constexpr (std::derived_from<P, FrameLink>) _frame = &handle.promise();
        _state->Link(this);
    }
    auto await_resume() {
        if constexpr (Observe) {
            if constexpr (std::is_void_v<T>) {
                _state->Value();
            } else {
                return T(_state->Value());
            }
        }
    }

private:
    TaskState<T>* _state;
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        auto& promise = handle.promise();
        promise.Detach();
        promise.Finish();
        promise.Release();  // may destroy the frame: nothing touches it afterwards
    }
    void await_resume() const noexcept {}
};

void AttachFrame(FrameLink* frame) noexcept;
void DetachFrame(FrameLink* frame) noexcept;

template <class T>
class PromiseBase : public TaskState<T>, public FrameLink {
public:
    PromiseBase() noexcept {
        this->_refs = 1;  // the running coroutine's own reference, released when it ends
        _state = this;
        AttachFrame(this);
    }
    ~PromiseBase() override { Detach(); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { this->SetError(std::current_exception()); }

    bool IsOrphanFrame() const noexcept override { return _orphaned; }
    void Detach() noexcept {
        if (IsLinked()) DetachFrame(this);
    }
};

template <class T>
class TaskPromise final : public PromiseBase<T> {
public:
    Task<T> get_return_object() noexcept;
    void return_value(T value) { this->SetValue(std::move(value)); }
    void DestroySelf() noexcept override {
        std::coroutine_handle<TaskPromise>::from_promise(*this).destroy();
    }
};

template <>
class TaskPromise<void> final : public PromiseBase<void> {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void DestroySelf() noexcept override {
        std::coroutine_handle<TaskPromise>::from_promise(*this).destroy();
    }
};

template <class T>
class SourceState final : public TaskState<T> {
public:
    void DestroySelf() noexcept override { delete this; }
};

}  // namespace Detail

// A shared handle to an asynchronous operation (see the top of this file).
template <class T>
class Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported");

public:
    using promise_type = Detail::TaskPromise<T>;

    Task() noexcept = default;  // empty: IsValid() is false
    Task(const Task& other) noexcept : _state(other._state) {
        if (_state) _state->AddRef();
    }
    Task(Task&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    Task& operator=(Task other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~Task() {
        if (_state) _state->Release();
    }

    bool IsValid() const noexcept { return _state != nullptr; }
    bool IsDone() const noexcept { return _state && _state->IsDone(); }
    bool IsFaulted() const noexcept { return _state && _state->IsFaulted(); }

    // The result (const T&, or nothing for Task<void>); rethrows the task's error and throws
    // std::logic_error while the task is not done. Counts as observing the error.
    decltype(auto) Result() const { return Checked()->Value(); }
    // The error the task ended with (null when none or not done). Counts as observing it.
    std::exception_ptr Error() const { return _state ? _state->ObserveError() : nullptr; }

    // Releases this handle now (see "Unobserved errors").
    void Forget() noexcept { Task().Swap(*this); }

    Detail::TaskAwaiter<T, true> operator co_await() const {
        return Detail::TaskAwaiter<T, true>(Checked());
    }

    // Waits without receiving the result or the error.
    Detail::TaskAwaiter<T, false> Settled() const {
        return Detail::TaskAwaiter<T, false>(Checked());
    }

private:
    friend class Detail::TaskPromise<T>;
    friend class CompletionSource<T>;

    struct Adopt {};
    Task(Detail::TaskState<T>* state, Adopt) noexcept : _state(state) { _state->AddRef(); }

    void Swap(Task& other) noexcept { std::swap(_state, other._state); }
    Detail::TaskState<T>* Checked() const {
        if (!_state) throw std::logic_error("Task: used an empty task");
        return _state;
    }

    Detail::TaskState<T>* _state = nullptr;
};

template <class T>
Task<T> Detail::TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(this, typename Task<T>::Adopt{});
}

inline Task<void> Detail::TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(this, Task<void>::Adopt{});
}

// An operation completed by hand (an SDK callback, an event). Copies share the same operation.
template <class T>
class CompletionSource {
public:
    CompletionSource() : _state(new Detail::SourceState<T>()) { _state->AddRef(); }
    CompletionSource(const CompletionSource& other) noexcept : _state(other._state) {
        _state->AddRef();
    }
    CompletionSource& operator=(const CompletionSource& other) noexcept {
        CompletionSource copy(other);
        std::swap(_state, copy._state);
        return *this;
    }
    ~CompletionSource() { _state->Release(); }

    Engine::Task<T> Task() const {
        return Engine::Task<T>(_state, typename Engine::Task<T>::Adopt{});
    }
    bool IsDone() const noexcept { return _state->IsDone(); }

    // Completes the operation; false (and no change) when it was already completed.
    template <class U = T>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) bool TrySetResult(U&& value) {
        if (_state->IsDone()) return false;
        _state->SetValue(std::forward<U>(value));
        _state->Finish();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (_state->IsDone()) return false;
        _state->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("CompletionSource: null exception");
        if (_state->IsDone()) return false;
        _state->SetError(std::move(error));
        _state->Finish();
        return true;
    }

    // As the Try forms, but completing twice throws std::logic_error.
    template <class U = T>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) void SetResult(U&& value) {
        Check(TrySetResult(std::forward<U>(value)));
    }
    void SetResult() requires std::is_void_v<T> { Check(TrySetResult()); }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }

private:
    static void Check(bool set) {
        if (!set) throw std::logic_error("CompletionSource: already completed");
    }

    Detail::SourceState<T>* _state;
};

// Already-completed tasks, for synchronous implementations of asynchronous interfaces.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    CompletionSource<std::decay_t<T>> source;
    source.SetResult(std::forward<T>(value));
    return source.Task();
}
Task<void> CompletedTask();
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    CompletionSource<T> source;
    source.SetException(std::move(error));
    return source.Task();
}

namespace Detail {

enum class TimerClock { Real, Scaled };

// Suspends the calling coroutine until a loop timer fires.
class TimerAwaiter {
public:
    TimerAwaiter(double seconds, TimerClock clock) noexcept : _seconds(seconds), _clock(clock) {}
    TimerAwaiter(const TimerAwaiter&) = delete;
    TimerAwaiter& operator=(const TimerAwaiter&) = delete;
    ~TimerAwaiter();

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        _handle = handle;
        if constexpr (std::derived_from<P, FrameLink>) _frame = &handle.promise();
        Schedule();
    }
    void await_resume() const noexcept {}

private:
    friend class Engine::AsyncLoop;
    void Schedule();

    double _seconds;
    TimerClock _clock;
    std::coroutine_handle<> _handle;
    const FrameLink* _frame = nullptr;
    bool _scheduled = false;
};

}  // namespace Detail

// The process-wide queue of continuations and timers, pumped by the frame loop.
class AsyncLoop {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    static constexpr std::size_t DefaultPumpLimit = 65536;

    // Always exists (never destroyed, so late static destructors may still release tasks).
    static AsyncLoop& Current();
    // Drops queued continuations and timers, destroys suspended coroutines (see "Teardown"),
    // and restores the clocks, the pump limit and the default error handler. Not from inside Pump.
    static void Reset();

    // Errors nobody observed (and exceptions thrown by posted functions) go here; an empty
    // handler restores the default, which logs with Log::Error.
    static void SetUnobservedErrorHandler(ErrorHandler handler);

    void Post(std::function<void()> work);

    // Once per frame after the components' frame updates: fires the timers that are due (most
    // overdue first, ties in creation order), then runs queued continuations, including those
    // they post, until the queue is empty or PumpLimit() have run (the rest wait for the next
    // Pump, with a warning). Answers how many ran. Not re-entrant.
    std::size_t Pump(double scaledNow, double realNow);

    // Delays count from the clocks of the last Pump; the frame loop may also set them at the
    // start of a frame so that delays started during the frame count from its time.
    void SetClocks(double scaledNow, double realNow) noexcept;
    double ScaledNow() const noexcept { return _scaledNow; }
    double RealNow() const noexcept { return _realNow; }

    void SetPumpLimit(std::size_t limit) noexcept { _pumpLimit = limit > 0 ? limit : 1; }
    std::size_t PumpLimit() const noexcept { return _pumpLimit; }

    std::size_t QueuedCount() const noexcept { return _queue.size() - _head; }
    std::size_t TimerCount() const noexcept { return _realTimers.size() + _scaledTimers.size(); }
    // Task coroutines started and not yet finished (suspended ones, between pumps).
    std::size_t RunningTaskCount() const noexcept { return _runningFrames; }
    // Every task state alive in the process (frames and completion sources), for leak checks.
    static std::size_t LiveTaskStates() noexcept;

private:
    friend void Detail::AttachFrame(Detail::FrameLink*) noexcept;
    friend void Detail::DetachFrame(Detail::FrameLink*) noexcept;
    friend void Detail::PublishUnobserved(std::exception_ptr) noexcept;
    friend class Detail::TimerAwaiter;

    struct Timer {
        double due;
        std::uint64_t sequence;
        Detail::TimerAwaiter* awaiter;
    };

    AsyncLoop();
    void Teardown();
    void AddTimer(Detail::TimerAwaiter* awaiter);
    void CancelTimer(Detail::TimerAwaiter* awaiter) noexcept;
    void FireDueTimers();
    std::vector<Timer>& TimersOf(Detail::TimerClock clock) {
        return clock == Detail::TimerClock::Real ? _realTimers : _scaledTimers;
    }

    std::vector<std::function<void()>> _queue;
    std::size_t _head = 0;
    std::vector<Timer> _realTimers;  // min-heaps on (due, sequence)
    std::vector<Timer> _scaledTimers;
    std::uint64_t _nextSequence = 0;
    double _scaledNow = 0;
    double _realNow = 0;
    std::size_t _pumpLimit = DefaultPumpLimit;
    bool _pumping = false;
    Detail::FrameLink _frames;  // sentinel of the running coroutines
    std::size_t _runningFrames = 0;
    ErrorHandler _errorHandler;
};

// Waits in real (unscaled) time: keeps running while the game is paused. Delay(0) resumes at the
// next Pump. Negative or NaN durations count as 0.
Task<void> Delay(double seconds);
Task<void> DelayMs(int milliseconds);
// Waits in scaled game time: frozen while the engine time scale is 0.
Task<void> DelayScaled(double seconds);

namespace Detail {

template <class T>
Task<void> NotifyFirst(Task<T> task, CompletionSource<std::size_t> first, std::size_t index) {
    co_await task.Settled();
    first.TrySetResult(index);
}

template <class T>
void RequireValid(const Task<T>& task, const char* who) {
    if (!task.IsValid()) throw std::invalid_argument(std::string(who) + ": empty task");
}

template <class T>
void KeepFirstError(std::exception_ptr& first, const Task<T>& task) {
    if (!first && task.IsFaulted()) first = task.Error();
}

template <class T>
using ValueOrMonostate = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
ValueOrMonostate<T> ValueOf(const Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
        task.Result();
        return {};
    } else {
        return task.Result();
    }
}

}  // namespace Detail

// Completes with the index of the first of the tasks to complete, successfully or not; when
// several are already complete, the lowest index. The others keep running, and their own
// continuations still run when they end. Does not observe errors: read the winner's Result().
template <class... Ts>
Task<std::size_t> WhenAny(const Task<Ts>&... tasks) {
    static_assert(sizeof...(Ts) > 0, "WhenAny needs at least one task");
    (Detail::RequireValid(tasks, "WhenAny"), ...);
    CompletionSource<std::size_t> first;
    std::size_t index = 0;
    (Detail::NotifyFirst(tasks, first, index++), ...);
    return first.Task();
}

template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny: no tasks");
    for (const auto& task : tasks)
        Detail::RequireValid(task, "WhenAny");
    CompletionSource<std::size_t> first;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        Detail::NotifyFirst(tasks[i], first, i);
    return first.Task();
}

// Completes when every task has completed: with their results in order, or, once all have
// ended, with the error of the first (in argument order) that failed.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const auto& task : tasks)
        Detail::RequireValid(task, "WhenAll");
    for (const auto& task : tasks)
        co_await task.Settled();
    std::exception_ptr error;
    for (const auto& task : tasks)
        Detail::KeepFirstError(error, task);
    if (error) std::rethrow_exception(error);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const auto& task : tasks)
        results.push_back(task.Result());
    co_return results;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Variadic form: a tuple of the results, std::monostate for Task<void>.
template <class... Ts>
Task<std::tuple<Detail::ValueOrMonostate<Ts>...>> WhenAll(Task<Ts>... tasks) {
    (Detail::RequireValid(tasks, "WhenAll"), ...);
    ((co_await tasks.Settled()), ...);
    std::exception_ptr error;
    (Detail::KeepFirstError(error, tasks), ...);
    if (error) std::rethrow_exception(error);
    co_return std::tuple<Detail::ValueOrMonostate<Ts>...>(Detail::ValueOf(tasks)...);
}

}  // namespace Engine
