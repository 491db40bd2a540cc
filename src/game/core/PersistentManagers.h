#pragma once

namespace Engine {
class GameObject;
}

namespace App {

// The object that carries the managers living for the whole run (ManagerData, ManagerEvents,
// ManagerEffect, ManagerAudio, the timed rewards, tracking and notifications), from the template
// "Prefabs/Managers".
class PersistentManagers {
public:
    static constexpr const char* kTemplate = "Prefabs/Managers";

    // Instantiates it, marks it to survive scene loads and makes ManagerData's run fields the
    // "run" part of the headless state dump. When the managers already exist (ManagerData is
    // there) nothing is created and the existing object is answered. Null, with the loader's
    // error, when the template cannot be loaded.
    static Engine::GameObject* Create();
};

}  // namespace App
