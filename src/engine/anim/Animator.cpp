/*
 * Loads animator controllers from JSON and runs them as state machines on a game object. Loading
 * resolves names to indexes once, so at run time states, clips, parameters and transitions refer
 * to each other by position in the controller's lists. The animator keeps its own parameter
 * values, clip bindings and behaviour instances in lists parallel to those, which is why changing
 * the controller resets them all. Each Advance picks the state, moves its time, applies the clip
 * and finally reports a newly entered state, so callbacks run after the new pose is in place.
 */
#include "engine/anim/Animator.h"

#include <cassert>
#include <map>

#include "engine/anim/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

using nlohmann::json;

// ---- state behaviours ------------------------------------------------------------------------

namespace {
// A function-local static is built on first use, so a Register call made during static
// initialisation of another source file finds the map ready. std::less<> lets lookups take a
// string_view without building a string.
std::map<std::string, StateBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateBehaviour::Factory, std::less<>> factories;
    return factories;
}

const char* TypeName(AnimParamType type) {
    switch (type) {
        case AnimParamType::Bool:
            return "bool";
        case AnimParamType::Trigger:
            return "trigger";
        case AnimParamType::Float:
            return "float";
    }
    return "bool";
}
}  // namespace

// Registering a type name again replaces the earlier factory.
void StateBehaviour::Register(std::string type, Factory factory) {
    Factories()[std::move(type)] = std::move(factory);
}

bool StateBehaviour::IsRegistered(std::string_view type) {
    return Factories().find(type) != Factories().end();
}

std::unique_ptr<StateBehaviour> StateBehaviour::Create(std::string_view type, const json& fields,
                                                       std::string& error) {
    auto it = Factories().find(type);
    if (it == Factories().end()) {
        error = "no state behaviour type named '" + std::string(type) + "'";
        return nullptr;
    }
    auto made = it->second(fields, error);
    // Gives the caller something to log when a factory returns null without explaining why.
    if (!made && error.empty()) error = "state behaviour '" + std::string(type) + "' was not made";
    return made;
}

// ---- controller data -------------------------------------------------------------------------

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// A missing member is allowed and silently answers null; one of the wrong kind is reported first.
// The pointer refers into `j` and is valid only as long as that is.
const json* ArrayMember(const json& j, std::string_view member, DataErrors& errors) {
    auto it = j.find(member);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) {
        errors.Add(member, "expected an array");
        return nullptr;
    }
    return &*it;
}

// Rejected entries are skipped, so an index in `parameters` can differ from the position in the
// JSON. For a repeated name the first declaration stays.
void ReadParameters(const json& j, AnimatorController& c, DataErrors& errors) {
    const json* list = ArrayMember(j, "parameters", errors);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& p = (*list)[i];
        const std::string where = AnimJson::Index("parameters", i);
        AnimatorParameter param;
        param.name = AnimJson::String(p, "name", "", where, errors);
        if (param.name.empty()) {
            errors.Add(where, "a parameter needs a name");
            continue;
        }
        if (c.FindParameter(param.name) >= 0) {
            errors.Add(where, "parameter '" + param.name + "' is declared twice");
            continue;
        }
        const std::string type = AnimJson::String(p, "type", "bool", where, errors);
        if (type == "bool") {
            param.type = AnimParamType::Bool;
            param.defaultValue = AnimJson::Bool(p, "default", false, where, errors) ? 1.0f : 0.0f;
        } else if (type == "trigger") {
            param.type = AnimParamType::Trigger;
        } else if (type == "float") {
            param.type = AnimParamType::Float;
            param.defaultValue = AnimJson::Float(p, "default", 0, where, errors);
        } else {
            errors.Add(AnimJson::Member(where, "type"),
                       "unknown parameter type '" + type + "' (bool, trigger or float)");
            continue;
        }
        c.parameters.push_back(std::move(param));
    }
}

void ReadClips(const json& j, AnimatorController& c, DataErrors& errors) {
    auto it = j.find("clips");
    if (it == j.end()) return;
    if (!it->is_object()) {
        errors.Add("clips", "expected an object of named clips");
        return;
    }
    // nlohmann::json keeps object members sorted by key, so clip indexes follow the names and not
    // the order in the text. A clip with errors is still added, which keeps its name resolvable
    // for the states.
    for (const auto& [name, clip] : it->items())
        c.clips.push_back(
            AnimationClip::FromJson(clip, name, AnimJson::Member("clips", name), errors));
}

// Clips have to be read before this, since a state's clip name is turned into an index here.
void ReadStates(const json& j, AnimatorController& c, DataErrors& errors) {
    const json* list = ArrayMember(j, "states", errors);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& s = (*list)[i];
        const std::string where = AnimJson::Index("states", i);
        AnimatorState state;
        state.name = AnimJson::String(s, "name", "", where, errors);
        if (state.name.empty()) {
            errors.Add(where, "a state needs a name");
            continue;
        }
        if (c.FindState(state.name) >= 0) {
            errors.Add(where, "state '" + state.name + "' is declared twice");
            continue;
        }
        const std::string clip = AnimJson::String(s, "clip", "", where, errors);
        if (!clip.empty()) {
            // An unknown clip is reported but the state is kept with clip -1, so transitions that
            // name the state still resolve and it plays without a pose.
            state.clip = c.FindClip(clip);
            if (state.clip < 0)
                errors.Add(AnimJson::Member(where, "clip"), "no clip named '" + clip + "'");
        }
        state.speed = AnimJson::Float(s, "speed", 1, where, errors);
        if (auto b = s.find("behaviours"); s.is_object() && b != s.end()) {
            if (!b->is_array()) {
                errors.Add(AnimJson::Member(where, "behaviours"), "expected an array");
            } else {
                for (std::size_t k = 0; k < b->size(); ++k) {
                    const json& entry = (*b)[k];
                    const std::string bw =
                        AnimJson::Index(AnimJson::Member(where, "behaviours"), k);
                    const std::string type = AnimJson::String(entry, "type", "", bw, errors);
                    if (type.empty()) {
                        errors.Add(bw, "a behaviour needs a type");
                        continue;
                    }
                    // Only the type and its JSON are kept here. Animator::Bind makes the
                    // instances, so animators sharing one controller do not share behaviour
                    // objects, and an unregistered type shows up only then.
                    state.behaviours.push_back({type, std::make_shared<const json>(entry)});
                }
            }
        }
        c.states.push_back(std::move(state));
    }
}

// Conditions refer to parameters by index, so the parameters must already be read. {"param":
// "speed", "greater": 0.5} on a float becomes Greater with threshold 0.5; if both "greater" and
// "less" are given, "greater" is used.
bool ReadCondition(const json& j, const AnimatorController& c, AnimatorCondition& out,
                   const std::string& where, DataErrors& errors) {
    const std::string name = AnimJson::String(j, "param", "", where, errors);
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) {
        errors.Add(AnimJson::Member(where, "param"), "no parameter named '" + name + "'");
        return false;
    }
    const AnimatorParameter& p = c.parameters[out.parameter];
    if (p.type == AnimParamType::Float) {
        if (j.contains("greater")) {
            out.op = AnimatorCondition::Op::Greater;
            out.threshold = AnimJson::Float(j, "greater", 0, where, errors);
        } else if (j.contains("less")) {
            out.op = AnimatorCondition::Op::Less;
            out.threshold = AnimJson::Float(j, "less", 0, where, errors);
        } else {
            errors.Add(where, "float parameter '" + name + "' needs \"greater\" or \"less\"");
            return false;
        }
        return true;
    }
    // "value" defaults to true, so naming just the parameter waits for a bool to be true or a
    // trigger to be set.
    const bool value = AnimJson::Bool(j, "value", true, where, errors);
    if (p.type == AnimParamType::Trigger && !value) {
        errors.Add(AnimJson::Member(where, "value"),
                   "trigger '" + name + "' can only be waited for");
        return false;
    }
    out.op = value ? AnimatorCondition::Op::If : AnimatorCondition::Op::IfNot;
    return true;
}

void ReadTransitions(const json& j, AnimatorController& c, DataErrors& errors) {
    const json* list = ArrayMember(j, "transitions", errors);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& t = (*list)[i];
        const std::string where = AnimJson::Index("transitions", i);
        AnimatorTransition tr;
        const std::string from = AnimJson::String(t, "from", "", where, errors);
        const std::string to = AnimJson::String(t, "to", "", where, errors);
        tr.from = from == "*" ? -1 : c.FindState(from);
        tr.to = c.FindState(to);
        // -1 means both "any state" and "not found", so the text has to be compared as well to
        // tell "*" from an unknown name.
        if (from != "*" && tr.from < 0) {
            errors.Add(AnimJson::Member(where, "from"), "no state named '" + from + "'");
            continue;
        }
        if (tr.to < 0) {
            errors.Add(AnimJson::Member(where, "to"), "no state named '" + to + "'");
            continue;
        }
        // Presence is recorded apart from the value because the fallback of 1 is itself a valid
        // exit time, meaning one full clip length.
        tr.hasExitTime = t.is_object() && t.contains("exitTime");
        tr.exitTime = AnimJson::Float(t, "exitTime", 1, where, errors);
        tr.toSelf = AnimJson::Bool(t, "toSelf", false, where, errors);
        bool ok = true;
        if (auto conds = t.find("conditions"); t.is_object() && conds != t.end()) {
            if (!conds->is_array()) {
                errors.Add(AnimJson::Member(where, "conditions"), "expected an array");
                ok = false;
            } else {
                for (std::size_t k = 0; ok && k < conds->size(); ++k) {
                    AnimatorCondition cond;
                    ok = ReadCondition((*conds)[k], c, cond,
                                       AnimJson::Index(AnimJson::Member(where, "conditions"), k),
                                       errors);
                    if (ok) tr.conditions.push_back(cond);
                }
            }
        }
        // One bad condition drops the whole transition; keeping it with the remaining conditions
        // would let it fire more easily than the data says.
        if (!ok) continue;
        if (tr.conditions.empty() && !tr.hasExitTime) {
            errors.Add(where,
                       "a transition needs conditions or an exit time (it would fire every frame)");
            continue;
        }
        c.transitions.push_back(std::move(tr));
    }
}

}  // namespace

// Answers a controller even for unusable input, then with no states, which Advance treats as
// nothing to do. Null passes without a message because the reading helpers have already reported
// the failure that produced it.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j,
                                                                       std::string_view source) {
    auto c = std::make_shared<AnimatorController>();
    c->source = std::string(source);
    DataErrors errors(c->source);
    if (!j.is_object()) {
        if (!j.is_null()) errors.Add("", "expected an animator controller object");
        return c;
    }
    // The order matters: states look up clips, and the default state and the transitions look up
    // states, with conditions also needing the parameters.
    ReadParameters(j, *c, errors);
    ReadClips(j, *c, errors);
    ReadStates(j, *c, errors);
    const std::string def = AnimJson::String(j, "default", "", "", errors);
    if (!def.empty()) {
        c->defaultState = c->FindState(def);
        if (c->defaultState < 0) {
            errors.Add("default", "no state named '" + def + "'");
            c->defaultState = 0;
        }
    }
    ReadTransitions(j, *c, errors);
    // Sized to the states so that Advance can index it by the current state, even one with no
    // transitions. The loop below keeps the declared order within each list, and that order
    // decides which of several passing transitions fires.
    c->transitionsFrom.resize(c->states.size());
    for (std::size_t i = 0; i < c->transitions.size(); ++i) {
        const int from = c->transitions[i].from;
        (from < 0 ? c->anyStateTransitions : c->transitionsFrom[from])
            .push_back(static_cast<int>(i));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                       std::string_view source) {
    DataErrors errors{std::string(source)};
    return FromJson(AnimJson::Parse(text, errors), source);
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& path) {
    DataErrors errors(path.string());
    return FromJson(AnimJson::ReadFile(path, errors), path.string());
}

// LoadShared stores the result without its type, so the cast here must name the same type that the
// lambda returns.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    auto shared =
        AnimJson::LoadShared(path, "animator controller", [path](const std::string* text) {
            return std::static_pointer_cast<const void>(text ? FromText(*text, path)
                                                             : FromJson(nullptr, path));
        });
    return std::static_pointer_cast<const AnimatorController>(shared);
}

// ---- animator --------------------------------------------------------------------------------

std::string Animator::Owner() const {
    return "Animator on '" + gameObject().name() + "'";
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // While callbacks run, FireEnter is still using the current state and its behaviours, which a
    // new controller would destroy under it.
    if (_firing) {
        assert(!"Animator::SetController inside a state callback");
        Log::Error(Owner() + ": the controller cannot change inside a state callback");
        return;
    }
    _controller = std::move(controller);
    _values.clear();
    if (_controller) {
        // Values are filled here and not in Bind, so parameters can be set before the first
        // Advance. The index in `_values` equals the index in the controller's `parameters`.
        for (const auto& p : _controller->parameters)
            _values.push_back(p.defaultValue);
    }
    _bindings.clear();
    _behaviours.clear();
    // Makes the next Advance resolve clips and behaviours again. Listeners are not cleared and
    // carry over to the new controller.
    _bound = false;
    _state = -1;
    _requestedState = -1;
    _stateTime = 0;
    _enterPending = false;
}

// Answers an index into `_values`, or -1 after logging a warning when the controller or parameter
// is missing or the type does not suit. The flags name the accepted types and `use` is the calling
// method shown in the message.
int Animator::Param(std::string_view name, std::string_view use, bool wantBool, bool wantTrigger,
                    bool wantFloat) const {
    if (!_controller) {
        Log::Warning(Owner() + " has no controller (parameter '" + std::string(name) + "')");
        return -1;
    }
    const int i = _controller->FindParameter(name);
    if (i < 0) {
        Log::Warning(Owner() + ": no parameter named '" + std::string(name) + "'");
        return -1;
    }
    const AnimParamType type = _controller->parameters[i].type;
    const bool fits = (type == AnimParamType::Bool && wantBool) ||
                      (type == AnimParamType::Trigger && wantTrigger) ||
                      (type == AnimParamType::Float && wantFloat);
    if (!fits) {
        Log::Warning(Owner() + ": parameter '" + std::string(name) + "' is a " + TypeName(type) +
                     ", not for " + std::string(use));
        return -1;
    }
    return i;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, "SetBool", true, false, false); i >= 0)
        _values[i] = value ? 1.0f : 0.0f;
}

// Also accepts triggers, so code can see whether one is still waiting to be consumed.
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, "GetBool", true, true, false);
    return i >= 0 && _values[i] != 0;
}

// The trigger stays set over later frames until a transition that tests it fires, or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, "SetTrigger", false, true, false); i >= 0) _values[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, "ResetTrigger", false, true, false); i >= 0) _values[i] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, "SetFloat", false, false, true); i >= 0) _values[i] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, "GetFloat", false, false, true);
    return i >= 0 ? _values[i] : 0.0f;
}

void Animator::Play(std::string_view state) {
    const int i = _controller ? _controller->FindState(state) : -1;
    if (i < 0) {
        Log::Warning(Owner() + ": no state named '" + std::string(state) + "'");
        return;
    }
    // Only noted here; the next Advance enters the state, ahead of any transition. A second call
    // before then replaces the first, and naming the current state restarts it.
    _requestedState = i;
}

std::string_view Animator::CurrentStateName() const {
    if (!_controller || _state < 0) return {};
    return _controller->states[_state].name;
}

// Not wrapped for loops: 5 seconds into a clip of length 2 reads 2.5. A state without a clip, or
// with one of no length, reads 0 on entry and 1 once its time has moved, so an exit time of 1 can
// still be reached.
float Animator::NormalizedTime() const {
    if (!_controller || _state < 0) return 0;
    const int clip = _controller->states[_state].clip;
    const float length = clip >= 0 ? _controller->clips[clip].length : 0;
    if (length <= 0) return _stateTime > 0 ? 1.0f : 0.0f;
    return static_cast<float>(_stateTime / length);
}

int Animator::AddStateEnterListener(StateEnterListener listener) {
    _listeners.push_back({_nextListenerId, std::move(listener), true});
    return _nextListenerId++;
}

// During a callback the entry is only marked, because FireEnter is walking the list by index. The
// marked ones are erased when it finishes.
void Animator::RemoveStateEnterListener(int id) {
    for (auto& l : _listeners) {
        if (l.id == id) l.live = false;
    }
    if (!_firing) std::erase_if(_listeners, [](const Listener& l) { return !l.live; });
}

void Animator::OnEnable() {
    world().System<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    // FindSystem may answer null, in which case there is no list to leave.
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Remove(this);
}

// Needs a controller. It resolves every clip at once, so objects added or renamed under this one
// afterwards are not picked up until SetController makes it run again.
void Animator::Bind() {
    _bound = true;
    const std::string owner = Owner();
    _bindings.assign(_controller->clips.size(), ClipBinding{});
    for (std::size_t i = 0; i < _controller->clips.size(); ++i)
        _bindings[i].Bind(_controller->clips[i], gameObject(), owner);
    _behaviours.clear();
    _behaviours.resize(_controller->states.size());
    for (std::size_t s = 0; s < _controller->states.size(); ++s) {
        for (const auto& declared : _controller->states[s].behaviours) {
            std::string error;
            auto made = StateBehaviour::Create(declared.type, *declared.fields, error);
            // A behaviour that cannot be made is logged and left out; the state itself and its
            // other behaviours still work.
            if (made) {
                _behaviours[s].push_back(std::move(made));
            } else {
                Log::Error(_controller->source + ": state '" + _controller->states[s].name +
                           "': " + error);
            }
        }
    }
}

// Leaves the callbacks to the end of Advance, after the state's first pose is written.
void Animator::Enter(int state) {
    _state = state;
    _stateTime = 0;
    _enterPending = true;
}

// All conditions must hold, along with the exit time if there is one. Greater and Less are strict,
// so a value equal to the threshold passes neither. Triggers are only looked at here, since one
// must stay set when another condition fails.
bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const float v = _values[c.parameter];
        bool ok = false;
        switch (c.op) {
            case AnimatorCondition::Op::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Op::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Op::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Op::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(float scaledDt, float unscaledDt) {
    if (!_controller || _controller->states.empty()) return;
    if (!_bound) Bind();
    const AnimatorController& c = *_controller;
    if (_requestedState >= 0) {
        // Entering by request or for the first time skips the time step, so the state is shown at
        // time 0 for this frame. The exchange clears the request so that it is served once.
        Enter(std::exchange(_requestedState, -1));
    } else if (_state < 0) {
        Enter(c.defaultState);
    } else {
        const AnimatorState& st = c.states[_state];
        const double before = _stateTime;
        // The speeds multiply: a step of 0.02 with animator speed 2 and state speed 0.5 stays
        // 0.02. A negative product plays backwards, and the clamp below stops it at the start.
        const float dt = (_unscaledTime ? unscaledDt : scaledDt) * _speed * st.speed;
        _stateTime = std::max(0.0, _stateTime + dt);
        // Moves by the difference between two unrolled positions, so a loop end inside the step
        // causes no jump back. It happens before transitions are tested, so the last step of a
        // state being left still counts.
        if (_applyRootMotion && st.clip >= 0) {
            const AnimationClip& clip = c.clips[st.clip];
            if (clip.HasRootPosition())
                transform().Translate(clip.RootPositionAt(_stateTime) -
                                      clip.RootPositionAt(before));
        }
        const AnimatorTransition* fired = nullptr;
        // Any-state transitions are tried first, and at most one transition fires per frame.
        // Without the `toSelf` test, one whose bool condition stays true would enter its own
        // target again each frame.
        for (int i : c.anyStateTransitions) {
            const AnimatorTransition& t = c.transitions[i];
            if ((t.to != _state || t.toSelf) && Passes(t)) {
                fired = &t;
                break;
            }
        }
        for (std::size_t k = 0; !fired && k < c.transitionsFrom[_state].size(); ++k) {
            const AnimatorTransition& t = c.transitions[c.transitionsFrom[_state][k]];
            if (Passes(t)) fired = &t;
        }
        if (fired) {
            // Clears only the triggers that the fired transition tested; others stay set for a
            // later one.
            for (const auto& cond : fired->conditions) {
                if (c.parameters[cond.parameter].type == AnimParamType::Trigger)
                    _values[cond.parameter] = 0;
            }
            Enter(fired->to);
        }
    }
    // Looked up again because the state may just have changed. With root motion on, the root's
    // position keys are skipped here, as the translation above has already used them.
    const int clip = c.states[_state].clip;
    if (clip >= 0) _bindings[clip].Apply(c.clips[clip].LocalTime(_stateTime), _applyRootMotion);
    if (_enterPending) FireEnter();
}

void Animator::FireEnter() {
    // Cleared before any callback runs, so one that throws does not make the same entry fire again
    // next frame.
    _enterPending = false;
    const int state = _state;
    const AnimatorState& st = _controller->states[state];
    AnimatorStateInfo info{st.name, state, st.clip >= 0 ? _controller->clips[st.clip].length : 0};
    // Done in a destructor so that an exception from a callback, which AnimationSystem catches,
    // still ends the firing state. Otherwise SetController would go on refusing and removed
    // listeners would stay in the list.
    struct Firing {
        Animator& a;
        explicit Firing(Animator& animator) : a(animator) { a._firing = true; }
        ~Firing() {
            a._firing = false;
            std::erase_if(a._listeners, [](const Listener& l) { return !l.live; });
        }
    } firing(*this);
    // The state's behaviours hear of the entry before the listeners do.
    for (auto& behaviour : _behaviours[state])
        behaviour->OnStateEnter(*this, info);
    const std::size_t count = _listeners.size();  // added meanwhile: from the next state on
    for (std::size_t i = 0; i < count; ++i) {
        // Skips a listener that an earlier callback in this same round has removed.
        if (_listeners[i].live) _listeners[i].fn(info.name);
    }
}

}  // namespace Engine
