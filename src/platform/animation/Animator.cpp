/*
 * Plays a graph of states on a game object. Each Advance takes at most one transition, moves the
 * clocks of the playing states, blends their clips into one pose, then fires clip events and
 * behaviour callbacks. The setters write parameter values that the next transition test reads.
 * _playing holds the states in the blend, and its last entry is the current one. Sync rebuilds the
 * per-graph data when the controller changes, but holds back during Advance, whose loops refer
 * into that data. Callbacks may switch the animator off, so Advance asks StillRunning after them
 * and stops.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationServices.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/log/Log.h"
#include "platform/math/Smoothing.h"
#include "platform/mesh/IBlendShapeTarget.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Operations.h"
#include "platform/scene/Transform.h"

namespace Platform {

namespace {

// A tiny clip played at a huge speed could pass its events thousands of times in one
// frame; beyond this many calls the rest of the frame's passes are skipped instead of
// stalling the game.
constexpr int kMaxEventCallsPerFrame = 256;

// A caller that used an id has no name to show, and a hash cannot be turned back into one, so the
// warning prints the hash.
std::string ParameterName(int id, std::string_view name) {
    return name.empty() ? fmt::format("with hash {}", id) : fmt::format("\"{}\"", name);
}

// Puts w last so that rotations can be summed like any other vec4 channel; SamplePose turns the
// order back when it builds the quaternion, whose constructor takes w first.
glm::vec4 ToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

// Parameters and playback are not registered as fields, since Sync builds them from the graph.
void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
}

Animator::Animator() {
    // StartTransition adds the new state before it drops the weakest, so for a moment the list
    // holds one more than kMaxPlaying.
    _playing.reserve(kMaxPlaying + 1);
}

Animator::~Animator() {
    // OnDisable clears _system, so this concerns only an animator destroyed while still in the
    // pass.
    if (_system)
        _system->Remove(*this);
}

// The token comes from the object or component behind the binding's raw pointers, so a target
// destroyed after binding is skipped and not written through. A channel that was never bound has
// no token at all.
bool Animator::Binding::Live() const {
    return token && token->alive;
}

void Animator::OnEnable() {
    Sync();  // parameters and behaviours are there from the start
    _system = &AnimatorsOf(*this);
    _system->Add(*this);
}

// Playback is left as it stands: enabled again with the same controller, the animator goes on with
// the same states, times and waiting notifications.
void Animator::OnDisable() {
    if (_system)
        _system->Remove(*this);
    _system = nullptr;
}

// ---- binding --------------------------------------------------------------------------

void Animator::Sync() {
    // A graph changed by a clip event or a behaviour takes over on the next frame, not
    // under the pass that is running through this one's states.
    if (controller == _graph || _advancing)
        return;
    // Everything indexed by the old graph's states, parameters or channels goes before the
    // readiness check below, so a null graph or one that is not Ready leaves nothing stale behind.
    _graph = controller;
    _parameters.clear();
    _behaviours.clear();
    _playing.clear();
    _notifications.clear();
    _bindings.clear();
    _fading = false;
    _channelsBound = false;
    if (!_graph || !_graph->Ready())
        return;
    _parameters.resize(_graph->parameters.size());
    for (std::size_t i = 0; i < _graph->parameters.size(); ++i) {
        const AnimatorParameter& p = _graph->parameters[i];
        _parameters[i].value = p.defaultFloat;
        _parameters[i].integer = p.defaultInt;
        // A trigger starts unset whatever default the asset holds, or a transition could be taken
        // before anyone asked for it.
        _parameters[i].on = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
    // Each animator gets its own behaviours, copied field by field from the graph's.
    _behaviours.resize(_graph->states.size());
    for (std::size_t s = 0; s < _graph->states.size(); ++s) {
        for (const auto& prototype : _graph->states[s].behaviours) {
            // The lookup uses the prototype's actual C++ type. A behaviour whose type is not
            // registered, or has no factory, is left out of this animator.
            const TypeInfo* type = TypeRegistry::Global().Find(typeid(*prototype));
            std::unique_ptr<EngineObject> made = type && type->create ? type->create() : nullptr;
            auto* copy = dynamic_cast<AnimatorStateBehaviour*>(made.get());
            if (!copy)
                continue;
            // Ownership changes hands only after the cast has succeeded; until then `made` still
            // deletes the object when the loop moves on.
            made.release();
            std::unique_ptr<AnimatorStateBehaviour> owned(copy);
            const CloneMap none;
            // Only registered fields are carried over. Any other member keeps the value that
            // create() gave it.
            for (const FieldInfo& f : type->fields)
                f.clone(*owned, *prototype, none);
            owned->SetName(prototype->Name());
            _behaviours[s].push_back(std::move(owned));
        }
    }
}

void Animator::Rebind() {
    Sync();
    // Binding finds the parts on the next frame (at once would resize what a running pass
    // is writing through).
    _channelsBound = false;
}

// Finds each part once, then gives every channel its raw pointers, a rest value and a life token.
// A channel that cannot be resolved is left without a token, which is what SamplePose skips by,
// and the other channels still play.
void Animator::BindChannels() {
    _channelsBound = true;
    GameObject& root = GetGameObject();
    const std::vector<std::string>& parts = _graph->Parts();
    const std::vector<AnimatorChannel>& channels = _graph->Channels();
    std::vector<GameObject*> found(parts.size(), nullptr);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        found[i] = root.Find(parts[i]);
        if (!found[i])
            Log::Warning(
                "Animator on \"{}\": no part \"{}\" below it (graph \"{}\"); its tracks "
                "are skipped",
                root.Name(), parts[i], _graph->Name());
    }
    // These three run parallel to the graph's channels: one index means the same channel in all of
    // them, so they must be resized together.
    _bindings.assign(channels.size(), Binding{});
    _sum.assign(channels.size(), glm::vec4(0.0f));
    _weights.assign(channels.size(), 0.0f);
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const AnimatorChannel& channel = channels[c];
        GameObject* part = found[channel.part];
        if (!part)
            continue;
        Binding& b = _bindings[c];
        Transform& t = part->GetTransform();
        switch (channel.property) {
            case ClipProperty::Position:
                b.transform = &t;
                // The rest value is what the target holds at the moment of binding. SamplePose
                // blends toward it wherever the playing clips do not fill a channel.
                b.rest = glm::vec4(t.LocalPosition(), 0.0f);
                b.token = part->Token();
                break;
            case ClipProperty::Rotation:
                b.transform = &t;
                b.rest = ToVec4(t.LocalRotation());
                b.token = part->Token();
                break;
            case ClipProperty::Scale:
                b.transform = &t;
                b.rest = glm::vec4(t.LocalScale(), 0.0f);
                b.token = part->Token();
                break;
            case ClipProperty::Field: {
                const ClipTrack& track = *channel.track;
                // Takes the first live component whose exact type matches. A derived type does not
                // count, and a second component of the same type on the part is not animated.
                for (const auto& comp : part->Components()) {
                    if (comp->IsAlive() &&
                        std::type_index(typeid(*comp)) == track.componentType->type) {
                        b.field = track.field->floatValue(*comp);
                        b.rest.x = *b.field;
                        // The component's own token and not the part's, because a component can go
                        // while its part stays.
                        b.token = comp->Token();
                        break;
                    }
                }
                if (!b.field)
                    Log::Warning(
                        "Animator on \"{}\": part \"{}\" has no {} for the field \"{}\" "
                        "(graph \"{}\"); its tracks are skipped",
                        root.Name(), track.path, track.component, track.name, _graph->Name());
                break;
            }
            case ClipProperty::BlendShape: {
                const ClipTrack& track = *channel.track;
                IBlendShapeTarget* mesh = nullptr;
                for (const auto& comp : part->Components()) {
                    // Any component that implements the interface will do, and the search ends at
                    // the first live one: if that one lacks the shape, later ones are not tried.
                    if (auto* m = dynamic_cast<IBlendShapeTarget*>(comp.get());
                        m && comp->IsAlive()) {
                        mesh = m;
                        b.token = comp->Token();
                        break;
                    }
                }
                const int shape = mesh ? mesh->BlendShapeIndex(track.name) : -1;
                if (shape < 0) {
                    Log::Warning(
                        "Animator on \"{}\": part \"{}\" has {} blend shape \"{}\" "
                        "(graph \"{}\"); its tracks are skipped",
                        root.Name(), track.path, mesh ? "no" : "no mesh with a", track.name,
                        _graph->Name());
                    // The token was set when the mesh was found. Without the shape it has to go
                    // again, or SamplePose would take the channel as bound and write through a
                    // shapes pointer that was not set.
                    b.token.reset();
                    break;
                }
                b.shapes = mesh;
                b.shape = shape;
                b.rest.x = mesh->BlendShapeWeight(shape);
                break;
            }
        }
    }
}

// ---- parameters -------------------------------------------------------------------------

bool Animator::Usable(const AnimatorController* graph, std::string_view name) const {
    if (graph && graph->Ready())
        return true;
    // One flag serves both cases, so the animator warns once, naming the first parameter asked
    // for, and not on every call of every frame.
    if (!_reportedNoGraph) {
        _reportedNoGraph = true;
        const GameObject* o = IsAlive() ? &GetGameObject() : nullptr;
        if (!graph)
            Log::Warning(
                "Animator on \"{}\" has no graph: parameter {} and any other are "
                "ignored",
                o ? o->Name() : std::string("?"), ParameterName(0, name));
        else
            Log::Warning(
                "Animator on \"{}\": graph \"{}\" did not load; parameter {} and any "
                "other are ignored",
                o ? o->Name() : std::string("?"), graph->Name(), ParameterName(0, name));
    }
    return false;
}

// The record of what was reported is asked of the graph, not of this animator, so animators that
// share a graph do not each repeat the same warning.
void Animator::Report(const AnimatorController& graph, int id, std::string_view name,
                      AnimatorParameterType wanted) const {
    if (!graph.FirstReport(id))
        return;
    const int index = graph.FindParameter(id);
    if (index < 0) {
        Log::Warning("Animator on \"{}\": graph \"{}\" has no parameter {}", GetGameObject().Name(),
                     graph.Name(), ParameterName(id, name));
        return;
    }
    const AnimatorParameter& p = graph.parameters[static_cast<std::size_t>(index)];
    Log::Warning("Animator on \"{}\": parameter \"{}\" of graph \"{}\" is a {}, not a {}",
                 GetGameObject().Name(), p.name, graph.Name(), EnumName(p.type), EnumName(wanted));
}

// The setters all come through here. Sync runs first, so a value set right after the controller
// was changed lands in the new graph's parameters and is not wiped by the next Advance. During
// Advance Sync holds back and the value goes to the graph still playing. Null means there is no
// such parameter of that type, and the setter does nothing.
Animator::ParameterValue* Animator::Parameter(int id, std::string_view name,
                                              AnimatorParameterType type) {
    Sync();
    if (!Usable(_graph, name))
        return nullptr;
    const int index = _graph->FindParameter(id);
    if (index < 0 || _graph->parameters[static_cast<std::size_t>(index)].type != type) {
        Report(*_graph, id, name, type);
        return nullptr;
    }
    return &_parameters[static_cast<std::size_t>(index)];
}

// Being const, a getter cannot Sync, so it asks `controller`, the graph that was assigned, and not
// _graph, the one being played. While the two differ the new graph has no live values yet, and
// scratch is filled with the parameter's defaults, the same ones Sync will start from.
const Animator::ParameterValue* Animator::ReadParameter(int id, std::string_view name,
                                                        AnimatorParameterType type,
                                                        ParameterValue& scratch) const {
    const AnimatorController* graph = controller;
    if (!Usable(graph, name))
        return nullptr;
    const int index = graph->FindParameter(id);
    if (index < 0 || graph->parameters[static_cast<std::size_t>(index)].type != type) {
        Report(*graph, id, name, type);
        return nullptr;
    }
    if (graph == _graph)
        return &_parameters[static_cast<std::size_t>(index)];
    const AnimatorParameter& p = graph->parameters[static_cast<std::size_t>(index)];
    scratch = {p.defaultFloat, p.defaultInt, type == AnimatorParameterType::Bool && p.defaultBool};
    return &scratch;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* p = Parameter(StringToHash(name), name, AnimatorParameterType::Float)) {
        p->value = value;
        // A direct set ends any damping under way; a speed left over would otherwise push the next
        // damped call away from this value.
        p->velocity = 0.0f;
    }
}
void Animator::SetFloat(int id, float value) {
    if (ParameterValue* p = Parameter(id, {}, AnimatorParameterType::Float)) {
        p->value = value;
        p->velocity = 0.0f;
    }
}
// Takes one step toward the value and keeps the speed in the parameter for the next step, so the
// caller has to repeat the call frame after frame for the parameter to arrive.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (ParameterValue* p = Parameter(StringToHash(name), name, AnimatorParameterType::Float))
        p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (ParameterValue* p = Parameter(id, {}, AnimatorParameterType::Float))
        p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = Parameter(StringToHash(name), name, AnimatorParameterType::Int))
        p->integer = value;
}
void Animator::SetInteger(int id, int value) {
    if (ParameterValue* p = Parameter(id, {}, AnimatorParameterType::Int))
        p->integer = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = Parameter(StringToHash(name), name, AnimatorParameterType::Bool))
        p->on = value;
}
void Animator::SetBool(int id, bool value) {
    if (ParameterValue* p = Parameter(id, {}, AnimatorParameterType::Bool))
        p->on = value;
}
// A trigger stays set until a transition that tests it is taken, ResetTrigger clears it or another
// graph takes over. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(StringToHash(name), name, AnimatorParameterType::Trigger))
        p->on = true;
}
void Animator::SetTrigger(int id) {
    if (ParameterValue* p = Parameter(id, {}, AnimatorParameterType::Trigger))
        p->on = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(StringToHash(name), name, AnimatorParameterType::Trigger))
        p->on = false;
}
void Animator::ResetTrigger(int id) {
    if (ParameterValue* p = Parameter(id, {}, AnimatorParameterType::Trigger))
        p->on = false;
}

// ReadParameter may return a pointer to scratch, so scratch has to live here in the getter until
// the value has been read.
float Animator::GetFloat(std::string_view name) const {
    ParameterValue scratch;
    const ParameterValue* p =
        ReadParameter(StringToHash(name), name, AnimatorParameterType::Float, scratch);
    return p ? p->value : 0.0f;
}
float Animator::GetFloat(int id) const {
    ParameterValue scratch;
    const ParameterValue* p = ReadParameter(id, {}, AnimatorParameterType::Float, scratch);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    ParameterValue scratch;
    const ParameterValue* p =
        ReadParameter(StringToHash(name), name, AnimatorParameterType::Int, scratch);
    return p ? p->integer : 0;
}
int Animator::GetInteger(int id) const {
    ParameterValue scratch;
    const ParameterValue* p = ReadParameter(id, {}, AnimatorParameterType::Int, scratch);
    return p ? p->integer : 0;
}
bool Animator::GetBool(std::string_view name) const {
    ParameterValue scratch;
    const ParameterValue* p =
        ReadParameter(StringToHash(name), name, AnimatorParameterType::Bool, scratch);
    return p && p->on;
}
// Reads Bool parameters only: asking for a trigger counts as a type mismatch, goes to Report and
// gives false.
bool Animator::GetBool(int id) const {
    ParameterValue scratch;
    const ParameterValue* p = ReadParameter(id, {}, AnimatorParameterType::Bool, scratch);
    return p && p->on;
}

// ---- the graph ----------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(std::size_t state, double time) const {
    const AnimatorState& s = _graph->states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.nameHash = s.hash;
    info.length = s.Length();
    // Not wrapped for a looping state: 2.5 s into a state 1 s long gives 2.5, two full passes and
    // a half.
    info.normalizedTime = static_cast<float>(time / info.length);
    info.speed = s.speed * speed;
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!_graph || !_graph->Ready())
        return {};
    // Nothing plays before the first Advance, so the default state is reported at time 0, which is
    // where it will start.
    if (_playing.empty())
        return InfoOf(_graph->DefaultState(), 0.0);
    // During a cross-fade this is the state being faded in, not the one being left.
    return InfoOf(_playing.back().state, _playing.back().time);
}

bool Animator::Holds(const AnimatorTransition& t, const AnimatorPlayback& from) const {
    // Exit time counts in lengths of the state: 0.75 on a state 2 s long holds from 1.5 s on. The
    // time is not wrapped, so for a loop it goes on holding in later passes. A negative exit time
    // means no wait.
    if (t.exitTime >= 0.0f &&
        from.time / _graph->states[from.state].Length() < static_cast<double>(t.exitTime))
        return false;
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = _parameters[c.index];
        const bool isFloat = _graph->parameters[c.index].type == AnimatorParameterType::Float;
        // A double holds every int exactly, so large integers compare without rounding. For Set,
        // True and False this number plays no part; they look at `on`.
        const double x = isFloat ? static_cast<double>(v.value) : static_cast<double>(v.integer);
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Set:
            case ConditionMode::True:
                holds = v.on;
                break;
            case ConditionMode::False:
                holds = !v.on;
                break;
            case ConditionMode::Greater:
                holds = x > c.value;
                break;
            case ConditionMode::Less:
                holds = x < c.value;
                break;
            case ConditionMode::Equals:
                holds = x == c.value;
                break;
            case ConditionMode::NotEqual:
                holds = x != c.value;
                break;
        }
        if (!holds)
            return false;
    }
    // A transition with no conditions and no exit time gets here at once and is taken at the first
    // chance.
    return true;
}

// List order is priority: the first transition that holds wins, and the any-state ones come before
// the current state's own. Their exit time is measured on the current state too, and they may
// interrupt a fade.
const AnimatorTransition* Animator::PickTransition() const {
    const AnimatorPlayback& current = _playing.back();
    for (const AnimatorTransition& t : _graph->anyState) {
        // Without this a condition that stays true would restart its own target on every Advance.
        if (t.target == current.state && !t.canTransitionToSelf)
            continue;
        if (Holds(t, current))
            return &t;
    }
    // A cross-fade runs to its end before the state it leads to may leave.
    if (_fading)
        return nullptr;
    for (const AnimatorTransition& t : _graph->states[current.state].transitions) {
        if (Holds(t, current))
            return &t;
    }
    return nullptr;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    // Only triggers tested by the transition being taken are cleared. Another one set in the same
    // frame stays set and can drive a later transition.
    for (const AnimatorCondition& c : t.conditions) {
        if (_graph->parameters[c.index].type == AnimatorParameterType::Trigger)
            _parameters[c.index].on = false;
    }
}

void Animator::StartPlaying(std::size_t state, float weight) {
    AnimatorPlayback p;
    p.state = state;
    p.weight = weight;
    p.fadeFrom = weight;
    _playing.push_back(p);
    // Only queued here. Notify delivers it once the change to _playing is complete, so a behaviour
    // does not run halfway through a transition.
    _notifications.push_back({Notification::Enter, state, 0.0});
}

void Animator::StopPlaying(std::size_t index) {
    const AnimatorPlayback& p = _playing[index];
    // Must come before the erase: p refers into the list, and after it would name the next entry
    // or none.
    _notifications.push_back({Notification::Exit, p.state, p.time});
    _playing.erase(_playing.begin() + static_cast<std::ptrdiff_t>(index));
}

void Animator::StartTransition(const AnimatorTransition& t) {
    ConsumeTriggers(t);
    const bool restart = t.target == _playing.back().state;
    // A state still fading out is faded back in where it is, not started over.
    std::size_t reuse = _playing.size();
    // A restart skips the search, which would find the running playback itself. It gets a second
    // entry for the same state instead, starting at time 0 and fading in over the old one.
    if (!restart) {
        for (std::size_t i = 0; i < _playing.size(); ++i) {
            if (_playing[i].state == t.target)
                reuse = i;
        }
    }
    // Moves the reused entry to the back, the place of the current state, and keeps the others in
    // order: reusing A in A, B, C gives B, C, A.
    if (reuse < _playing.size())
        std::rotate(_playing.begin() + static_cast<std::ptrdiff_t>(reuse),
                    _playing.begin() + static_cast<std::ptrdiff_t>(reuse) + 1, _playing.end());

    // A cut. The old states leave from the front, so their Exit is queued ahead of the new state's
    // Enter. A reused state is already at the back and is the one left over; it keeps its time and
    // gets no second Enter.
    if (t.duration <= 0.0f) {
        const bool kept = reuse < _playing.size();
        while (_playing.size() > (kept ? 1u : 0u))
            StopPlaying(0);
        if (kept)
            _playing.back().weight = _playing.back().fadeFrom = 1.0f;
        else
            StartPlaying(t.target, 1.0f);
        _fading = false;
        return;
    }
    // The new fade starts from the weights of this moment, so interrupting a fade does not make
    // the pose jump.
    for (AnimatorPlayback& p : _playing)
        p.fadeFrom = p.weight;
    if (reuse == _playing.size())
        StartPlaying(t.target, 0.0f);
    if (_playing.size() > kMaxPlaying) {
        // Drop the weakest of those fading out and share its weight among the others.
        std::size_t weakest = 0;
        // The bound leaves out the last entry, the state being faded in, so that one cannot be
        // dropped.
        for (std::size_t i = 1; i + 1 < _playing.size(); ++i) {
            if (_playing[i].fadeFrom < _playing[weakest].fadeFrom)
                weakest = i;
        }
        StopPlaying(weakest);
        float others = 0.0f;
        for (std::size_t i = 0; i + 1 < _playing.size(); ++i)
            others += _playing[i].fadeFrom;
        // Brings the weights back to a total of 1. Say 0.5, 0.3 and 0.2 were fading out and the
        // new state is at 0: dropping 0.2 leaves 0.8, and the rest become 0.5 / 0.8 = 0.625 and
        // 0.3 / 0.8 = 0.375.
        const float share = 1.0f - _playing.back().fadeFrom;
        for (std::size_t i = 0; i + 1 < _playing.size(); ++i)
            _playing[i].fadeFrom = others > 0.0f ? _playing[i].fadeFrom * share / others : 0.0f;
    }
    _fading = true;
    // UpdateWeights still runs in this Advance, so the first frame of a fade already moves by its
    // own frame time.
    _fadeElapsed = 0.0f;
    _fadeDuration = t.duration;
}

void Animator::UpdateWeights(float deltaTime) {
    if (!_fading) {
        // Outside a fade one state plays alone, so it takes the full weight.
        _playing.back().weight = 1.0f;
        return;
    }
    _fadeElapsed += deltaTime;
    // Frame times that add up to the duration in decimal rarely do in binary: within a
    // millionth of it the fade is done, not one more frame at 99.9999 %.
    if (_fadeElapsed >= _fadeDuration * (1.0f - 1e-6f))
        _fadeElapsed = _fadeDuration;
    // The duration is above 0 here, as StartTransition makes a cut of anything else. The weights
    // keep their total: from A 0.4, B 0.6 and a new C at 0, halfway through gives A 0.2, B 0.3 and
    // C 0.5.
    const float f = std::min(1.0f, _fadeElapsed / _fadeDuration);
    AnimatorPlayback& to = _playing.back();
    to.weight = to.fadeFrom + (1.0f - to.fadeFrom) * f;
    for (std::size_t i = 0; i + 1 < _playing.size(); ++i)
        _playing[i].weight = _playing[i].fadeFrom * (1.0f - f);
}

// ---- pose and events -----------------------------------------------------------------------

void Animator::SamplePose() {
    // Works in two passes: the playing clips first add their weighted values per channel, then
    // each channel is written once, so no partly summed value reaches the scene.
    std::fill(_sum.begin(), _sum.end(), glm::vec4(0.0f));
    std::fill(_weights.begin(), _weights.end(), -1.0f);  // below 0: no clip animates it
    for (const AnimatorPlayback& p : _playing) {
        const AnimationClip* clip = _graph->states[p.state].clip;
        const std::vector<std::size_t>& trackChannels = _graph->TrackChannels(p.state);
        // Track k goes to channel trackChannels[k], so a state whose list does not match its
        // clip's tracks one for one is left out of the pose.
        if (!clip || trackChannels.size() != clip->tracks.size())
            continue;
        const double d = clip->duration;
        // At 2.25 s a looping clip of 1 s is sampled at 0.25, and one that plays once at 1, its
        // last pose. The reduction is done in double before the cast, so a state that has looped
        // for hours keeps its precision.
        const float t = static_cast<float>(clip->loop ? std::fmod(p.time, d) : std::min(p.time, d));
        for (std::size_t k = 0; k < clip->tracks.size(); ++k) {
            const std::size_t c = trackChannels[k];
            const Binding& b = _bindings[c];
            if (!b.token)
                continue;
            // A clip at weight 0 (the last frame of its fade-out) still claims the channel,
            // so the channel comes to rest instead of stopping a step short of it.
            _weights[c] = std::max(_weights[c], 0.0f);
            if (p.weight <= 0.0f)
                continue;
            const ClipTrack& track = clip->tracks[k];
            float v[Keyframes::kMaxComponents];
            track.keys.Evaluate(t, v);
            glm::vec4 value;
            // The Euler curves are evaluated within the track, but clips are blended as
            // quaternions. Each is turned toward the rest rotation, the one reference the clips of
            // a channel share and the value that fills in below.
            if (track.property == ClipProperty::Rotation) {
                value = ToVec4(QuatFromEulerDegrees({v[0], v[1], v[2]}));
                // Quaternions q and -q are one rotation: add them the same way round.
                if (glm::dot(value, b.rest) < 0.0f)
                    value = -value;
            } else if (track.keys.Components() == 3) {
                value = {v[0], v[1], v[2], 0.0f};
            } else {
                value = {v[0], 0.0f, 0.0f, 0.0f};
            }
            _sum[c] += p.weight * value;
            _weights[c] += p.weight;
        }
    }
    const std::vector<AnimatorChannel>& channels = _graph->Channels();
    for (std::size_t c = 0; c < channels.size(); ++c) {
        // If the clips give a channel 0.25 in all, it gets their quarter plus three quarters of
        // rest, and at 0 it gets rest alone. A total of 1 or a little above is divided out, so
        // rounding does not scale the value.
        const float w = _weights[c];
        const Binding& b = _bindings[c];
        if (w < 0.0f || !b.Live())
            continue;
        // Where a clip of the blend leaves the channel alone, the rest value fills in.
        glm::vec4 v = w < 1.0f ? _sum[c] + (1.0f - w) * b.rest : _sum[c] / w;
        switch (channels[c].property) {
            case ClipProperty::Position:
                b.transform->SetLocalPosition(glm::vec3(v));
                break;
            case ClipProperty::Rotation:
                b.transform->SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z));
                break;
            case ClipProperty::Scale:
                b.transform->SetLocalScale(glm::vec3(v));
                break;
            case ClipProperty::Field:
                *b.field = v.x;
                break;
            case ClipProperty::BlendShape:
                b.shapes->SetBlendShapeWeight(b.shape, v.x);
                break;
        }
    }
}

void Animator::CallEvent(const AnimationClip& clip, const ClipEvent& event) {
    if (CallOperation(GetGameObject(), event.operation) > 0)
        return;
    // The warning comes once per operation name for this animator; a looping clip would otherwise
    // repeat it on every pass.
    const int hash = AnimatorHash(event.operation);
    if (std::find(_reportedEvents.begin(), _reportedEvents.end(), hash) != _reportedEvents.end())
        return;
    _reportedEvents.push_back(hash);
    Log::Warning("Animator on \"{}\": no component takes the event \"{}\" of clip \"{}\"",
                 GetGameObject().Name(), event.operation, clip.Name());
}

bool Animator::FireEvents(AnimatorPlayback& p) {
    const AnimationClip* clip = _graph->states[p.state].clip;
    // Only a Ready clip has its events in time order, which both loops below rely on. Time that
    // did not move, as at speed 0, fires nothing.
    if (!clip || !clip->Ready() || clip->events.empty() || !(p.time > p.previousTime))
        return true;
    const std::vector<ClipEvent>& events = clip->events;
    const double d = clip->duration;
    int calls = 0;
    if (clip->loop) {
        // Each event fires at its time in every pass, on the frame whose span of clip time
        // [previous, now) holds that instant: once per pass, whatever the frame time.
        while (static_cast<double>(p.pass) * d + events[p.nextEvent].time < p.time) {
            // For an event at 0.5 in a 1 s clip, a frame that takes the time from 0.4 to 2.6 calls
            // it three times, for 0.5, 1.5 and 2.5. The cursor moves on before the call, so an
            // event that switches the animator off is not fired again on return.
            const ClipEvent& e = events[p.nextEvent];
            if (++p.nextEvent == events.size()) {
                p.nextEvent = 0;
                ++p.pass;
            }
            CallEvent(*clip, e);
            if (!StillRunning())
                return false;
            if (++calls == kMaxEventCallsPerFrame) {
                // Puts the cursor on the first event not yet due. At 7.3 s in a 1 s clip that is
                // pass 7, 0.3 into it: an event at 0.2 is skipped and one at 0.5 comes next. With
                // none left in this pass, the first event of the next one follows.
                p.pass = static_cast<std::int64_t>(std::floor(p.time / d));
                const double into = p.time - static_cast<double>(p.pass) * d;
                p.nextEvent = 0;
                while (p.nextEvent < events.size() && events[p.nextEvent].time < into)
                    ++p.nextEvent;
                if (p.nextEvent == events.size()) {
                    p.nextEvent = 0;
                    ++p.pass;
                }
                break;
            }
        }
        return true;
    }
    // A clip that plays once fires what is left when it reaches its end, the events at
    // the very end included.
    while (p.nextEvent < events.size() &&
           (static_cast<double>(events[p.nextEvent].time) < p.time || p.time >= d)) {
        // The cursor stays past the last event, so holding the final pose fires nothing more. The
        // events come again only with a new playback of the state, which has a cursor of its own.
        CallEvent(*clip, events[p.nextEvent++]);
        if (!StillRunning())
            return false;
    }
    return true;
}

bool Animator::Notify() {
    // One at a time: what a behaviour does may switch the animator off, and the rest
    // then waits for the frame it is switched on again.
    while (!_notifications.empty()) {
        // Copied and taken off the queue before any behaviour runs, so that it is not delivered a
        // second time if one of them switches the animator off.
        const Notification n = _notifications.front();
        _notifications.erase(_notifications.begin());
        const AnimatorStateInfo info = InfoOf(n.state, n.time);
        // There is no check inside this loop: all behaviours of the state hear of the change, and
        // only the notifications after it wait.
        for (std::size_t i = 0; i < _behaviours[n.state].size(); ++i) {
            AnimatorStateBehaviour& b = *_behaviours[n.state][i];
            if (n.kind == Notification::Enter)
                b.OnStateEnter(*this, info);
            else
                b.OnStateExit(*this, info);
        }
        if (!StillRunning())
            return false;
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    // A callback that calls Advance again is turned away here, before it could move the clocks a
    // second time under the running pass.
    if (_advancing || !IsActiveAndEnabled())
        return;
    // Has to come before the guard below, because Sync does nothing while _advancing is set.
    Sync();
    if (!_graph || !_graph->Ready())
        return;
    if (!_channelsBound)
        BindChannels();
    // Clears the flag on every way out, the early returns included; left set, it would block Sync
    // and all later frames.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(_advancing);

    float dt = deltaTime * speed;
    // Written so that NaN also ends up as 0, along with a negative speed. Fades run on this scaled
    // time too, so at speed 0 they stand still.
    if (!(dt > 0.0f))
        dt = 0.0f;
    if (_playing.empty())
        StartPlaying(_graph->DefaultState(), 1.0f);
    // Delivers the first state's Enter and anything left from an interrupted frame before a
    // transition is picked, so parameters set by those behaviours already count in this frame.
    if (!Notify())
        return;
    // One transition per call, so a chain of states whose conditions all hold is walked one step a
    // frame.
    if (const AnimatorTransition* t = PickTransition()) {
        StartTransition(*t);
        if (!Notify())
            return;
    }

    // Each state has its own clock, and those fading out keep moving. A state entered just now
    // starts from 0 and takes this frame's step as well.
    for (AnimatorPlayback& p : _playing) {
        p.previousTime = p.time;
        p.time += static_cast<double>(dt) * _graph->states[p.state].speed;
    }
    UpdateWeights(dt);
    // The pose is written before events and updates run, so they see the parts where this frame
    // puts them and what they change is not overwritten until the next one.
    SamplePose();

    // Sync and a nested Advance hold back while _advancing is set, so _playing keeps its entries
    // through the callbacks, and the references passed here stay valid.
    for (std::size_t i = 0; i < _playing.size(); ++i) {
        if (!FireEvents(_playing[i]))
            return;
    }
    // States that are fading out get their updates too, until they leave the list.
    for (std::size_t i = 0; i < _playing.size(); ++i) {
        const AnimatorPlayback& p = _playing[i];
        if (_behaviours[p.state].empty())
            continue;
        const AnimatorStateInfo info = InfoOf(p.state, p.time);
        for (auto& b : _behaviours[p.state]) {
            b->OnStateUpdate(*this, info);
            if (!StillRunning())
                return;
        }
    }
    // Comes after the pose, so the old states were sampled once at weight 0 and the channels only
    // they animate have come to rest. The Exits queued here go out with the Notify below, in the
    // same frame.
    if (_fading && _fadeElapsed >= _fadeDuration) {
        while (_playing.size() > 1)
            StopPlaying(0);
        _playing.back().weight = _playing.back().fadeFrom = 1.0f;
        _fading = false;
    }
    Notify();
}

}  // namespace Platform
