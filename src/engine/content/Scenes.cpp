/*
 * Brings JSON scenes into a world, in one go or spread over several frames. The static Scenes
 * calls check that the file exists, then hand the name to the world's SceneSystem, which holds the
 * active name, the pending request and the async queue. Both routes end in Swap, which unloads the
 * old objects, builds the new ones dormant and then realizes them. A load asked for during a frame
 * or a swap waits for the end of the frame.
 */
#include "engine/content/Scenes.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/content/ObjectTree.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// Ten templates, for example, take three end-of-frame steps: 4, 4 and 2.
constexpr std::size_t kTemplatesPerFrame = 4;

std::string SceneFile(const std::string& name) {
    return "Scenes/" + name + ".json";
}

// Walks the scene file's own object tree and adds a path once, however often it is placed.
// Templates placed inside those templates are not followed here.
void CollectTemplates(const Detail::ObjectDesc& object, std::vector<std::string>& out) {
    if (!object.templatePath.empty() &&
        std::find(out.begin(), out.end(), object.templatePath) == out.end()) {
        out.push_back(object.templatePath);
    }
    for (const auto& child : object.children)
        CollectTemplates(child, out);
}

}  // namespace

// Scene state of one world: the active scene, a pending end-of-frame load, async loads.
class SceneSystem : public WorldSystem {
public:
    explicit SceneSystem(World& world) : _world(world) {}

    const std::string& active() const { return _active; }

    // `report` writes into `problems`, so the vector has to outlive it. A scene that cannot be
    // read returns before Swap, which leaves the current scene untouched.
    bool LoadNow(const std::string& name) {
        std::vector<std::string> problems;
        const Detail::ProblemList report(SceneFile(name), &problems);
        auto scene = Detail::ReadScene(name, report);
        if (!scene) {
            for (const auto& p : problems)
                Log::Error(p);
            return false;
        }
        Swap(*scene, report, problems);
        return true;
    }

    // During a frame (or while a swap is under way) the load waits for the end of the frame;
    // the last request wins.
    void LoadAtEndOfFrame(const std::string& name) {
        // The first request registers the callback; a later one just replaces the name. Asking for
        // "A" and then "B" in one frame loads B, once.
        const bool queued = _pending.has_value();
        _pending = name;
        if (queued) return;
        _world.AtEndOfFrame([this] {
            if (!_pending) return;
            // Taken and cleared before loading, because an Awake run by LoadNow may ask for
            // another scene. With _pending still set, that request would register no callback.
            const std::string next = *_pending;
            _pending.reset();
            LoadNow(next);
        });
    }

    bool swapping() const { return _swapping; }

    void Enqueue(std::shared_ptr<SceneLoad> load) {
        AsyncState state;
        state.load = std::move(load);
        _async.push_back(std::move(state));
    }

    // Takes one step of the front load per call: read the file, load a batch of templates, or
    // queue the swap. Later entries wait until Finish removes the front one.
    void OnEndOfFrame() override {
        if (_async.empty()) return;
        AsyncState& state = _async.front();
        SceneLoad& load = *state.load;
        if (!state.scene) {
            std::vector<std::string> problems;
            state.scene = Detail::ReadScene(load._name,
                                            Detail::ProblemList(SceneFile(load._name), &problems));
            if (!*state.scene) {
                for (const auto& p : problems)
                    Log::Error(p);
                Finish(false);
                return;
            }
            for (const auto& object : (*state.scene)->objects)
                CollectTemplates(object, state.templates);
        } else if (state.next < state.templates.size()) {
            const std::size_t end =
                std::min(state.templates.size(), state.next + kTemplatesPerFrame);
            for (; state.next < end; ++state.next)
                Resources::LoadTemplate(state.templates[state.next]);
        } else if (!state.swapQueued) {
            state.swapQueued = true;
            _world.AtEndOfFrame([this] {
                AsyncState& current = _async.front();
                std::vector<std::string> problems;
                const Detail::ProblemList report(SceneFile(current.load->_name), &problems);
                Swap(**current.scene, report, problems);
                Finish(true);
            });
            return;
        }
        // Steps: reading the file, each template, the swap.
        const float steps = static_cast<float>(state.templates.size() + 2);
        // With 10 templates there are 12 steps: 1/12 after reading, then 5/12, 9/12 and 11/12
        // after the batches. Finish sets the final 1.
        load._progress = static_cast<float>(state.next + 1) / steps;
    }

private:
    struct AsyncState {
        std::shared_ptr<SceneLoad> load;
        std::optional<std::optional<Detail::SceneDesc>> scene;  // outer: read yet?
        std::vector<std::string> templates;
        std::size_t next = 0;
        bool swapQueued = false;
    };

    void Swap(const Detail::SceneDesc& scene, const Detail::ProblemList& report,
              std::vector<std::string>& problems) {
        // From here on LoadScene queues instead of loading, so an Awake cannot start a second swap
        // inside this one.
        _swapping = true;
        _world.UnloadSceneObjects();
        std::vector<GameObject*> roots = Detail::BuildSceneObjects(_world, scene, report);
        for (const auto& p : problems)
            Log::Error(p);
        // What the scene's objects will spawn is read now, before anything wakes.
        Resources::LoadReferencedTemplates();
        // Set before the objects wake, so an Awake that asks for the active scene gets the new
        // name.
        _active = scene.name;
        Trace::Write("scene", scene.name);
        std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
        for (auto& h : handles) {
            // An earlier root's Awake may have destroyed a later one.
            if (GameObject* o = h.Get()) _world.Realize(o);
        }
        _swapping = false;
    }

    void Finish(bool succeeded) {
        // This copy keeps the load alive once its queue entry is popped, even if the caller
        // dropped its own pointer.
        std::shared_ptr<SceneLoad> load = _async.front().load;
        _async.pop_front();
        load->_done = true;
        load->_succeeded = succeeded;
        if (succeeded) {
            load->_progress = 1;
            if (load->_onLoaded) {
                try {
                    load->_onLoaded();
                } catch (const std::exception& e) {
                    Log::Error("Scene \"" + load->_name + "\" loaded callback failed: " + e.what());
                }
            }
        }
        // Set after a failure too, so that a task waiting on Completion() does not wait forever.
        load->_completion.TrySetResult();
    }

    World& _world;
    std::string _active;
    std::optional<std::string> _pending;
    bool _swapping = false;
    // Swap runs Awake code that may enqueue another load. push_back on a deque leaves references
    // to its elements valid, so the scene being swapped in stays in place.
    std::deque<AsyncState> _async;
};

namespace {
World& CurrentWorld() {
    World* world = World::Current();
    if (!world) throw std::logic_error("Scenes: there is no world");
    return *world;
}

// Looks for the file without parsing it, so a malformed scene passes here and fails in ReadScene.
bool CheckExists(std::string_view name) {
    if (Scenes::SceneExists(name)) return true;
    Log::Error("Scene \"" + std::string(name) + "\" not found (no " + SceneFile(std::string(name)) +
               " in " + Resources::Root() + ")");
    return false;
}
}  // namespace

bool Scenes::SceneExists(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return false;
    return Resources::FindFile("Scenes/" + std::string(name), {".json"}).has_value();
}

std::vector<std::string> Scenes::SceneNames() {
    namespace fs = std::filesystem;
    std::set<std::string> names;
    std::error_code ec;
    // The error_code overloads make a missing folder end the loop at once, giving an empty list
    // instead of an exception.
    for (auto it = fs::directory_iterator(fs::path(Resources::Root()) / "Scenes", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            names.insert(it->path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

bool Scenes::LoadScene(std::string_view name) {
    World& world = CurrentWorld();
    if (!CheckExists(name)) return false;
    auto& system = world.System<SceneSystem>();
    // True here means queued, not loaded: a file that turns out malformed is logged at the end of
    // the frame.
    if (world.InFrame() || system.swapping()) {
        system.LoadAtEndOfFrame(std::string(name));
        return true;
    }
    return system.LoadNow(std::string(name));
}

std::shared_ptr<SceneLoad> Scenes::LoadSceneAsync(std::string_view name,
                                                  std::function<void()> onLoaded) {
    World& world = CurrentWorld();
    if (!CheckExists(name)) return nullptr;
    auto load = std::make_shared<SceneLoad>();
    load->_name = std::string(name);
    load->_onLoaded = std::move(onLoaded);
    world.System<SceneSystem>().Enqueue(load);
    return load;
}

std::vector<GameObject*> Scenes::BuildDormant(std::string_view name, World& world) {
    auto scene = Detail::ReadScene(name, Detail::ProblemList());
    if (!scene) return {};
    return Detail::BuildSceneObjects(world, *scene, Detail::ProblemList());
}

std::string Scenes::ActiveSceneName() {
    World* world = World::Current();
    if (!world) return {};
    auto* system = world->FindSystem<SceneSystem>();
    return system ? system->active() : std::string();
}

}  // namespace Engine
