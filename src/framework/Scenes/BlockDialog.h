#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Halvorin {

namespace Internal {
template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Engine::Task<T>> : std::true_type {
    using Result = T;
};
}  // namespace Internal

// An overlay that takes every touch while an operation runs (the ads manager puts it over the
// game while a full-screen ad is up). Its template is an input-catching full-screen panel.
class BlockDialog : public Engine::Component {
public:
    static constexpr const char* kTemplate = "Halvorin/Prefabs/Auxiliary/BlockDialog";

    // A new dialog from the template. Throws, naming the template, when it cannot be made.
    static BlockDialog* Show();
    // Destroys the dialog's object (at the end of the frame, as every destroy).
    void Hide();

    // Shows a dialog, runs the operation (a function answering a task) and awaits it, hides the
    // dialog however the operation ended, and answers its result or passes its error on.
    template <class F>
    requires Internal::IsTask<std::invoke_result_t<F&>>::value static std::invoke_result_t<F&>
    Block(F operation) {
        using T = typename Internal::IsTask<std::invoke_result_t<F&>>::Result;
        Engine::Handle<BlockDialog> dialog = Show();
        std::exception_ptr error;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await operation();
            } catch (...) {
                error = std::current_exception();
            }
            if (dialog) dialog->Hide();
            if (error) std::rethrow_exception(error);
        } else {
            std::optional<T> result;
            try {
                result.emplace(co_await operation());
            } catch (...) {
                error = std::current_exception();
            }
            if (dialog) dialog->Hide();
            if (error) std::rethrow_exception(error);
            co_return std::move(*result);
        }
    }

    // The same around a plain function: its result is answered directly.
    template <class F>
    requires(!Internal::IsTask<std::invoke_result_t<F&>>::value) static std::invoke_result_t<
        F&> Block(F operation) {
        Engine::Handle<BlockDialog> dialog = Show();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                operation();
                if (dialog) dialog->Hide();
            } else {
                auto result = operation();
                if (dialog) dialog->Hide();
                return result;
            }
        } catch (...) {
            if (dialog) dialog->Hide();
            throw;
        }
    }
};

}  // namespace Halvorin
