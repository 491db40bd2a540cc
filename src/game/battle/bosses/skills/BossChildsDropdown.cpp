#include "game/battle/bosses/skills/BossChildsDropdown.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/IChilds.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"

namespace App {

void BossChildsDropdown::Skill() {
    _iChilds = GetComponent<IChilds>();
    if (_iChilds) StartCoroutine(SendChilds());
}

Engine::Routine BossChildsDropdown::SendChilds() {
    // By index: the spawner may refill its slots meanwhile.
    for (std::size_t i = 0;; ++i) {
        const IChilds* spawner = _iChilds.Get();
        if (!spawner || i >= spawner->GetChilds().size()) break;
        co_await Engine::WaitForSeconds{_deltaTime};
        spawner = _iChilds.Get();
        if (!spawner || i >= spawner->GetChilds().size()) break;
        Engine::GameObject* child = spawner->GetChilds()[i].Get();
        auto* dive = child ? child->GetComponent<EnemiesDropdown>() : nullptr;
        // A second dive on top of a running one would move its slot marker mid-dive.
        if (dive && !dive->_moveDown && !dive->_moveBack) dive->Skill();
    }
}

}  // namespace App
