#pragma once

namespace App {

// The battle screen, its revive offer and their parts, as content names them.
void RegisterBattleScreenComponents();

}  // namespace App
