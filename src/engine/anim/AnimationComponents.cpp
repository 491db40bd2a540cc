#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/ComponentRegistry.h"

namespace Engine {

void Animator::Fields(FieldTable<Animator>& f) {
    f.Property<std::string>(
         "controller",
         [](const Animator& a) { return a._controller ? a._controller->source : std::string(); },
         [](Animator& a, std::string path) {
             a.SetController(path.empty() ? nullptr : AnimatorController::Load(path));
         })
        .Field("speed", &Animator::_speed)
        .Field("applyRootMotion", &Animator::_applyRootMotion)
        .Field("unscaledTime", &Animator::_unscaledTime);
}

void SkeletonPlayer::Fields(FieldTable<SkeletonPlayer>& f) {
    f.Property<std::string>(
         "data", [](const SkeletonPlayer& p) { return p._data ? p._data->source : std::string(); },
         [](SkeletonPlayer& p, std::string path) {
             p.SetData(path.empty() ? nullptr : SkeletonData::Load(path));
         })
        .Field("animation", &SkeletonPlayer::_animationName)
        .Field("loop", &SkeletonPlayer::_loop)
        .Field("skin", &SkeletonPlayer::_skinName)
        .Field("timeScale", &SkeletonPlayer::_timeScale);
}

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<SkeletonPlayer>("SkeletonPlayer");
}

}  // namespace Engine
