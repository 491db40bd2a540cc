#pragma once

#include <functional>

#include "framework/CmdReceiver/Message.h"

namespace Halvorin::Extension::CmdReceiver {

// Observer of the command channel; the callback is optional.
struct CmdReceiveObserver {
    std::function<void(const Message&)> OnMessageReceived;
};

}  // namespace Halvorin::Extension::CmdReceiver
