#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/Scenes/BlockDialog.h"

namespace Halvorin {

// A full-screen curtain that covers the screen, lets an operation run and uncovers it again.
// One shared instance, made from its template on first use, lives for the rest of the process.
//
// One fade runs at a time: starting one stops the one running. The task of a stopped fade (by a
// newer fade, or by the layer's destruction) fails with FadeStopped, so that whoever awaits it
// does not go on as if the screen were covered or uncovered.
class TransitionLayer : public Engine::Component {
public:
    static constexpr const char* kTemplate = "Halvorin/Prefabs/Auxiliary/TransitionLayer";

    class FadeStopped : public std::runtime_error {
    public:
        FadeStopped() : std::runtime_error("The fade was stopped before it ended") {}
    };

    static inline Engine::Handle<TransitionLayer> _sharedInstance;
    Engine::Handle<Engine::Image> _image;  // the full-screen picture whose opacity is animated
    Engine::Tween _tween;                  // the running fade, if any

    static void Fields(Engine::FieldTable<TransitionLayer>& f) {
        f.Field("_image", &TransitionLayer::_image);
    }

    // The shared instance, made (and kept across scene loads) when there is none. Throws, naming
    // the template, when it cannot be made.
    static TransitionLayer& GetInstance();

    // Cover / uncover with the shared instance; durations in seconds of game time.
    static Engine::Task<void> FadeIn(float duration);
    static Engine::Task<void> FadeOut(float duration);

    // Covers, runs and awaits the operation (a function answering a task), uncovers whether or
    // not it failed, then answers its result or passes its error on.
    template <class F>
    requires Internal::IsTask<std::invoke_result_t<F&>>::value static std::invoke_result_t<F&> Fade(
        float duration, F operation) {
        using T = typename Internal::IsTask<std::invoke_result_t<F&>>::Result;
        co_await FadeIn(duration);
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await operation();
                result.emplace(true);
            } else {
                result.emplace(co_await operation());
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            // The operation's error is what the caller needs to hear about, even if the
            // uncovering is cut short.
            try {
                co_await FadeOut(duration);
            } catch (const FadeStopped&) {
            }
            std::rethrow_exception(error);
        }
        co_await FadeOut(duration);
        if constexpr (!std::is_void_v<T>) co_return std::move(*result);
    }

    // On this instance: stop the running fade, show the picture and raise its opacity to 1.
    Engine::Task<void> Cover(float duration);
    // On this instance: stop the running fade, lower the opacity to 0, then hide the picture.
    Engine::Task<void> Uncover(float duration);

    void Awake() override;
    void OnDestroy() override;

private:
    void Stop();
    Engine::Task<void> Animate(float to, float duration, bool hideAtEnd);
};

}  // namespace Halvorin
