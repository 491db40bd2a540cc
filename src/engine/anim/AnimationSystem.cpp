#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void AnimationSystem::Add(Client* client) {
    _clients.push_back(client);
}

void AnimationSystem::Remove(Client* client) {
    // Nulled rather than erased: a callback may disable an animator while the list is walked.
    for (auto& c : _clients) {
        if (c == client) {
            c = nullptr;
            _dirty = true;
        }
    }
}

void AnimationSystem::OnUpdate(const Time& time) {
    const std::size_t count = _clients.size();  // added during the walk: first advanced next frame
    for (std::size_t i = 0; i < count; ++i) {
        if (!_clients[i]) continue;
        try {
            _clients[i]->Advance(time.deltaTime, time.unscaledDeltaTime);
        } catch (const std::exception& e) {
            Log::Error(std::string("Uncaught error in an animation callback: ") + e.what());
        }
    }
    if (_dirty) {
        std::erase(_clients, nullptr);
        _dirty = false;
    }
}

}  // namespace Engine
