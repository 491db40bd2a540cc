#include "game/battle/weapons/Laser.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

namespace App {

namespace {
// Until it opens the beam is a warning line that hurts nothing: a collider of no width would
// still touch a ship right under it.
void SetHarmful(Engine::GameObject& beam, bool harmful) {
    if (auto* collider = beam.GetComponent<Engine::Collider>()) collider->SetEnabled(harmful);
}
}  // namespace

void Laser::OnEnable() {
    // A beam fired again from the pool starts afresh: what the last firing left scheduled
    // would otherwise close this one early.
    CancelInvoke();
    Engine::Tween::KillTweensOf(gameObject());
    transform().SetLocalScale({0, _scale.y, 1});
    SetHarmful(gameObject(), false);
    if (_delayDuration > 0) {
        Invoke("ActiveLaser", _delayDuration, [this] { ActiveLaser(); });
    } else {
        ActiveLaser();
    }
}

void Laser::ActiveLaser() {
    SetHarmful(gameObject(), true);
    Engine::Tween::ScaleX(gameObject(), _scale.x, kOpenTime);
    Invoke("Done", _duration, [this] { Done(); });
}

void Laser::Done() {
    Engine::Tween::ScaleX(gameObject(), 0, kOpenTime).OnComplete([this] {
        gameObject().SetActive(false);
    });
}

void Laser::DestroyThis() {
    gameObject().SetActive(false);
}

}  // namespace App
