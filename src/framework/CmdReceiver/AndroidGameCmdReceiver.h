#pragma once

#include <string>

#include "framework/CmdReceiver/ICmdReceiverListener.h"
#include "framework/ObserverManager.h"

namespace Halvorin::Extension::CmdReceiver {

// The process-wide receiver of the device command channel. Text commands arrive through
// Notify (on the desktop the headless command file calls it, as the device plug-in would);
// each is decoded and given to every observer.
class AndroidGameCmdReceiver final : public ObserverManager<CmdReceiveObserver>,
                                     public ICmdReceiverListener {
public:
    // Created on the first call, whose enableLog is the one that counts.
    static AndroidGameCmdReceiver& GetInstance(bool enableLog);

    AndroidGameCmdReceiver(const AndroidGameCmdReceiver&) = delete;
    AndroidGameCmdReceiver& operator=(const AndroidGameCmdReceiver&) = delete;

    // Delivery from the channel: null, empty and all-blank text is ignored.
    void Notify(const std::string& text);

    // The message handler: decodes and dispatches. Malformed text, and an error raised by a
    // handler, are written to the error log; the game goes on.
    void OnMessageReceived(const std::string& text);

    bool IsLogEnabled() const { return _enableLog; }

private:
    explicit AndroidGameCmdReceiver(bool enableLog) : _enableLog(enableLog) {}

    bool _enableLog;

    static AndroidGameCmdReceiver* _instance;
};

}  // namespace Halvorin::Extension::CmdReceiver
