/*
 * Describes the animator and skeleton player to the component registry: the names of their data
 * fields and how each is read and written. Asset references go through a getter and setter pair,
 * so assigning one loads the asset and hands it to the component's own setter, while plain values
 * are bound to members directly.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/ComponentRegistry.h"

namespace Engine {

void Animator::Fields(FieldTable<Animator>& f) {
    // A text resource: a missing one is reported by the field, naming the member.
    f.Property<TextRef>(
         "controller",
         [](const Animator& a) {
             return TextRef(a._controller ? a._controller->source : std::string());
         },
         [](Animator& a, TextRef ref) {
             // Going through SetController resets parameters, state and bindings; an unset
             // reference leaves the animator without a controller.
             a.SetController(ref.IsSet() ? AnimatorController::Load(ref.path()) : nullptr);
         })
        .Field("speed", &Animator::_speed)
        .Field("applyRootMotion", &Animator::_applyRootMotion)
        .Field("unscaledTime", &Animator::_unscaledTime);
}

void SkeletonPlayer::Fields(FieldTable<SkeletonPlayer>& f) {
    f.Property<TextRef>(
         "data",
         [](const SkeletonPlayer& p) { return TextRef(p._data ? p._data->source : std::string()); },
         [](SkeletonPlayer& p, TextRef ref) {
             p.SetData(ref.IsSet() ? SkeletonData::Load(ref.path()) : nullptr);
         })
        .Field("animation", &SkeletonPlayer::_animationName)
        .Field("loop", &SkeletonPlayer::_loop)
        .Field("skin", &SkeletonPlayer::_skinName)
        .Field("timeScale", &SkeletonPlayer::_timeScale);
}

// The strings are the type names under which the registry knows these components.
void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<SkeletonPlayer>("SkeletonPlayer");
}

}  // namespace Engine
