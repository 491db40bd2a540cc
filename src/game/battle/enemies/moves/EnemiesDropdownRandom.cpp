/*
 * Replaces the scripted path with one drawn at random when the dive starts, while the marker, the
 * return and the phase flags are inherited. The whole path is drawn up front into one tween
 * sequence that ends in MoveDownDone.
 */
#include "game/battle/enemies/moves/EnemiesDropdownRandom.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemyMoves.h"

namespace App {

void EnemiesDropdownRandom::MoveDown() {
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    Engine::GameObject& self = gameObject();
    Engine::Vec3 at = transform().position();
    Engine::Vec2 prev{0, 0};
    Engine::Sequence dive = Engine::Tween::Sequence(self);
    // The upper bound of an integer range is left out, hence the + 1: a _countMove of 3 gives 1, 2
    // or 3 steps.
    const int steps = Engine::Random::Range(1, _countMove + 1);
    for (int i = 0; i < steps; ++i) {
        const float rx = Engine::Random::Range(1.0f, std::fabs(_distanceMove.x));
        const float side = Engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        const float ry = Engine::Random::Range(1.0f, std::fabs(_distanceMove.y));
        // The position builds up from step to step, so the limit holds for the whole path.
        at.x = Engine::Clamp(at.x + side * rx, -EnemyMoves::kLimitX, EnemyMoves::kLimitX);
        at.y -= ry;
        const Engine::Vec2 point{at.x, at.y};
        dive.Append(Engine::Tween::Move(self, {at.x, at.y, 0}, (prev - point).Length() / _speed)
                        .SetEase(Engine::Ease::Linear));
        prev = point;
        if (at.y < _cornorBottom.y) break;
    }
    dive.AppendCallback([this] { MoveDownDone(); });
}

}  // namespace App
