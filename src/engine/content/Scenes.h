#pragma once

// Scenes: JSON files of objects, Scenes/<Name>.json under the resources root:
//   {"name": "Home", "objects": [ <object or template instance>, ... ]}
// with objects as in Template.h. Child paths in a scene start with the name of one of its root
// objects ("LevelManager/Wave1").
//
// Loading a scene replaces every object not marked persistent (World::DontDestroyOnLoad): the
// old objects are destroyed at once, the scene's objects are built with every field set and
// reference bound, a trace line {"kind": "scene", "name": <scene>} is written, and then the new
// objects wake (Awake, OnEnable), so everything they do comes after that line.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"

namespace Engine {

class GameObject;
class World;

// The progress of one asynchronous scene load.
class SceneLoad {
public:
    const std::string& sceneName() const { return _name; }
    float progress() const { return _progress; }  // 0..1; 1 once the scene is in place
    bool isDone() const { return _done; }
    bool succeeded() const { return _succeeded; }  // false when the file could not be loaded
    // Completes (on the main loop) when the load is done.
    Task<> Completion() const { return _completion.Task(); }

private:
    friend class SceneSystem;
    friend class Scenes;
    std::string _name;
    float _progress = 0;
    bool _done = false;
    bool _succeeded = false;
    std::function<void()> _onLoaded;
    CompletionSource<> _completion;
};

class Scenes {
public:
    static bool SceneExists(std::string_view name);
    // Every scene under the resources root, by name.
    static std::vector<std::string> SceneNames();

    // Loads a scene into the current world. Outside a frame it happens at once; during a frame
    // at the end of that frame (a later request in the same frame wins). False, with a logged
    // error and nothing changed, when the scene does not exist; a malformed file is logged too
    // and also leaves the current scene in place.
    static bool LoadScene(std::string_view name);

    // Prepares the scene over the next frames (reads the file, then the templates it places,
    // a few per frame) and swaps it in at the end of the last one; `onLoaded` runs right after.
    // Loads requested while one is under way run after it, in order. Null (logged) when the
    // scene does not exist.
    static std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name,
                                                     std::function<void()> onLoaded = {});

    // The scene's root objects built into `world` with every field set and reference bound, but
    // never woken (no Awake, OnEnable or Start): for checks that read authored values, usually
    // in a scratch world of their own. Empty when the scene is missing or malformed (the
    // problems are CheckContent's to report).
    static std::vector<GameObject*> BuildDormant(std::string_view name, World& world);

    // The last scene loaded into the current world ("" before any).
    static std::string ActiveSceneName();
};

}  // namespace Engine
