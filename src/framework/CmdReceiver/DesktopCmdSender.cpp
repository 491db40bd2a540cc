/*
 * Passes command texts by name to a method of a scene object. The application's command hook and
 * the optional developer socket both end in Send. The constructor takes the hook and keeps the
 * previous handler, which the destructor puts back, so senders must be destroyed in the reverse
 * order of their making.
 */
#include "framework/CmdReceiver/DesktopCmdSender.h"

#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"

namespace Halvorin::Extension::CmdReceiver {

namespace {
DesktopCmdSender::Settings& ConfiguredSettings() {
    // Built on first use, so Configure works however early it is called.
    static DesktopCmdSender::Settings settings;
    return settings;
}
}  // namespace

void DesktopCmdSender::Configure(Settings settings) {
    ConfiguredSettings() = settings;
}

DesktopCmdSender::Settings DesktopCmdSender::CurrentSettings() {
    return ConfiguredSettings();
}

DesktopCmdSender::DesktopCmdSender(std::string objectName, std::string methodName, bool enableLog)
    : _objectName(std::move(objectName)),
      _methodName(std::move(methodName)),
      _enableLog(enableLog) {
    _previousHandler =
        Engine::Application::SetCommandHandler([this](const std::string& text) { Send(text); });
    if (ConfiguredSettings().socket) StartSocket();
}

DesktopCmdSender::~DesktopCmdSender() {
    Engine::Application::SetCommandHandler(std::move(_previousHandler));
    // The handle is empty if no socket was started or its object is already gone. Close comes
    // first because the socket's callback holds this sender, and polling must end whenever Destroy
    // takes effect.
    if (DevCommandSocket* socket = _socket.Get()) {
        socket->Close();
        socket->world().Destroy(&socket->gameObject());
    }
}

void DesktopCmdSender::Send(const std::string& text) const {
    if (!Engine::Messages::Send(_objectName, _methodName, text)) {
        Engine::Log::Error("No object \"" + _objectName + "\" takes \"" + _methodName +
                           "\"; the command is dropped: " + Engine::QuoteText(text));
    }
}

void DesktopCmdSender::StartSocket() {
    Engine::World* world = Engine::World::Current();
    // Without a world there is nothing to carry the socket, and the sender works through the hook
    // alone.
    if (!world) return;
    std::string error;
    const std::string folder = DevCommandSocket::RuntimeFolder(error);
    Engine::GameObject* object = world->CreateObject("DevCommandSocket");
    world->DontDestroyOnLoad(object);
    auto* socket = object->AddComponent<DevCommandSocket>();
    // An empty folder skips Open, so the error still holds the reason RuntimeFolder gave. On
    // failure the new object is removed and _socket stays null, while the hook goes on delivering
    // commands.
    if (folder.empty() || !socket->Open(folder, error)) {
        Engine::Log::Error("Developer commands: the command socket is not started: " + error);
        world->Destroy(object);
        return;
    }
    socket->SetOnCommand([this](const std::string& text) { Send(text); });
    _socket = socket;
    if (_enableLog) Engine::Log::Info("Developer commands: listening on " + socket->Path());
}

}  // namespace Halvorin::Extension::CmdReceiver
