#pragma once

#include <vector>

#include "engine/core/World.h"

namespace Engine {

// Advances animators and named-animation players once a frame, after every Update, the delayed
// calls and the async continuations (so a trigger set anywhere in the frame is seen the same
// frame) and before LateUpdate. Only enabled components on active objects are listed.
class AnimationSystem : public WorldSystem {
public:
    class Client {
    public:
        virtual ~Client() = default;
        virtual void Advance(float scaledDt, float unscaledDt) = 0;
    };

    explicit AnimationSystem(World& /*world*/) {}

    void Add(Client* client);
    void Remove(Client* client);
    void OnUpdate(const Time& time) override;

private:
    std::vector<Client*> _clients;
    bool _dirty = false;
};

}  // namespace Engine
