/*
 * Decodes command texts into messages and hands them to observers, through one process-wide
 * instance tied to a scene object. GetInstance makes the instance, and Connect gives it an object,
 * a Listener and a sender in the current world. A text then goes from the sender through the
 * Listener to OnMessageReceived and on to the observers. Those belong to the instance, so they
 * stay registered when the object is made again.
 */
#include "framework/CmdReceiver/AndroidGameCmdReceiver.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/CmdReceiver/Listener.h"
#include "framework/CmdReceiver/Message.h"

namespace Halvorin::Extension::CmdReceiver {

// Never destroyed: handlers may unregister from it while other statics are torn down at exit.
AndroidGameCmdReceiver* AndroidGameCmdReceiver::_instance = nullptr;

AndroidGameCmdReceiver& AndroidGameCmdReceiver::GetInstance(bool enableLog) {
    if (_instance == nullptr) _instance = new AndroidGameCmdReceiver(enableLog);
    // Covers both the first call and an object that has since been destroyed. If Connect throws
    // for want of a world, the instance remains and a later call tries again.
    if (!_instance->_object) _instance->Connect();
    return *_instance;
}

void AndroidGameCmdReceiver::Connect() {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        throw std::logic_error("The command receiver needs a running world for its object " +
                               std::string(kObjectName));
    }
    // The old sender first: it hands the command hook back before the new one takes it.
    _senderInfo.reset();
    Engine::GameObject* object = world->CreateObject(kObjectName);
    world->DontDestroyOnLoad(object);
    auto* listener = object->AddComponent<Listener>();
    listener->_onReceived = [this](const std::string& text) { OnMessageReceived(text); };
    _object = object;
    // Made last, so that the object and its Listener exist before a command can arrive.
    _senderInfo = std::make_unique<DesktopCmdSender>(kObjectName, kNotifyMethod, _enableLog);
}

void AndroidGameCmdReceiver::OnMessageReceived(const std::string& text) {
    if (_enableLog) Engine::Log::Info("Command received: " + Engine::QuoteText(text));
    Message message;
    try {
        message = Message::FromJson(text);
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        return;
    }
    try {
        DispatchEvent([&](const CmdReceiveObserver& observer) {
            // Calling an empty std::function would throw, so an observer without a callback is
            // passed over.
            if (observer.OnMessageReceived) observer.OnMessageReceived(message);
        });
    } catch (const std::exception& e) {
        Engine::Log::Error("The command " + Engine::QuoteText(message.Cmd) +
                           " failed: " + e.what());
    } catch (...) {
        Engine::Log::Error("The command " + Engine::QuoteText(message.Cmd) + " failed");
    }
}

}  // namespace Halvorin::Extension::CmdReceiver
