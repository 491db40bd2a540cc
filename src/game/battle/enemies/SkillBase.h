#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/enemies/AnimController.h"
#include "game/battle/level/IUpdate.h"

namespace Engine {
class Animator;
}

namespace App {

class EnemiesBase;
class ManagerData;

// The base of every enemy and boss skill: a roll every `_cooldown` seconds (ticked by ECSUpdate,
// stretched by slow motion) that fires the skill with a chance of `_percent` in 100, while the
// enemy is free (neither `_moving` nor `_skilling`) and the game is Playing. Firing runs Skill()
// (here: a pulse of the engine time scale), then the animation steps of `_animControllers`.
//
// To build a skill: derive, override Skill() (call SkillBase::Skill() for the time-scale pulse),
// and declare the fields with f.Base<SkillBase>(). Skills that decide differently when to fire
// override EUpdate() and call Roll() themselves; those that hold the enemy while their animation
// plays derive from SkillBaseRetention instead.
class SkillBase : public Engine::Component, public IUpdate {
public:
    float _cooldown = 0;
    float _timeScale = 1;
    int _percent = 5;
    bool _activeNow = false;
    std::vector<AnimController> _animControllers;
    float _timeCount = 0;
    Engine::Handle<EnemiesBase> _state;
    Engine::Handle<ManagerData> _mgData;
    Engine::Handle<Engine::Animator> _animator;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void EUpdate() override;

    // Checks the holds and the game state, then Skill() and Animation().
    virtual void SkillAble();
    // Skill() and Animation() without checks (for delayed starts).
    void StartAnimation();
    virtual void Animation();
    virtual Engine::Routine IEAnimation();
    virtual void SetAnimBool(const std::string& animName, bool value);
    virtual void SetAnimTrigger(const std::string& animName);
    virtual void Skill();

    static void Fields(Engine::FieldTable<SkillBase>& f) {
        f.Field("_cooldown", &SkillBase::_cooldown)
            .Field("_timeScale", &SkillBase::_timeScale)
            .Field("_percent", &SkillBase::_percent)
            .Field("_activeNow", &SkillBase::_activeNow)
            .Field("_animControllers", &SkillBase::_animControllers);
    }

protected:
    // The start step: the first roll comes at once with `_activeNow`, else after a random part
    // of the cooldown, so that a row of enemies does not act in step.
    void StartTimer();
    // True while the run's state is Playing.
    bool Playing() const;
    // The enemy is there and neither moving nor skilling.
    bool EnemyFree() const;
    // Restarts the timer at TimerAfterRoll() and fires SkillAble() with a chance of `_percent`
    // in 100.
    void Roll();
    // Where the timer restarts after a roll: 0, a full cooldown to the next one.
    virtual float TimerAfterRoll() const { return 0; }
    // Slow motion factor of the run (1 without ManagerData).
    float RunTimeScale() const;

private:
    // Calls fn for the one name, a random one of "a|b", or every one of "a&b".
    template <class Fn>
    static void ForNames(const std::string& animName, Fn&& fn);
};

}  // namespace App
