/*
 * Drives the timer, the chance roll and the firing that enemy skills share. OnEnable caches the
 * enemy, the run data and the animator and registers with ECSUpdate; from then on EUpdate counts
 * time, and a full cooldown leads through Roll and SkillAble to Skill and Animation. Roll is the
 * only fixed link in that chain, so a subclass can replace another step and keep the rest. Handles
 * are read through Get() at each use, because the object behind one may be gone.
 */
#include "game/battle/enemies/SkillBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
// Empty parts are kept, so there is at least one entry: "a||b" gives "a", "" and "b". The parts
// are views into text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}
}  // namespace

void SkillBase::Start() {
    StartTimer();
}

void SkillBase::StartTimer() {
    // With a cooldown of 4 the count starts at 4 for _activeNow, so the first counted tick rolls;
    // otherwise it starts between 0 and 4 and only the remainder is waited for.
    _timeCount = _activeNow ? _cooldown : Engine::Random::Range(0.0f, _cooldown);
}

void SkillBase::OnEnable() {
    _state = GetComponent<EnemiesBase>();
    _mgData = ManagerData::Instance();
    _animator = GetComponent<Engine::Animator>();
    if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
}

void SkillBase::OnDisable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
}

bool SkillBase::Playing() const {
    const ManagerData* data = _mgData.Get();
    return data && data->_gameState == GameState::Playing;
}

bool SkillBase::EnemyFree() const {
    const EnemiesBase* state = _state.Get();
    return state && !state->_moving && !state->_skilling;
}

float SkillBase::RunTimeScale() const {
    const ManagerData* data = _mgData.Get();
    return data ? data->_timeScale : 1.0f;
}

void SkillBase::EUpdate() {
    // Time spent held or outside Playing is not counted, so a hold postpones the roll.
    if (!EnemyFree() || !Playing()) return;
    _timeCount += world().time().deltaTime * RunTimeScale();
    if (_timeCount > _cooldown) Roll();
}

void SkillBase::Roll() {
    // Restarted before the draw, so a failed roll costs the wait as well. The draw is 0 to 99: a
    // _percent of 5 passes on 0 to 4.
    _timeCount = TimerAfterRoll();
    if (Engine::Random::Range(0, 100) < _percent) SkillAble();
}

void SkillBase::SkillAble() {
    EnemiesBase* state = _state.Get();
    if (!state) {
        // Only renews the handle; this firing is dropped.
        _state = GetComponent<EnemiesBase>();
        return;
    }
    if (state->_moving || !Playing()) return;
    Skill();
    Animation();
}

void SkillBase::StartAnimation() {
    Skill();
    Animation();
}

void SkillBase::Skill() {
    if (auto* effect = ManagerEffect::Instance()) effect->SetTimeScale(_timeScale);
}

void SkillBase::Animation() {
    if (!_animControllers.empty()) StartCoroutine(IEAnimation());
}

Engine::Routine SkillBase::IEAnimation() {
    // A copy: a skill may change its steps while a sequence of them runs.
    const std::vector<AnimController> steps = _animControllers;
    for (const AnimController& step : steps) {
        // A WaitASecond step or one without a name sets nothing and adds only its delay.
        if (step._parameterType != AnimParameter::WaitASecond && !step._animName.empty()) {
            if (step._parameterType == AnimParameter::SetBool) {
                SetAnimBool(step._animName, step._value);
            } else {
                SetAnimTrigger(step._animName);
            }
        }
        if (step._duration > 0) co_await Engine::WaitForSeconds{step._duration};
    }
}

template <class Fn>
void SkillBase::ForNames(const std::string& animName, Fn&& fn) {
    // '|' is looked for first, so "a|b&c" picks either "a" or "b&c", and the second reaches fn
    // unsplit.
    if (animName.find('|') != std::string::npos) {
        const auto parts = Split(animName, '|');
        fn(parts[static_cast<std::size_t>(Engine::Random::Range(0, int(parts.size())))]);
    } else if (animName.find('&') != std::string::npos) {
        for (std::string_view part : Split(animName, '&'))
            fn(part);
    } else {
        fn(std::string_view(animName));
    }
}

void SkillBase::SetAnimBool(const std::string& animName, bool value) {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    ForNames(animName, [&](std::string_view name) { animator->SetBool(name, value); });
}

void SkillBase::SetAnimTrigger(const std::string& animName) {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    ForNames(animName, [&](std::string_view name) { animator->SetTrigger(name); });
}

}  // namespace App
