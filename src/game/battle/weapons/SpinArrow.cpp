/*
 * Records a world position and rotation after a delay, then writes both back whenever a trigger or
 * collision contact ends. Contacts that end before the recording change nothing.
 */
#include "game/battle/weapons/SpinArrow.h"

#include "engine/core/GameObject.h"

namespace App {

void SpinArrow::Start() {
    Invoke("Record", kRecordDelay, [this] { Record(); });
}

void SpinArrow::Record() {
    _position = transform().position();
    _rotation = transform().rotation();
    _recorded = true;
}

void SpinArrow::Restore() {
    if (!_recorded) return;
    transform().SetPosition(_position);
    transform().SetRotation(_rotation);
}

void SpinArrow::OnTriggerExit(Engine::Collider& /*other*/) {
    Restore();
}

void SpinArrow::OnCollisionExit(Engine::Collider& /*other*/) {
    Restore();
}

}  // namespace App
