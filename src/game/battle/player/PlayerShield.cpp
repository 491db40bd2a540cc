/*
 * Runs the shield from one timed sequence per activation. OnEnable clears the warning look and
 * starts the sequence, which sets the look halfway through and then hides the object.
 */
#include "game/battle/player/PlayerShield.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void PlayerShield::OnEnable() {
    if (!_animator) _animator = GetComponent<Engine::Animator>();
    SetTimeout(false);
    // A sequence left from an earlier activation must not hide this one early.
    _sequence.Kill();
    _sequence = Engine::Tween::Sequence(gameObject());
    // With the default 5 seconds, the warning starts at 2.5 and Hide runs at 5.
    _sequence.AppendInterval(_duration * 0.5f)
        .AppendCallback([this] { SetTimeout(true); })
        .AppendInterval(_duration * 0.5f)
        .AppendCallback([this] { Hide(); });
}

void PlayerShield::OnTriggerEnter(Engine::Collider& other) {
    ObjectPoolExtention::Recycle(&other.gameObject());
}

void PlayerShield::Hide() {
    gameObject().SetActive(false);
}

void PlayerShield::SetTimeout(bool on) {
    Engine::Animator* animator = _animator.Get();
    if (animator && animator->HasParameter("Timeout")) animator->SetBool("Timeout", on);
}

}  // namespace App
