#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/CmdReceiver/DesktopCmdSender.h"
#include "framework/CmdReceiver/ICmdReceiverListener.h"
#include "framework/Services/ObserverManager.h"

namespace Halvorin::Extension::CmdReceiver {

// The process-wide receiver of the device command channel. Its scene object (named like the
// class, kept across scene loads) carries the Listener that the sender calls with each
// command's text; each text is decoded and given to every observer.
class AndroidGameCmdReceiver final : public ObserverManager<CmdReceiveObserver>,
                                     public ICmdReceiverListener {
public:
    static constexpr const char* kObjectName = "AndroidGameCmdReceiver";
    static constexpr const char* kNotifyMethod = "Notify";

    // Created on the first call, whose enableLog is the one that counts. Needs a running world
    // for its object; when that object is gone with its world (tests make many), the next call
    // makes it afresh, with a new sender, in the current world.
    static AndroidGameCmdReceiver& GetInstance(bool enableLog);

    AndroidGameCmdReceiver(const AndroidGameCmdReceiver&) = delete;
    AndroidGameCmdReceiver& operator=(const AndroidGameCmdReceiver&) = delete;

    // The message handler: decodes and dispatches. Malformed text, and an error raised by a
    // handler, are written to the error log; the game goes on.
    void OnMessageReceived(const std::string& text);

    bool IsLogEnabled() const { return _enableLog; }
    const DesktopCmdSender* Sender() const { return _senderInfo.get(); }

private:
    explicit AndroidGameCmdReceiver(bool enableLog) : _enableLog(enableLog) {}

    void Connect();

    bool _enableLog;
    Engine::Handle<Engine::GameObject> _object;
    std::unique_ptr<DesktopCmdSender> _senderInfo;

    static AndroidGameCmdReceiver* _instance;
};

}  // namespace Halvorin::Extension::CmdReceiver
