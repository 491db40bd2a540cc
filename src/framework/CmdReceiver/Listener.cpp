/*
 * Turns the engine's by-name message call into a call of the _onReceived callback; text that
 * arrives while no callback is set is dropped.
 */
#include "framework/CmdReceiver/Listener.h"

namespace Halvorin::Extension::CmdReceiver {

void Listener::Notify(const std::string& message) {
    if (message.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return;
    if (_onReceived) _onReceived(message);
}

bool Listener::ReceiveMessage(std::string_view method, const std::string& text) {
    if (method != "Notify") return false;
    Notify(text);
    return true;
}

}  // namespace Halvorin::Extension::CmdReceiver
