/*
 * Runs the opacity fades that cover and uncover the screen. The static calls go to one shared
 * layer, and both directions end in Animate, which ties a tween to the returned task. The running
 * fade is kept in _tween, and a new one stops it first.
 */
#include "framework/Scenes/TransitionLayer.h"

#include <string>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Halvorin {

TransitionLayer& TransitionLayer::GetInstance() {
    if (TransitionLayer* shared = _sharedInstance.Get()) return *shared;
    Engine::GameObject* object = Engine::Instantiate(kTemplate);
    if (object == nullptr) {
        throw std::runtime_error(std::string("Cannot make the transition layer: the template \"") +
                                 kTemplate + "\" cannot be loaded");
    }
    auto* layer = object->GetComponent<TransitionLayer>();
    if (layer == nullptr) {
        // The object already exists in the world, so without this each failed call would leave
        // another copy behind.
        object->world().Destroy(object);
        throw std::runtime_error(std::string("Cannot make the transition layer: the template \"") +
                                 kTemplate + "\" has no TransitionLayer on its root");
    }
    object->world().DontDestroyOnLoad(object);
    _sharedInstance = layer;
    return *layer;
}

Engine::Task<void> TransitionLayer::FadeIn(float duration) {
    return GetInstance().Cover(duration);
}

Engine::Task<void> TransitionLayer::FadeOut(float duration) {
    return GetInstance().Uncover(duration);
}

void TransitionLayer::Awake() {
    if (Engine::Image* image = _image.Get()) {
        image->SetAlpha(0);
        image->gameObject().SetActive(false);
    }
}

void TransitionLayer::OnDestroy() {
    Stop();
}

void TransitionLayer::Stop() {
    _tween.Kill();
    _tween = {};
}

Engine::Task<void> TransitionLayer::Cover(float duration) {
    Stop();
    // Awake and a finished Uncover leave the picture inactive, so it has to be switched on before
    // it can show.
    if (Engine::Image* image = _image.Get()) image->gameObject().SetActive(true);
    return Animate(1, duration, false);
}

Engine::Task<void> TransitionLayer::Uncover(float duration) {
    Stop();
    return Animate(0, duration, true);
}

Engine::Task<void> TransitionLayer::Animate(float to, float duration, bool hideAtEnd) {
    Engine::Image* picture = _image.Get();
    if (picture == nullptr) {
        return Engine::FromException(std::make_exception_ptr(std::runtime_error(
            "The transition layer on \"" + gameObject().name() + "\" has no _image to fade")));
    }
    Engine::CompletionSource<> done;
    const Engine::Handle<Engine::Image> image = picture;
    // The getter supplies the current opacity, so a cover stopped at 0.4 is uncovered from 0.4,
    // not from 1. Through the handle, a picture destroyed in mid-fade reads as 0 and is not
    // written to.
    _tween = Engine::Tween::Fade(
        picture->gameObject(), [image] { return image ? image->alpha() : 0.0f; },
        [image](float alpha) {
            if (image) image->SetAlpha(alpha);
        },
        to, duration);
    _tween.OnEnd([done, image, hideAtEnd](Engine::TweenEnd how) mutable {
        if (how != Engine::TweenEnd::Completed) {
            done.TrySetException(std::make_exception_ptr(FadeStopped()));
            return;
        }
        // Hidden before the task completes, so that whoever awaits it resumes with the picture
        // already inactive.
        if (hideAtEnd && image) image->gameObject().SetActive(false);
        done.TrySetResult();
    });
    return done.Task();
}

}  // namespace Halvorin
