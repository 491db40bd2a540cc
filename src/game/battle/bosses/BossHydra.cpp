/*
 * Drives a chain of parts that all run this same class. The head builds the body at start and
 * steers by bouncing; each part then places the next one in every physics step. On destruction a
 * part passes its direction and raised speed to the one behind, which waits, then steers itself.
 */
#include "game/battle/bosses/BossHydra.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "game/battle/bosses/BossBase.h"
#include "game/battle/bosses/BossPhases.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/enemies/moves/EnemyMoves.h"

namespace App {

void BossHydra::Start() {
    EnemiesBase::Start();
    gameObject().SetParent(nullptr);
    CreateBody();
    _direction = {Engine::Random::Range(0.1f, 0.99f), -1, 0};
    _leftBottom = EnemyMoves::BottomCorner();
    _rightTop = EnemyMoves::TopCorner();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
    // Body parts stop here with _maxHealth at 0, so Percent reads 100 for them and no low-health
    // sign shows until they become head.
    if (!_isHead) return;
    BossBase::CreateHealthBar(this);
    _maxHealth = _health;
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->PlayAudio(audio->_bossAlarm, false);
}

void BossHydra::CreateBody() {
    _isHead = !_bodyBossHydra.empty();
    BossHydra* before = this;
    for (std::size_t i = 0; i < _bodyBossHydra.size(); ++i) {
        Engine::GameObject* part = _bodyBossHydra[i].Instantiate(nullptr, kBodyStart);
        // A template that fails is skipped and the chain closes over the gap.
        if (!part) continue;
        // A part that is no hydra part cannot pull another: the chain ends with it.
        if (before) before->_nextPartRigidbody2D = part->GetComponent<Engine::Rigidbody2D>();
        before = part->GetComponent<BossHydra>();
        std::vector<Engine::Drawable*> looks;
        part->GetComponents(looks);
        for (Engine::Drawable* look : looks)
            look->SetSortingOrder(kFirstBodyOrder - static_cast<int>(i));
    }
}

void BossHydra::FixedUpdate() {
    if (!_moving && !_skilling) {
        const Engine::Vec3 next = GetNextPosition();
        if (Engine::Rigidbody2D* body = _rigidbody2D.Get()) body->MovePosition(next.xy());
        transform().SetUp((-_direction).xy());
    }
    // Outside the check above, so the body also follows while the head is moved by something else.
    PullNextPart();
    Engine::GameObject* lowHp = _particleLowHp.Get();
    if (lowHp && !lowHp->activeSelf() && BossPhases::Percent(_health, _maxHealth) < kLowHealth)
        lowHp->SetActive(true);
}

void BossHydra::PullNextPart() {
    Engine::Rigidbody2D* next = _nextPartRigidbody2D.Get();
    if (!next) return;
    const Engine::Vec3 at = transform().position();
    const Engine::Vec3 toNext = (next->transform().position() - at).Normalized();
    // With this part at (0, 0), the next at (0, 3) and a y scale of 1.5, the next is put at (0,
    // 1.5).
    const Engine::Vec3 place = at + toNext * transform().lossyScale().y;
    next->MovePosition(place.xy());
    next->transform().SetUp((place - at).xy());
}

Engine::Vec3 BossHydra::GetNextPosition() {
    return EnemyMoves::Bounce(transform().position(), _direction,
                              world().time().fixedDeltaTime * _speed, _leftBottom, _rightTop);
}

void BossHydra::Update() {
    if (!_isWarning || BossPhases::Percent(_health, _maxHealth) >= kWarnHealth) return;
    ManagerEffect* effect = ManagerEffect::Instance();
    if (effect && effect->isWarning) effect->ShowWarning();
}

void BossHydra::GotHit(int damageTaken) {
    if (_isHead) EnemiesBase::GotHit(damageTaken);
}

void BossHydra::OnDestroy() {
    // Raised before it is handed on, so it compounds: 1, then 1.2, then 1.44.
    _speed *= kSpeedUp;
    if (Engine::Rigidbody2D* next = _nextPartRigidbody2D.Get()) {
        Engine::GameObject& part = next->gameObject();
        // A part already on its way out is not promoted.
        if (!part.IsDestroyRequested()) {
            if (auto* hydra = part.GetComponent<BossHydra>()) {
                hydra->ChangeBodyToHead();
                hydra->_direction = _direction;
                hydra->_speed = _speed;
            } else {
                world().Destroy(&part);
            }
        }
    }
    EnemiesBase::OnDestroy();
}

void BossHydra::ChangeBodyToHead() {
    _isHead = true;
    WaitForTransform();
}

void BossHydra::WaitForTransform() {
    // Body parts ignore hits through GotHit, so the new head measures its phases from the health
    // it has now.
    _maxHealth = _health;
    BossBase::CreateHealthBar(this);
    Invoke("HyraContinue", kTransformTime, [this] { HyraContinue(); });
    if (auto* animator = GetComponent<Engine::Animator>()) {
        animator->SetEnabled(true);
        animator->SetTrigger("Transform");
    }
}

void BossHydra::HyraContinue() {
    // FixedUpdate steers only with both flags clear.
    _moving = false;
    _skilling = false;
}

}  // namespace App
