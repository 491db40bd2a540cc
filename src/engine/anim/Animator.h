#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"

namespace Engine {

class Animator;
template <class T>
class FieldTable;

enum class AnimParamType : uint8_t { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Op : uint8_t { If, IfNot, Greater, Less };
    int parameter = 0;
    Op op = Op::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised state time (1 = the clip played once)
    bool toSelf = false;  // any-state transitions only: may restart the state it is already in
};

// A hook attached to a state in the controller data: game code registers a type name and a
// factory; each animator gets its own instances.
struct AnimatorStateInfo {
    std::string_view name;
    int index = 0;
    float length = 0;  // the state's clip length in seconds (0 without a clip)
};

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}

    // The factory reads the behaviour's authored fields; it reports a problem by returning null
    // and setting `error`.
    using Factory = std::function<std::unique_ptr<StateBehaviour>(const nlohmann::json& fields,
                                                                  std::string& error)>;
    static void Register(std::string type, Factory factory);
    static bool IsRegistered(std::string_view type);
    static std::unique_ptr<StateBehaviour> Create(std::string_view type,
                                                  const nlohmann::json& fields, std::string& error);
};

struct AnimatorState {
    struct Behaviour {
        std::string type;
        std::shared_ptr<const nlohmann::json> fields;
    };
    std::string name;
    int clip = -1;  // index into clips, -1 for a state without motion
    float speed = 1;
    std::vector<Behaviour> behaviours;
};

// A state machine authored as data; shared, read-only, by every animator that uses it.
//
// JSON:
// {"parameters": [{"name": "Hit", "type": "trigger"}, {"name": "move", "type": "bool"},
//                 {"name": "speed", "type": "float", "default": 1}],
//  "clips": {"Idle": {clip}, "Hit": {clip}},          (see AnimationClip)
//  "states": [{"name": "Idle", "clip": "Idle"},
//             {"name": "Hit", "clip": "Hit", "speed": 1.5,
//              "behaviours": [{"type": "SomeHook", "field": 1}]}],
//  "default": "Idle",                                 (the first state when absent)
//  "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{"param": "Hit"}]},
//                  {"from": "Hit", "to": "Idle", "exitTime": 1},
//                  {"from": "*", "to": "Idle", "conditions": [{"param": "move", "value": false}]},
//                  {"from": "Idle", "to": "Run", "conditions": [{"param": "speed", "greater":
//                  0.5}]}]}
// A condition on a trigger or a bool with no "value" asks for true. Transitions are tried in the
// order written, any-state ones ("from": "*") first; at most one fires per frame, and it consumes
// the triggers its conditions name.
class AnimatorController {
public:
    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    // Derived from transitions by the readers: indices of the any-state transitions, and of
    // each state's own, in authored order.
    std::vector<int> anyStateTransitions;
    std::vector<std::vector<int>> transitionsFrom;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;

    // Problems are logged naming the source and the member; what could be read is kept.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                              std::string_view source);
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text,
                                                              std::string_view source);
    static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& path);
    // By resource path ("Animations/Enemy"), parsed once and shared while the resource text
    // stays cached. Missing: an error naming the path, and an empty controller.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
};

// Plays an AnimatorController on its object. Advanced by AnimationSystem in scaled time (or
// unscaled, for UI that runs while the game is paused) times `speed`; a disabled animator, or one
// on an inactive object, stands still.
class Animator : public Component, public AnimationSystem::Client {
public:
    // Authored fields: "controller" (resource path), "speed", "applyRootMotion", "unscaledTime".
    static void Fields(FieldTable<Animator>& f);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return _controller.get(); }

    // Parameters. An unknown name, or one of another kind, is a warning naming it and does
    // nothing (getters answer false / 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // bools and triggers
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool applyRootMotion() const { return _applyRootMotion; }
    // With root motion on, the root's position keys move the object in world space by how far
    // the clip has moved since the state began, instead of setting its local position.
    void SetApplyRootMotion(bool on) { _applyRootMotion = on; }
    bool unscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    // Jumps to a state at its start (entered at the next advance); unknown names warn.
    void Play(std::string_view state);
    // The state being played ("" before the first advance or without a controller).
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    float CurrentStateTime() const { return static_cast<float>(_stateTime); }
    float NormalizedTime() const;

    // Called after a state is entered and its first pose applied: the state's authored
    // behaviours first, then these listeners in the order they were added.
    using StateEnterListener = std::function<void(std::string_view state)>;
    int AddStateEnterListener(StateEnterListener listener);
    void RemoveStateEnterListener(int id);

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float scaledDt, float unscaledDt) override;

private:
    int Param(std::string_view name, std::string_view use, bool wantBool, bool wantTrigger,
              bool wantFloat) const;
    void Bind();
    void Enter(int state);
    bool Passes(const AnimatorTransition& t) const;
    void FireEnter();
    std::string Owner() const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;
    std::vector<ClipBinding> _bindings;                                     // per clip
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> _behaviours;  // per state
    struct Listener {
        int id;
        StateEnterListener fn;
        bool live = true;  // cleared on removal; erased once no callback is running
    };
    std::deque<Listener> _listeners;  // stable while a callback adds another
    int _nextListenerId = 1;
    bool _firing = false;
    float _speed = 1;
    bool _applyRootMotion = false;
    bool _unscaledTime = false;
    bool _bound = false;
    bool _enterPending = false;
    int _state = -1;
    int _requestedState = -1;
    double _stateTime = 0;
};

}  // namespace Engine
