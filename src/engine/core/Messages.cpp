/*
 * Delivers a text message to a named object in two passes: one gathers weak handles to its
 * receivers, the other calls them. With no current world or no such object, nothing is called and
 * the answer is false.
 */
#include "engine/core/Messages.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

bool Messages::Send(std::string_view objectName, std::string_view method, const std::string& text) {
    World* world = World::Current();
    GameObject* target = world ? world->Find(objectName) : nullptr;
    if (!target) return false;
    // Collected first: a receiver may add or destroy components while it handles the message.
    std::vector<Handle<Component>> receivers;
    target->ForEachActiveComponent([&](Component& c) {
        if (dynamic_cast<MessageReceiver*>(&c)) receivers.emplace_back(&c);
    });
    bool handled = false;
    for (const Handle<Component>& receiver : receivers) {
        Component* c = receiver.Get();
        // Checked again because an earlier receiver may have destroyed or disabled this one.
        if (c && c->IsActiveAndEnabled()) {
            // The call stands left of ||, so later receivers still get the message after one has
            // handled it.
            handled = dynamic_cast<MessageReceiver*>(c)->ReceiveMessage(method, text) || handled;
        }
    }
    return handled;
}

}  // namespace Engine
