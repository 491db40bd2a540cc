#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace App {

// A spawner's minions, one entry per slot: skills of the same enemy (a boss sending its minions
// to dive or fire) walk them. An entry reads as none once its child is destroyed or while the
// slot has never been filled.
class IChilds {
public:
    virtual ~IChilds() = default;
    virtual const std::vector<Engine::Handle<Engine::GameObject>>& GetChilds() const = 0;
};

}  // namespace App
