#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/CmdReceiver/IGameCmdReceiver.h"
#include "framework/CmdReceiver/Message.h"
#include "framework/Services/ObserverHandle.h"

namespace Halvorin::Extension::CmdReceiver {

// Calls the handlers of each command that arrives on the process-wide receiver with the
// command's data. Any number of these can share the receiver; each gets every command.
class DefaultGameCmdReceiver final : public IGameCmdReceiver {
public:
    explicit DefaultGameCmdReceiver(bool enableLog);
    // Disposes: the receiver's observer captures this object and must not outlive it.
    ~DefaultGameCmdReceiver() override;
    DefaultGameCmdReceiver(const DefaultGameCmdReceiver&) = delete;
    DefaultGameCmdReceiver& operator=(const DefaultGameCmdReceiver&) = delete;

    void AddHandler(const std::string& cmd, CmdHandler handler) override;
    void RemoveHandler(const std::string& cmd, const CmdHandler& handler) override;
    void RemoveAll();
    // Forgets every handler and unregisters from the receiver.
    void Dispose() override;

private:
    void Dispatch(const Message& message);

    std::unordered_map<std::string, std::vector<CmdHandler>> _handlers;
    ObserverHandle _observerHandle;
};

}  // namespace Halvorin::Extension::CmdReceiver
