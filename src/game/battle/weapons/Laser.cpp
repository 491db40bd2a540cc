#include "game/battle/weapons/Laser.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace App {

void Laser::OnEnable() {
    // A beam fired again from the pool starts afresh: what the last firing left scheduled
    // would otherwise close this one early.
    CancelInvoke();
    Engine::Tween::KillTweensOf(gameObject());
    transform().SetLocalScale({0, _scale.y, 1});
    if (_delayDuration > 0) {
        Invoke("ActiveLaser", _delayDuration, [this] { ActiveLaser(); });
    } else {
        ActiveLaser();
    }
}

void Laser::ActiveLaser() {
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
