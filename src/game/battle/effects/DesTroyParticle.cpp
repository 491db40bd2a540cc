#include "game/battle/effects/DesTroyParticle.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void DesTroyParticle::OnEnable() {
    const auto* particles = GetComponent<Engine::ParticleSystem>();
    if (!particles) return;
    // A recycling left over from an earlier use (the effect was given back early and reused)
    // would cut this use short.
    CancelInvoke("Recycle");
    Invoke("Recycle", particles->duration(), [this] { Recycle(); });
}

void DesTroyParticle::Recycle() {
    ObjectPoolExtention::Recycle(&gameObject());
}

}  // namespace App
