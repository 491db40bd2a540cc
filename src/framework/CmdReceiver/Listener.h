#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"

namespace Halvorin::Extension::CmdReceiver {

// The scene component through which the command channel's sender reaches the game: the sender
// addresses its object by name and calls "Notify" with the command text.
class Listener : public Engine::Component, public Engine::MessageReceiver {
public:
    std::function<void(const std::string&)> _onReceived;

    // Passes the text to _onReceived. Empty and all-blank text carries no command and is dropped
    // without a log line.
    void Notify(const std::string& message);

    bool ReceiveMessage(std::string_view method, const std::string& text) override;
};

}  // namespace Halvorin::Extension::CmdReceiver
