/*
 * Runs coroutine tasks on one shared loop that advances only when Pump is called. Finishing a task
 * or reaching a timer's due time does not resume the waiting coroutine directly: it posts the
 * resumption to a queue, which Pump works through in order after firing due timers. Timers sit in
 * two heaps, one for real and one for scaled time, and use the clock readings last given to the
 * loop. Errors that no one reads are reported when the task's state is released. Reset drops
 * queued work, timers and suspended frames, and must not be called from inside a continuation.
 */
#include "engine/core/Async.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr std::size_t QueueReserve = 256;
constexpr std::size_t TimerReserve = 64;

std::size_t& LiveStates() {
    static std::size_t count = 0;
    return count;
}

// Min-heap order for std::push_heap and friends: the earliest due (then the oldest) on top.
bool LaterTimer(double dueA, std::uint64_t seqA, double dueB, std::uint64_t seqB) {
    // The standard heap functions put the greatest element on top, so the test is reversed. Due
    // 2.0 against 1.5 gives true and 1.5 surfaces; with equal due times, sequence 7 against 3
    // gives true and 3 surfaces.
    return dueA != dueB ? dueA > dueB : seqA > seqB;
}

void DefaultErrorHandler(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unobserved async error: ") + e.what());
    } catch (...) {
        Log::Error("Unobserved async error: unknown exception");
    }
}

}  // namespace

namespace Detail {

TaskStateBase::TaskStateBase() noexcept {
    ++LiveStates();
}

TaskStateBase::~TaskStateBase() {
    --LiveStates();
}

void TaskStateBase::Release() noexcept {
    --_refs;
    if (_refs == 0) {
        // Copied out first because DestroySelf ends the state that holds the error; the report
        // goes out only once the state is gone.
        std::exception_ptr unobserved = (_error && !_observed) ? _error : nullptr;
        DestroySelf();
        if (unobserved) PublishUnobserved(std::move(unobserved));
    } else if (_refs == 1 && IsOrphanFrame()) {
        // Only the orphaned coroutine's own reference is left: it will never run again.
        DestroySelf();
    }
}

void TaskStateBase::CheckDone() {
    if (!_done) throw std::logic_error("Task: result read before the task completed");
    // Marked before the rethrow, so an error handed to a reader here is not reported a second time
    // by Release.
    _observed = true;
    if (_error) std::rethrow_exception(_error);
}

void TaskStateBase::Link(AwaiterLink* awaiter) noexcept {
    awaiter->_prev = _tail;
    awaiter->_next = nullptr;
    if (_tail) {
        _tail->_next = awaiter;
    } else {
        _head = awaiter;
    }
    _tail = awaiter;
    awaiter->_linked = true;
}

// The awaiter must be linked in this list. One with no neighbours is taken for the sole entry, so
// unlinking a stray one would empty the list and strand the real waiters.
void TaskStateBase::Unlink(AwaiterLink* awaiter) noexcept {
    if (awaiter->_prev) {
        awaiter->_prev->_next = awaiter->_next;
    } else {
        _head = awaiter->_next;
    }
    if (awaiter->_next) {
        awaiter->_next->_prev = awaiter->_prev;
    } else {
        _tail = awaiter->_prev;
    }
    awaiter->_prev = awaiter->_next = nullptr;
    awaiter->_linked = false;
}

// Waiters are posted in the order they were linked. The list is detached up front, and each next
// pointer is read before the awaiter's links are cleared.
void TaskStateBase::Finish() noexcept {
    _done = true;
    AwaiterLink* awaiter = std::exchange(_head, nullptr);
    _tail = nullptr;
    while (awaiter) {
        AwaiterLink* next = awaiter->_next;
        awaiter->_prev = awaiter->_next = nullptr;
        awaiter->_linked = false;
        PostResume(awaiter->_handle, awaiter->_frame);
        awaiter = next;
    }
}

void PostResume(std::coroutine_handle<> handle, const FrameLink* frame) {
    // An orphaned frame is about to be destroyed or will never run again, so queuing its handle
    // would resume a dead coroutine.
    if (frame && frame->_orphaned) return;
    AsyncLoop::Current().Post([handle] { handle.resume(); });
}

void PublishUnobserved(std::exception_ptr error) noexcept {
    AsyncLoop& loop = AsyncLoop::Current();
    try {
        if (loop._errorHandler) {
            loop._errorHandler(error);
        } else {
            DefaultErrorHandler(error);
        }
    } catch (...) {
        Log::Error("Unobserved async error: the error handler threw");
    }
}

void AttachFrame(FrameLink* frame) noexcept {
    AsyncLoop& loop = AsyncLoop::Current();
    frame->InsertBefore(&loop._frames);
    ++loop._runningFrames;
}

void DetachFrame(FrameLink* frame) noexcept {
    frame->Unlink();
    // Teardown has already set the count to zero for the frames it orphaned; subtracting them
    // again would spoil it.
    if (!frame->_orphaned) --AsyncLoop::Current()._runningFrames;
}

TimerAwaiter::~TimerAwaiter() {
    // The heap holds a raw pointer to this awaiter, so one destroyed while still waiting has to be
    // taken out before FireDueTimers can reach it.
    if (_scheduled) AsyncLoop::Current().CancelTimer(this);
}

void TimerAwaiter::Schedule() {
    AsyncLoop::Current().AddTimer(this);
}

}  // namespace Detail

AsyncLoop::AsyncLoop() {
    _queue.reserve(QueueReserve);
    _realTimers.reserve(TimerReserve);
    _scaledTimers.reserve(TimerReserve);
}

AsyncLoop& AsyncLoop::Current() {
    // Deliberately never destroyed: tasks held by static objects may be released after main().
    static AsyncLoop* loop = new AsyncLoop();
    return *loop;
}

void AsyncLoop::Reset() {
    Current().Teardown();
}

void AsyncLoop::SetUnobservedErrorHandler(ErrorHandler handler) {
    Current()._errorHandler = std::move(handler);
}

std::size_t AsyncLoop::LiveTaskStates() noexcept {
    return LiveStates();
}

void AsyncLoop::Post(std::function<void()> work) {
    _queue.push_back(std::move(work));
}

void AsyncLoop::SetClocks(double scaledNow, double realNow) noexcept {
    _scaledNow = scaledNow;
    _realNow = realNow;
}

// Fires due timers, then runs queued work up to the pump limit and returns how many items ran.
// With a limit of 3 and 5 items queued, 3 run and 2 stay at the front for the next call.
std::size_t AsyncLoop::Pump(double scaledNow, double realNow) {
    if (_pumping) throw std::logic_error("AsyncLoop::Pump: called from inside a continuation");
    _pumping = true;
    SetClocks(scaledNow, realNow);
    std::size_t ran = 0;
    try {
        FireDueTimers();
        // The size is read again each round, so work posted by a continuation runs in this same
        // pump. The limit ends a chain that keeps posting itself.
        while (_head < _queue.size() && ran < _pumpLimit) {
            // Moved out before the call, since the work may post more and make the vector
            // reallocate beneath it.
            std::function<void()> work = std::move(_queue[_head]);
            ++_head;
            ++ran;
            try {
                work();
            } catch (...) {
                Detail::PublishUnobserved(std::current_exception());
            }
        }
    } catch (...) {
        _pumping = false;
        throw;
    }
    if (_head == _queue.size()) {
        _queue.clear();
    } else {
        _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(_head));
        Log::Warning("AsyncLoop: " + std::to_string(_queue.size()) +
                     " continuations left for the next frame after running " + std::to_string(ran) +
                     " in one pump");
    }
    _head = 0;
    _pumping = false;
    return ran;
}

void AsyncLoop::AddTimer(Detail::TimerAwaiter* awaiter) {
    // Counts from the last clock reading given to the loop, not from a live clock: a 0.5 second
    // wait begun at reading 10.0 is due at 10.5. Pump fires timers before it runs work, so even a
    // zero wait begun in a continuation lasts until the next pump.
    const double now = awaiter->_clock == Detail::TimerClock::Real ? _realNow : _scaledNow;
    const double seconds = std::isnan(awaiter->_seconds) ? 0.0 : std::max(0.0, awaiter->_seconds);
    auto& heap = TimersOf(awaiter->_clock);
    heap.push_back({now + seconds, _nextSequence++, awaiter});
    std::push_heap(heap.begin(), heap.end(), [](const Timer& a, const Timer& b) {
        return LaterTimer(a.due, a.sequence, b.due, b.sequence);
    });
    awaiter->_scheduled = true;
}

void AsyncLoop::CancelTimer(Detail::TimerAwaiter* awaiter) noexcept {
    auto& heap = TimersOf(awaiter->_clock);
    auto it = std::find_if(heap.begin(), heap.end(),
                           [awaiter](const Timer& t) { return t.awaiter == awaiter; });
    if (it != heap.end()) {
        heap.erase(it);
        // Erasing from the middle breaks the heap order, so the heap is rebuilt.
        std::make_heap(heap.begin(), heap.end(), [](const Timer& a, const Timer& b) {
            return LaterTimer(a.due, a.sequence, b.due, b.sequence);
        });
    }
    awaiter->_scheduled = false;
}

void AsyncLoop::FireDueTimers() {
    auto later = [](const Timer& a, const Timer& b) {
        return LaterTimer(a.due, a.sequence, b.due, b.sequence);
    };
    for (;;) {
        const bool realDue = !_realTimers.empty() && _realTimers.front().due <= _realNow;
        const bool scaledDue = !_scaledTimers.empty() && _scaledTimers.front().due <= _scaledNow;
        if (!realDue && !scaledDue) return;
        bool takeReal = realDue;
        if (realDue && scaledDue) {
            // Across the two clocks, the one that has been due for longer goes first.
            const Timer& r = _realTimers.front();
            const Timer& s = _scaledTimers.front();
            const double realLate = _realNow - r.due;
            const double scaledLate = _scaledNow - s.due;
            // The two clocks' readings can't be compared directly, so lateness decides: real 10.0
            // with due 9.5 is 0.5 late and goes before scaled 4.0 with due 3.75, 0.25 late. Equal
            // lateness falls back to the sequence number both heaps share.
            takeReal = realLate != scaledLate ? realLate > scaledLate : r.sequence < s.sequence;
        }
        auto& heap = takeReal ? _realTimers : _scaledTimers;
        std::pop_heap(heap.begin(), heap.end(), later);
        Detail::TimerAwaiter* awaiter = heap.back().awaiter;
        heap.pop_back();
        awaiter->_scheduled = false;
        Detail::PostResume(awaiter->_handle, awaiter->_frame);
    }
}

void AsyncLoop::Teardown() {
    if (_pumping) throw std::logic_error("AsyncLoop::Reset: called from inside a continuation");
    // Destroying work and frames runs arbitrary destructors, which may post or start more;
    // repeat until nothing is left.
    for (;;) {
        bool found = false;
        if (!_queue.empty()) {
            // Whatever the dropped work posts from its destructors lands in the fresh queue.
            found = true;
            std::vector<std::function<void()>> dropped;
            dropped.swap(_queue);
            _head = 0;
            _queue.reserve(QueueReserve);
        }
        for (auto* heap : {&_realTimers, &_scaledTimers}) {
            if (heap->empty()) continue;
            found = true;
            // Cleared so that the awaiters' destructors, run later with their frames, don't look
            // for timers that are gone.
            for (const Timer& timer : *heap)
                timer.awaiter->_scheduled = false;
            heap->clear();
        }
        if (_frames.IsLinked()) {
            found = true;
            // Orphan every frame before destroying any, so that no destructor can queue a
            // resumption of a frame about to go.
            Detail::FrameLink batch;
            // Moves the whole list onto a local sentinel and leaves _frames empty, so frames
            // started by destructors gather there for the next round.
            batch._next = _frames._next;
            batch._prev = _frames._prev;
            batch._next->_prev = &batch;
            batch._prev->_next = &batch;
            _frames._next = _frames._prev = &_frames;
            _runningFrames = 0;
            for (auto* f = batch._next; f != &batch; f = f->_next)
                f->_orphaned = true;
            // Starts from the front each time, because destroying one frame may release and unlink
            // others in the batch.
            while (batch.IsLinked()) {
                Detail::FrameLink* frame = batch._next;
                frame->Unlink();
                // A count of 1 is the coroutine's own reference. A state still held elsewhere is
                // left alone, and Release destroys it when the last outside holder lets go.
                if (frame->_state->RefCount() == 1) frame->_state->DestroySelf();
            }
        }
        if (!found) break;
    }
    _nextSequence = 0;
    _scaledNow = 0;
    _realNow = 0;
    _pumpLimit = DefaultPumpLimit;
    // Cleared last, so errors reported during teardown still reach the installed handler. It has
    // to be installed again after a reset.
    _errorHandler = nullptr;
}

Task<void> CompletedTask() {
    CompletionSource<void> source;
    source.SetResult();
    return source.Task();
}

Task<void> Delay(double seconds) {
    co_await Detail::TimerAwaiter(seconds, Detail::TimerClock::Real);
}

Task<void> DelayMs(int milliseconds) {
    // Dividing by 1000.0 keeps the fraction: 250 becomes 0.25, where integer division would give
    // 0.
    return Delay(milliseconds / 1000.0);
}

Task<void> DelayScaled(double seconds) {
    co_await Detail::TimerAwaiter(seconds, Detail::TimerClock::Scaled);
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (const auto& task : tasks)
        Detail::RequireValid(task, "WhenAll");
    // Waits for every task, failed or not, before errors are looked at, so one failure does not
    // end the wait while others still run.
    for (const auto& task : tasks)
        co_await task.Settled();
    std::exception_ptr error;
    for (const auto& task : tasks)
        Detail::KeepFirstError(error, task);
    if (error) std::rethrow_exception(error);
}

}  // namespace Engine
