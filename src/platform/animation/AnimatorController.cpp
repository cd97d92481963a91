/*
 * Reads an animation graph from JSON, checks it as a whole and lays out what its clips animate.
 * The field codecs come first and judge one parameter, condition, transition or state at a time,
 * so a reference to another part of the graph is kept as a name. OnLoaded then runs GraphChecker
 * over the finished graph, which computes the hashes and turns those names into indexes. Lookups
 * by hash depend on that step having run. The table of parts and channels is built later, on the
 * first call that asks for it, and kept until OnLoaded runs again.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <optional>

#include "platform/data/Bounded.h"
#include "platform/data/ContentJson.h"
#include "platform/data/ObjectReader.h"

namespace Platform {

namespace {

// Gives a suffix to append straight to an error message. It is empty when ClosestName finds
// nothing, so callers need no check of their own.
std::string Hint(std::string_view name, const std::vector<std::string_view>& names) {
    const std::string h = ClosestName(name, names);
    return h.empty() ? std::string() : " (did you mean " + Quoted(h) + "?)";
}

// A number field of the object `j` that must not be negative.
bool ReadNotNegative(const Json& j, std::string_view key, float& out, ReadContext& ctx) {
    const Json* v = Member(j, key);
    // An absent key is fine: `out` keeps the value it came with, which is how the struct's own
    // default survives.
    if (!v)
        return true;
    ScopedPath p(ctx, std::string(key));
    return ReadChecked<NotNegative<float>>(*v, out, ctx);
}

// Fails in three cases: the key is absent, its value does not read as a string, or the string is
// empty. An absent key is reported at the path of the enclosing object, because the key joins the
// path only once it is found.
bool ReadRequiredName(const Json& j, std::string_view key, std::string& out, ReadContext& ctx,
                      const char* what) {
    const Json* v = Member(j, key);
    if (!v) {
        ctx.Error("missing " + Quoted(key) + " (" + what + ")");
        return false;
    }
    ScopedPath p(ctx, std::string(key));
    if (!FieldCodec<std::string>::Read(*v, out, ctx))
        return false;
    if (out.empty()) {
        ctx.Error(std::string("the name is empty"));
        return false;
    }
    return true;
}

// What each kind of parameter can be tested for, as content writes it.
const char* ModesOf(AnimatorParameterType type) {
    // These texts mirror the cases of ModeFits below; a mode added there has to be added here too,
    // or the error message will misinform.
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "a trigger is tested by \"set\" (or no mode)";
        case AnimatorParameterType::Bool:
            return "a bool takes \"true\" or \"false\"";
        case AnimatorParameterType::Float:
            return "a float takes \"greater\" or \"less\" with a number";
        case AnimatorParameterType::Int:
            return "an int takes \"greater\", \"less\", \"equals\" or \"notEqual\" with an integer";
    }
    return "";
}

// Decides which tests a parameter kind allows. Equals and NotEqual are left to ints, so a float
// can only be compared with Greater or Less.
bool ModeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::Set;
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::True || mode == ConditionMode::False;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
                   mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    }
    return false;
}

}  // namespace

// ---- content codecs ---------------------------------------------------------------------

bool FieldCodec<AnimatorParameter>::Read(const Json& j, AnimatorParameter& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a parameter ({\"name\": ..., \"type\": ...}), got " + JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"name", "type", "default"}, ctx);
    // A bad name does not end the read: the result is kept in `ok` so that mistakes in the type
    // and default are reported in the same pass.
    bool ok = ReadRequiredName(j, "name", out.name, ctx, "the parameter's name");
    // The type has to be known before the default is read, because it selects which of the default
    // fields is filled and how the JSON value is parsed.
    if (const Json* t = Member(j, "type")) {
        ScopedPath p(ctx, "type");
        if (!FieldCodec<AnimatorParameterType>::Read(*t, out.type, ctx))
            return false;
    } else {
        ctx.Error("missing \"type\" (float, int, bool or trigger)");
        return false;
    }
    const Json* d = Member(j, "default");
    if (!d)
        return ok;
    ScopedPath p(ctx, "default");
    switch (out.type) {
        case AnimatorParameterType::Float:
            // The read stands before `&& ok` on purpose: the other way round, an earlier failure
            // would skip it and its errors would go unreported. The codecs below use the same
            // order.
            return FieldCodec<float>::Read(*d, out.defaultFloat, ctx) && ok;
        case AnimatorParameterType::Int:
            return FieldCodec<int>::Read(*d, out.defaultInt, ctx) && ok;
        case AnimatorParameterType::Bool:
            return FieldCodec<bool>::Read(*d, out.defaultBool, ctx) && ok;
        case AnimatorParameterType::Trigger:
            ctx.Error("a trigger has no default: it starts unset");
            return false;
    }
    return ok;
}

// A trigger gets no "default" key, since Read refuses one; the other kinds write theirs even when
// it was never set in content.
Json FieldCodec<AnimatorParameter>::Write(const AnimatorParameter& v) {
    Json j{{"name", v.name}, {"type", EnumName(v.type)}};
    switch (v.type) {
        case AnimatorParameterType::Float:
            j["default"] = v.defaultFloat;
            break;
        case AnimatorParameterType::Int:
            j["default"] = v.defaultInt;
            break;
        case AnimatorParameterType::Bool:
            j["default"] = v.defaultBool;
            break;
        case AnimatorParameterType::Trigger:
            break;
    }
    return j;
}

// The parameter's kind is not known here, as a condition holds only its name. So this records what
// was written (hasMode, hasValue, valueIsInteger) and leaves it to GraphChecker::CheckCondition to
// decide whether that suits the parameter.
bool FieldCodec<AnimatorCondition>::Read(const Json& j, AnimatorCondition& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(
            "expected a condition ({\"parameter\": ..., \"mode\": ..., \"value\": ...}), "
            "got " +
            JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"parameter", "mode", "value"}, ctx);
    bool ok = ReadRequiredName(j, "parameter", out.parameter, ctx, "the parameter it tests");
    if (const Json* m = Member(j, "mode")) {
        ScopedPath p(ctx, "mode");
        out.hasMode = FieldCodec<ConditionMode>::Read(*m, out.mode, ctx);
        ok = out.hasMode && ok;
    }
    if (const Json* v = Member(j, "value")) {
        ScopedPath p(ctx, "value");
        if (!v->is_number()) {
            ctx.Error("expected a number, got " + JsonTypeName(*v));
            return false;
        }
        // Kept as a double for both kinds of number; valueIsInteger below remembers how it was
        // written. hasValue is set only after the number has passed the finite check.
        out.value = v->get<double>();
        if (!std::isfinite(out.value)) {
            ctx.Error("number is out of range");
            return false;
        }
        out.hasValue = true;
        // Goes by the notation, not the amount: 3 counts as an integer and 3.0 does not, so 3.0 is
        // later refused for an int parameter.
        out.valueIsInteger = v->is_number_integer();
    }
    return ok;
}

Json FieldCodec<AnimatorCondition>::Write(const AnimatorCondition& v) {
    Json j{{"parameter", v.parameter}, {"mode", EnumName(v.mode)}};
    if (v.hasValue) {
        // Written back in its original notation. An integer threshold of 3 must come out as 3,
        // because 3.0 would read back with valueIsInteger false and fail the check against an int
        // parameter.
        if (v.valueIsInteger)
            j["value"] = static_cast<long long>(v.value);
        else
            j["value"] = v.value;
    }
    return j;
}

bool FieldCodec<AnimatorTransition>::Read(const Json& j, AnimatorTransition& out,
                                          ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a transition ({\"to\": ..., \"conditions\": [...]}), got " +
                  JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"to", "duration", "exitTime", "canTransitionToSelf", "conditions"}, ctx);
    bool ok = ReadRequiredName(j, "to", out.to, ctx, "the state it leads to");
    ok = ReadNotNegative(j, "duration", out.duration, ctx) && ok;
    // A negative exitTime stands for "none" in Write and CheckTransition, so content may not give
    // a negative number itself; leaving the key out is the way to have no exit time.
    if (Member(j, "exitTime"))
        ok = ReadNotNegative(j, "exitTime", out.exitTime, ctx) && ok;
    if (const Json* s = Member(j, "canTransitionToSelf")) {
        ScopedPath p(ctx, "canTransitionToSelf");
        ok = FieldCodec<bool>::Read(*s, out.canTransitionToSelf, ctx) && ok;
    }
    if (const Json* c = Member(j, "conditions")) {
        ScopedPath p(ctx, "conditions");
        ok = FieldCodec<std::vector<AnimatorCondition>>::Read(*c, out.conditions, ctx) && ok;
    }
    return ok;
}

// `target` is not written: it is an index that CheckTransition works out again from `to` after
// each load.
Json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v) {
    Json j{{"to", v.to},
           {"duration", v.duration},
           {"conditions", FieldCodec<std::vector<AnimatorCondition>>::Write(v.conditions)}};
    // A negative exitTime must be left out, since Read would reject it as a number below zero.
    if (v.exitTime >= 0.0f)
        j["exitTime"] = v.exitTime;
    if (v.canTransitionToSelf)
        j["canTransitionToSelf"] = true;
    return j;
}

namespace {

// Creates the prototype named by "type" and fills its fields from the same object. Returns null
// after reporting an error when the type is missing, is not a string, is unknown or is not a state
// behaviour.
std::shared_ptr<AnimatorStateBehaviour> ReadBehaviour(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a behaviour ({\"type\": ..., fields}), got " + JsonTypeName(j));
        return nullptr;
    }
    const Json* t = Member(j, "type");
    if (!t) {
        ctx.Error("missing \"type\" (the registered behaviour type)");
        return nullptr;
    }
    const TypeInfo* type = nullptr;
    std::shared_ptr<AnimatorStateBehaviour> prototype;
    {
        ScopedPath p(ctx, "type");
        if (!t->is_string()) {
            ctx.Error("expected a behaviour type name, got " + JsonTypeName(*t));
            return nullptr;
        }
        const std::string& name = t->get_ref<const std::string&>();
        type = TypeRegistry::Global().Find(name);
        if (!type) {
            // The suggestions come from every registered asset type, so one that is not a
            // behaviour can be offered too; the cast below decides what is accepted.
            std::vector<std::string_view> names;
            for (const TypeInfo* info : TypeRegistry::Global().All()) {
                if (info->isAsset)
                    names.push_back(info->name);
            }
            ctx.Error("unknown behaviour type " + Quoted(name) + Hint(name, names));
            return nullptr;
        }
        // The new object stays in a unique_ptr until its type is proven, so an object of the wrong
        // type is destroyed on the error return. A type that cannot be created leaves this null,
        // and the cast then fails into the same error.
        std::unique_ptr<EngineObject> made =
            type->isAsset && type->create ? type->create() : nullptr;
        if (auto* behaviour = dynamic_cast<AnimatorStateBehaviour*>(made.get())) {
            // Ownership moves from `made` to `prototype`; without the release both would delete
            // the object.
            made.release();
            prototype.reset(behaviour);
        } else {
            ctx.Error(Quoted(name) + " is not a state behaviour type");
            return nullptr;
        }
        prototype->SetName(name);
    }
    // Done outside the block above so that "type" has already left the error path and field errors
    // are placed under the behaviour itself.
    ReadRegisteredFields(*prototype, *type, j, ctx, {"type"});
    return prototype;
}

}  // namespace

bool FieldCodec<AnimatorState>::Read(const Json& j, AnimatorState& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a state ({\"name\": ..., \"clip\": ...}), got " + JsonTypeName(j));
        return false;
    }
    CheckKeys(j, {"name", "clip", "speed", "transitions", "behaviours"}, ctx);
    // In place: the clip's name is resolved later, into this very state.
    bool ok = ReadRequiredName(j, "name", out.name, ctx, "the state's name");
    if (const Json* c = Member(j, "clip")) {
        ScopedPath p(ctx, "clip");
        ok = FieldCodec<AnimationClip*>::Read(*c, out.clip, ctx) && ok;
    }
    ok = ReadNotNegative(j, "speed", out.speed, ctx) && ok;
    if (const Json* t = Member(j, "transitions")) {
        ScopedPath p(ctx, "transitions");
        ok = FieldCodec<std::vector<AnimatorTransition>>::Read(*t, out.transitions, ctx) && ok;
    }
    if (const Json* b = Member(j, "behaviours")) {
        ScopedPath p(ctx, "behaviours");
        if (!b->is_array()) {
            ctx.Error("expected an array of behaviours, got " + JsonTypeName(*b));
            return false;
        }
        // Reading replaces the list; without this, a state read into twice would gather its
        // behaviours twice.
        out.behaviours.clear();
        for (std::size_t i = 0; i < b->size(); ++i) {
            // The path uses the index in the JSON array, which can differ from the position in
            // out.behaviours, because a behaviour that failed to read is not stored. The loop goes
            // on after a failure so that the rest are checked as well.
            ScopedPath at(ctx, i);
            if (auto behaviour = ReadBehaviour((*b)[i], ctx))
                out.behaviours.push_back(std::move(behaviour));
            else
                ok = false;
        }
    }
    return ok;
}

Json FieldCodec<AnimatorState>::Write(const AnimatorState& v) {
    Json behaviours = Json::array();
    for (const auto& b : v.behaviours) {
        Json entry = Json::object();
        // Looked up by the object's dynamic type, since the list holds base pointers. An
        // unregistered type leaves the entry an empty object.
        if (const TypeInfo* type = TypeRegistry::Global().Find(typeid(*b))) {
            entry = WriteFields(*b, *type);
            // Has to follow WriteFields, whose result replaces the whole entry and would wipe out
            // a "type" set earlier.
            entry["type"] = type->name;
        }
        behaviours.push_back(std::move(entry));
    }
    return Json{{"name", v.name},
                {"clip", FieldCodec<AnimationClip*>::Write(v.clip)},
                {"speed", v.speed},
                {"transitions", FieldCodec<std::vector<AnimatorTransition>>::Write(v.transitions)},
                {"behaviours", std::move(behaviours)}};
}

// ---- the graph ----------------------------------------------------------------------------

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("states", &AnimatorController::states);
    t.Field("anyState", &AnimatorController::anyState);
    t.Field("defaultState", &AnimatorController::defaultState);
}

namespace {

// Checks the links between the parts of a graph and, in the same walk, fills in the derived
// members: hashes, transition targets and condition indexes. An error is noted and the walk goes
// on, so one run reports as many mistakes as it can. It holds references only, so the graph and
// the context must outlive it.
class GraphChecker {
public:
    GraphChecker(AnimatorController& graph, ReadContext& ctx) : _graph(graph), _ctx(ctx) {}

    bool Run() {
        CheckParameters();
        CheckStates();
        for (std::size_t s = 0; s < _graph.states.size(); ++s) {
            // Scoped paths nest, so an error in the first transition of the third state is
            // reported under states, 2, transitions, 0.
            ScopedPath inStates(_ctx, "states");
            ScopedPath at(_ctx, s);
            ScopedPath inTransitions(_ctx, "transitions");
            for (std::size_t t = 0; t < _graph.states[s].transitions.size(); ++t) {
                ScopedPath tp(_ctx, t);
                CheckTransition(_graph.states[s].transitions[t]);
            }
        }
        ScopedPath inAny(_ctx, "anyState");
        for (std::size_t t = 0; t < _graph.anyState.size(); ++t) {
            ScopedPath tp(_ctx, t);
            CheckTransition(_graph.anyState[t]);
        }
        return _ok;
    }

    // Stays 0, the first state, when content names no default or names one that does not exist;
    // the latter also fails the run.
    std::size_t defaultState = 0;

private:
    void Fail(std::string message) {
        _ctx.Error(std::move(message));
        _ok = false;
    }

    void CheckParameters() {
        ScopedPath in(_ctx, "parameters");
        for (std::size_t i = 0; i < _graph.parameters.size(); ++i) {
            AnimatorParameter& p = _graph.parameters[i];
            // The same hash that Animator::StringToHash gives callers, which is what lets their
            // ids match in FindParameter.
            p.hash = AnimatorHash(p.name);
            for (std::size_t e = 0; e < i; ++e) {
                const AnimatorParameter& earlier = _graph.parameters[e];
                // Different names with one hash are refused as well, because FindParameter stops
                // at the first match and the later parameter could never be reached by id. Each
                // parameter yields at most one error: with the same name at 0, 1 and 2, the errors
                // are at 1 and 2, and both point to 0.
                if (earlier.name == p.name || earlier.hash == p.hash) {
                    ScopedPath at(_ctx, i);
                    ScopedPath name(_ctx, "name");
                    Fail(earlier.name == p.name
                             ? "a second parameter " + Quoted(p.name) + " (the first is at " +
                                   std::to_string(e) + ")"
                             : "parameters " + Quoted(earlier.name) + " and " + Quoted(p.name) +
                                   " have the same hash: rename one");
                    break;
                }
            }
        }
    }

    void CheckStates() {
        // Without states there is nothing for a default to name, so the check ends here with this
        // single error.
        if (_graph.states.empty()) {
            ScopedPath in(_ctx, "states");
            Fail("a graph needs at least one state");
            return;
        }
        for (std::size_t i = 0; i < _graph.states.size(); ++i) {
            AnimatorState& s = _graph.states[i];
            s.hash = AnimatorHash(s.name);
            for (std::size_t e = 0; e < i; ++e) {
                if (_graph.states[e].name == s.name || _graph.states[e].hash == s.hash) {
                    ScopedPath in(_ctx, "states");
                    ScopedPath at(_ctx, i);
                    ScopedPath name(_ctx, "name");
                    Fail(_graph.states[e].name == s.name
                             ? "a second state " + Quoted(s.name) + " (the first is at " +
                                   std::to_string(e) + ")"
                             : "states " + Quoted(_graph.states[e].name) + " and " +
                                   Quoted(s.name) + " have the same hash: rename one");
                    break;
                }
            }
        }
        // An empty name means that none was chosen, which is allowed; `defaultState` then keeps
        // its initial 0.
        if (!_graph.defaultState.empty()) {
            if (auto found = FindState(_graph.defaultState)) {
                defaultState = *found;
            } else {
                ScopedPath p(_ctx, "defaultState");
                Fail("no state " + Quoted(_graph.defaultState) + StateHint(_graph.defaultState));
            }
        }
    }

    void CheckTransition(AnimatorTransition& t) {
        if (auto found = FindState(t.to)) {
            t.target = *found;
        } else {
            ScopedPath p(_ctx, "to");
            Fail("no state " + Quoted(t.to) + StateHint(t.to));
        }
        // Only a negative exitTime counts as absent, so an unconditional transition with an
        // exitTime of 0 is accepted.
        if (t.conditions.empty() && t.exitTime < 0.0f)
            Fail(
                "a transition with no condition needs an \"exitTime\" (it would be taken every "
                "frame)");
        ScopedPath in(_ctx, "conditions");
        for (std::size_t c = 0; c < t.conditions.size(); ++c) {
            ScopedPath at(_ctx, c);
            CheckCondition(t.conditions[c]);
        }
    }

    void CheckCondition(AnimatorCondition& c) {
        // The parameter count serves as "not found", as no valid index can equal it. The loop runs
        // to the end, so the last of several equal names would win, but CheckParameters has
        // already failed such a graph.
        std::size_t index = _graph.parameters.size();
        for (std::size_t i = 0; i < _graph.parameters.size(); ++i) {
            if (_graph.parameters[i].name == c.parameter)
                index = i;
        }
        if (index == _graph.parameters.size()) {
            std::vector<std::string_view> names;
            for (auto& p : _graph.parameters)
                names.push_back(p.name);
            ScopedPath p(_ctx, "parameter");
            Fail("no parameter " + Quoted(c.parameter) + Hint(c.parameter, names));
            return;
        }
        c.index = index;
        const AnimatorParameter& param = _graph.parameters[index];
        // A trigger has just one possible test, so the mode may be omitted and is filled in here.
        // Setting hasMode as well makes a later run over the same graph see a complete condition.
        // Other kinds have no mode to fall back on.
        if (!c.hasMode && param.type == AnimatorParameterType::Trigger) {
            c.mode = ConditionMode::Set;
            c.hasMode = true;
        }
        const std::string what = EnumName(param.type) + " parameter " + Quoted(param.name);
        if (!c.hasMode) {
            Fail("missing \"mode\" for " + what + " (" + ModesOf(param.type) + ")");
            return;
        }
        if (!ModeFits(c.mode, param.type)) {
            ScopedPath p(_ctx, "mode");
            Fail(Quoted(EnumName(c.mode)) + " does not fit " + what + " (" + ModesOf(param.type) +
                 ")");
            return;
        }
        // Floats and ints need a threshold, bools and triggers must not have one, and an int's
        // threshold must also be written as an integer: "greater" with 2.5 passes for a float
        // parameter and fails for an int.
        const bool needsValue =
            param.type == AnimatorParameterType::Float || param.type == AnimatorParameterType::Int;
        if (needsValue && !c.hasValue) {
            Fail("missing \"value\" for " + what + " (the threshold it is compared with)");
        } else if (!needsValue && c.hasValue) {
            ScopedPath p(_ctx, "value");
            Fail("a condition on " + what + " takes no value");
        } else if (param.type == AnimatorParameterType::Int && !c.valueIsInteger) {
            ScopedPath p(_ctx, "value");
            Fail(what + " is compared with an integer, got " + fmt::format("{}", c.value));
        }
    }

    // Matches by name, unlike AnimatorController::FindState, which goes by hash; content refers to
    // states by name.
    std::optional<std::size_t> FindState(const std::string& name) const {
        for (std::size_t i = 0; i < _graph.states.size(); ++i) {
            if (_graph.states[i].name == name)
                return i;
        }
        return std::nullopt;
    }
    std::string StateHint(const std::string& name) const {
        std::vector<std::string_view> names;
        for (auto& s : _graph.states)
            names.push_back(s.name);
        return Hint(name, names);
    }

    AnimatorController& _graph;
    ReadContext& _ctx;
    bool _ok = true;
};

}  // namespace

void AnimatorController::OnLoaded(ReadContext& ctx) {
    GraphChecker checker(*this, ctx);
    // The graph becomes ready only if this whole check passes. Indexes that could not be resolved
    // are left as they were, so they must not be relied on while `_ready` is false.
    _ready = checker.Run();
    _defaultState = checker.defaultState;
    // Only marks the layout as stale. It is not built here because clip names are resolved after
    // the states have been read, and the layout needs the clips' tracks.
    _layoutBuilt = false;
}

// Runs the same checks as a load, with the errors going to the caller's list. That list may
// already hold entries, so only growth counts: with 2 on entry and 2 afterwards the graph passes,
// provided it is also ready.
bool AnimatorController::Prepare(std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    ReadContext ctx("animation graph \"" + Name() + "\"", errors, nullptr);
    OnLoaded(ctx);
    return errors.size() == before && _ready;
}

// Returns the index of the parameter, or -1 when no hash matches. The hashes are filled in by
// GraphChecker, so OnLoaded or Prepare has to come first.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// Works as FindParameter does, over the states, and likewise gives -1 for an unknown hash.
int AnimatorController::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns true the first time a hash is passed and false from then on. The record belongs to the
// graph, so all animators that play it share one report per hash, and OnLoaded does not clear it.
bool AnimatorController::FirstReport(int hash) const {
    if (std::find(_reported.begin(), _reported.end(), hash) != _reported.end())
        return false;
    _reported.push_back(hash);
    return true;
}

// The reference is to the cached list itself, whose contents are replaced when the layout is
// rebuilt after another OnLoaded; the same holds for the two getters below.
const std::vector<std::string>& AnimatorController::Parts() const {
    BuildLayout();
    return _parts;
}

const std::vector<AnimatorChannel>& AnimatorController::Channels() const {
    BuildLayout();
    return _channels;
}

const std::vector<std::size_t>& AnimatorController::TrackChannels(std::size_t state) const {
    BuildLayout();
    // The state index is not checked here: it must be below the number of states the layout was
    // built for.
    return _trackChannels[state];
}

// Merges the tracks of all clips into one list of channels, so that clips animating the same
// target share a slot and can be mixed there. Say state 0's clip has two tracks on one part and
// state 1's clip has a single track with the same target as the second: the result is one part,
// channels 0 and 1, and the track lists {0, 1} and {1}.
void AnimatorController::BuildLayout() const {
    if (_layoutBuilt)
        return;
    _layoutBuilt = true;
    _parts.clear();
    _channels.clear();
    // One list per state from the start, so that a state skipped below keeps an empty list and the
    // indexes still match `states`.
    _trackChannels.assign(states.size(), {});
    for (std::size_t s = 0; s < states.size(); ++s) {
        const AnimationClip* clip = states[s].clip;
        // A clip that is not ready at this moment adds no channels, and the result stays cached
        // until OnLoaded marks it stale.
        if (!clip || !clip->Ready())
            continue;
        for (const ClipTrack& track : clip->tracks) {
            auto channel =
                std::find_if(_channels.begin(), _channels.end(),
                             [&](const AnimatorChannel& c) { return c.track->SameTarget(track); });
            if (channel == _channels.end()) {
                auto part = std::find(_parts.begin(), _parts.end(), track.path);
                if (part == _parts.end())
                    part = _parts.insert(_parts.end(), track.path);
                // The channel keeps a pointer to the first track seen for its target, and later
                // tracks are compared through it. The clip's track list must therefore stay in
                // place for as long as this layout is used.
                _channels.push_back(
                    {static_cast<std::size_t>(part - _parts.begin()), track.property, &track});
                // push_back may move the vector's storage and invalidate the iterator from the
                // search, so it is taken afresh.
                channel = _channels.end() - 1;
            }
            // Exactly one entry is added per track, in track order, so entry i of a state's list
            // belongs to track i of its clip.
            _trackChannels[s].push_back(static_cast<std::size_t>(channel - _channels.begin()));
        }
    }
}

}  // namespace Platform
