#include "framework/CmdReceiver/AndroidGameCmdReceiver.h"

#include <exception>

#include "engine/Log.h"

namespace Halvorin::Extension::CmdReceiver {

// Never destroyed: handlers may unregister from it while other statics are torn down at exit.
AndroidGameCmdReceiver* AndroidGameCmdReceiver::_instance = nullptr;

AndroidGameCmdReceiver& AndroidGameCmdReceiver::GetInstance(bool enableLog) {
    if (_instance == nullptr) _instance = new AndroidGameCmdReceiver(enableLog);
    return *_instance;
}

void AndroidGameCmdReceiver::Notify(const std::string& text) {
    if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return;
    OnMessageReceived(text);
}

void AndroidGameCmdReceiver::OnMessageReceived(const std::string& text) {
    if (_enableLog) Engine::Log::Info("Command received: " + text);
    Message message;
    try {
        message = Message::FromJson(text);
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        return;
    }
    try {
        DispatchEvent([&](const CmdReceiveObserver& observer) {
            if (observer.OnMessageReceived) observer.OnMessageReceived(message);
        });
    } catch (const std::exception& e) {
        Engine::Log::Error("The command \"" + message.Cmd + "\" failed: " + e.what());
    } catch (...) {
        Engine::Log::Error("The command \"" + message.Cmd + "\" failed");
    }
}

}  // namespace Halvorin::Extension::CmdReceiver
