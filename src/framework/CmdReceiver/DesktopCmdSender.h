#pragma once

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/CmdReceiver/DevCommandSocket.h"

namespace Halvorin::Extension::CmdReceiver {

// The desktop build's stand-in for the device plug-in that sends text commands: it delivers each
// command through the engine's message delivery to the method of the named scene object, as the
// plug-in does. Its sources:
//   - the headless runner's timed commands (the --commands file), through the command hook of
//     Engine::Application, always;
//   - the local developer socket (DevCommandSocket), only when Configure turned it on (window
//     mode started with --dev-commands).
// Commands never come from the network.
class DesktopCmdSender {
public:
    struct Settings {
        bool socket = false;
    };
    // Applies to senders made afterwards; the receiver makes its sender on first use.
    static void Configure(Settings settings);
    static Settings CurrentSettings();

    DesktopCmdSender(std::string objectName, std::string methodName, bool enableLog);
    // Gives the command hook back and closes the socket.
    ~DesktopCmdSender();
    DesktopCmdSender(const DesktopCmdSender&) = delete;
    DesktopCmdSender& operator=(const DesktopCmdSender&) = delete;

    // Delivers one command's text; logs an error when no object of that name takes it.
    void Send(const std::string& text) const;

    // The socket in use, or null (not configured, or it refused to start).
    DevCommandSocket* Socket() const { return _socket.Get(); }

private:
    void StartSocket();

    std::string _objectName;
    std::string _methodName;
    bool _enableLog;
    Engine::Application::CommandHandler _previousHandler;
    Engine::Handle<DevCommandSocket> _socket;
};

}  // namespace Halvorin::Extension::CmdReceiver
