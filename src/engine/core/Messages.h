#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A component that takes text messages addressed to its object by name, the way a platform
// plug-in outside the program calls into the game. Answers whether it handled the method.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual bool ReceiveMessage(std::string_view method, const std::string& text) = 0;
};

// Message delivery to scene objects by name, on the main thread.
class Messages {
public:
    // Offers the message to every active and enabled MessageReceiver on the first active object
    // of that name in the current world. False when there is no such object or none of its
    // receivers handles the method; the caller decides whether that is worth a log line.
    static bool Send(std::string_view objectName, std::string_view method, const std::string& text);
};

}  // namespace Engine
