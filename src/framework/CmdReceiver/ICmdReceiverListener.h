#pragma once

#include "framework/CmdReceiver/CmdReceiveObserver.h"
#include "framework/Services/IObserverManager.h"

namespace Halvorin::Extension::CmdReceiver {

// The command channel, as an observer registry of decoded commands.
class ICmdReceiverListener : public virtual IObserverManager<CmdReceiveObserver> {};

}  // namespace Halvorin::Extension::CmdReceiver
