#include "game/battle/bosses/skills/DropDownAndRotate.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/IChilds.h"

namespace App {

namespace {
struct Held {
    std::vector<Engine::Handle<Engine::GameObject>> oldParents;
    std::vector<Engine::Handle<Engine::GameObject>> childs;
    std::vector<Engine::Vec3> oldPositions;
};

// Sends every minion that is still there back under its old parent (the root when that is gone)
// and to its old place, free again.
void Release(const Held& held) {
    for (std::size_t i = 0; i < held.childs.size(); ++i) {
        Engine::GameObject* child = held.childs[i].Get();
        if (!child) continue;
        child->SetParent(held.oldParents[i].Get());
        if (auto* enemy = child->GetComponent<EnemiesBase>()) {
            enemy->_moving = false;
            enemy->MoveTo(held.oldPositions[i], DropDownAndRotate::kGatherTime);
        }
    }
}
}  // namespace

void DropDownAndRotate::Start() {
    StartTimer();
    if (Engine::GameObject* n = nest.Get()) {
        n->SetParent(nullptr);
        n->transform().SetPosition(from);
    }
}

void DropDownAndRotate::Skill() {
    SkillBaseRetention::Skill();
    Gather();
    Engine::GameObject* n = nest.Get();
    if (!n) return;
    // The release is bound to the nest, not to the boss, and works on its own copy of the
    // gathered minions: a boss killed mid-sweep, or a sweep begun before the last one ended, does
    // not leave minions held in the nest.
    const Held held{childOldParent, childsList, childsOldPosition};
    Engine::Sequence sweep = Engine::Tween::Sequence(*n);
    sweep.AppendInterval(kHoldTime)
        .Append(Engine::Tween::Move(*n, to, moveDuration))
        .Append(Engine::Tween::Move(*n, from, moveDuration))
        .AppendCallback([held] { Release(held); });
}

void DropDownAndRotate::Gather() {
    childOldParent.clear();
    childsList.clear();
    childsOldPosition.clear();
    const IChilds* spawner = GetComponent<IChilds>();
    Engine::GameObject* n = nest.Get();
    if (!spawner || !n) return;
    const auto& childs = spawner->GetChilds();
    const std::size_t count = std::min(childs.size(), childsPosition.size());
    for (std::size_t i = 0; i < count; ++i) {
        Engine::GameObject* child = childs[i].Get();
        auto* enemy = child ? child->GetComponent<EnemiesBase>() : nullptr;
        if (!enemy || enemy->_moving || enemy->_skilling) continue;
        childsOldPosition.push_back(child->transform().localPosition());
        childOldParent.emplace_back(child->parent());
        childsList.emplace_back(child);
        child->SetParent(n);
        enemy->MoveTo(childsPosition[i], kGatherTime);
        enemy->_moving = true;
    }
}

}  // namespace App
