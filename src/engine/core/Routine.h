/*
 * Defines the coroutine type for timed sequences and the two things such a coroutine can wait for.
 * Each co_await records the kind of wait in the promise and suspends; whoever holds the handle
 * reads that and decides when to resume. Routine owns the coroutine frame until Release hands it
 * over.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

// Timed sequences bound to a component: a coroutine that waits in scaled game seconds or for the
// next frame.
//
//   Engine::Routine Blink() { for (;;) { Show(); co_await Engine::WaitForSeconds{0.5f}; ... } }
//   StartCoroutine(Blink());
struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};

using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame };
        Wait wait = Wait::None;
        float seconds = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Calling the coroutine function runs none of its body; that begins with the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame, so done() and error can still be read; the
        // handle's owner must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Stored, not rethrown, so the exception doesn't leave through resume().
        void unhandled_exception() { error = std::current_exception(); }
        // With await_transform declared, co_await in a Routine accepts just the types overloaded
        // here.
        std::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    // The caller becomes responsible for destroying the frame.
    Handle Release() { return std::exchange(_h, {}); }

private:
    Handle _h;
};

}  // namespace Engine
