#pragma once

#include <string>

#include "framework/CmdReceiver/CmdHandler.h"

namespace Halvorin::Extension::CmdReceiver {

// Handlers per command name, fed by the command channel.
class IGameCmdReceiver {
public:
    virtual ~IGameCmdReceiver() = default;

    virtual void Dispose() = 0;
    // The same handler may be added twice and is then called twice.
    virtual void AddHandler(const std::string& cmd, CmdHandler handler) = 0;
    // Removes the first registration equal to the handler, if any.
    virtual void RemoveHandler(const std::string& cmd, const CmdHandler& handler) = 0;
};

}  // namespace Halvorin::Extension::CmdReceiver
