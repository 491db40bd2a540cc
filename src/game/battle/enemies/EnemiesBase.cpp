/*
 * Takes an enemy from its first hit to its rewards. GotHit lowers the health or destroys the
 * object, and the rewards hang on OnDestroy, so any destruction while Playing pays out, not just
 * one by damage. The reward steps are virtual, so a derived enemy can replace one and keep the
 * rest.
 */
#include "game/battle/enemies/EnemiesBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/items/ManagerRandomItems.h"
#include "game/battle/player/Player.h"
#include "game/progress/ManagerData.h"

namespace App {

void EnemiesBase::Start() {
    _animator = GetComponent<Engine::Animator>();
    // Keeps the starting health before hits lower it; it is not an authored field.
    _maxHealt = _health;
    if (auto* animator = _animator.Get()) animator->SetApplyRootMotion(true);
}

void EnemiesBase::GotHit(int damageTaken) {
    // With 10 health, a hit of 10 leaves 0 and the enemy lives on; the next hit of 1 destroys it,
    // since 0 < 1.
    if (_health < static_cast<float>(damageTaken)) {
        world().Destroy(&gameObject());
        return;
    }
    if (auto* animator = _animator.Get()) animator->SetTrigger("Hit");
    _health -= static_cast<float>(damageTaken);
}

void EnemiesBase::MoveTo(Engine::Vec3 endPosition, float moveDuration) {
    if (_moving) return;
    Engine::Tween::LocalMove(gameObject(), endPosition, moveDuration);
}

void EnemiesBase::OnDestroy() {
    // Comes before the state check, so the pulse happens even when no rewards are given. The
    // default of 1 also ends a slow-motion pulse still running.
    if (auto* effect = ManagerEffect::Instance()) effect->SetTimeScale(_timeScale);
    auto* data = ManagerData::Instance();
    if (!data || data->_gameState != GameState::Playing) return;
    RandomItems();
    ShowDieEffect();
    PlayDestroyAudio();
    AddScore();
}

void EnemiesBase::PlayDestroyAudio() {
    auto* audio = ManagerAudio::Instance();
    if (!audio) return;
    // The pick is used directly as an index, so it relies on Range leaving out its upper bound: 0
    // to 2 for three clips.
    const int pick = Engine::Random::Range(0, static_cast<int>(audio->_explotion.size()));
    audio->PlayAudio(audio->_explotion[static_cast<std::size_t>(pick)], false);
}

void EnemiesBase::RandomItems() {
    if (auto* items = ManagerRandomItems::Instance()) items->RandomItem(transform().position());
}

void EnemiesBase::AddScore() {
    if (auto* data = ManagerData::Instance()) data->_earnScore += _score;
}

void EnemiesBase::ShowDieEffect() {
    // Without its own effect an enemy shows the kill effect of the ship that is flown.
    const Engine::TemplateRef* effect = &_ef_destroy;
    if (!effect->IsSet()) {
        const Player* player = Player::Instance();
        effect = player ? player->GetKillEffect() : nullptr;
    }
    // Reached with null when there is no player or the player offers no kill effect; the enemy
    // then vanishes without one.
    if (!effect || !effect->IsSet()) return;
    const Engine::Vec3 at = transform().position();
    ObjectPoolExtention::Spawn(*effect, nullptr, at.xy());
}

}  // namespace App
