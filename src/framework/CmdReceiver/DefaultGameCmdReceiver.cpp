/*
 * Sorts incoming commands by name and calls the handlers added for that name, in the order they
 * were added. The constructor registers one observer on the shared receiver, which leads each
 * message to Dispatch. A command without handlers is ignored.
 */
#include "framework/CmdReceiver/DefaultGameCmdReceiver.h"

#include <algorithm>
#include <utility>

#include "framework/CmdReceiver/AndroidGameCmdReceiver.h"

namespace Halvorin::Extension::CmdReceiver {

DefaultGameCmdReceiver::DefaultGameCmdReceiver(bool enableLog) {
    _observerHandle.AddObserver<CmdReceiveObserver>(
        AndroidGameCmdReceiver::GetInstance(enableLog),
        CmdReceiveObserver{[this](const Message& message) { Dispatch(message); }});
}

DefaultGameCmdReceiver::~DefaultGameCmdReceiver() {
    Dispose();
}

void DefaultGameCmdReceiver::AddHandler(const std::string& cmd, CmdHandler handler) {
    _handlers[cmd].push_back(std::move(handler));
}

void DefaultGameCmdReceiver::RemoveHandler(const std::string& cmd, const CmdHandler& handler) {
    const auto list = _handlers.find(cmd);
    if (list == _handlers.end()) return;
    // Only the first equal handler goes: one added twice is called twice per command, and after
    // one removal still once. A list left empty stays in the map and calls nothing.
    const auto found = std::find(list->second.begin(), list->second.end(), handler);
    if (found != list->second.end()) list->second.erase(found);
}

void DefaultGameCmdReceiver::RemoveAll() {
    _handlers.clear();
}

void DefaultGameCmdReceiver::Dispose() {
    RemoveAll();
    _observerHandle.Dispose();
}

void DefaultGameCmdReceiver::Dispatch(const Message& message) {
    const auto list = _handlers.find(message.Cmd);
    if (list == _handlers.end()) return;
    // A copy, so that a handler may add or remove handlers; changes count from the next command.
    const std::vector<CmdHandler> handlers = list->second;
    // Handlers removed during this loop, even by RemoveAll, are still called for this command.
    for (const CmdHandler& handler : handlers)
        handler(message.Data);
}

}  // namespace Halvorin::Extension::CmdReceiver
