/*
 * Turns the JSON text of an animator controller into a checked object, and registers the loader
 * that does so for controller files. FromJson reads parameters, then states, then the default
 * state, then transitions, since each later part refers by name to earlier ones. Anything wrong
 * throws std::invalid_argument, so a half-built controller is never returned. Behaviours are
 * stored as a type and raw fields, from which MakeBehaviour creates a new object on each call.
 */
#include "engine/media/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonParseError.h"
#include "engine/media/AnimatorStateBehaviour.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/LoadContext.h"
#include "engine/serial/SerialError.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Since it never returns, callers may use a checked pointer right after it, and ParseType and
// ParseMode can end on it without a return value.
[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("animator controller: " + what); }

// Nullptr means the key is absent; a member set to null is present and goes on to the caller's
// type check. The pointer leads into obj and lasts only as long as it does.
const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string Text(const Json& obj, const char* key, const std::string& where, bool required = true) {
    const Json* v = Member(obj, key);
    if (!v) {
        if (required) Fail(where + " lacks \"" + key + "\"");
        return {};
    }
    if (!v->is_string()) Fail(where + ": \"" + key + "\" must be a text");
    return v->get<std::string>();
}

float Number(const Json& v, const std::string& where) {
    if (!v.is_number()) Fail(where + " must be a number");
    double d = v.get<double>();
    // Checked while still a double, because a value such as 1e39 is finite there but does not fit
    // a float, and converting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Fail(where + " is out of range");
    return static_cast<float>(d);
}

const Json& List(const Json& obj, const char* key, const std::string& where) {
    // Static because a reference is returned and callers loop over it. An absent list thus reads
    // as an empty one.
    static const Json empty = Json::array();
    const Json* v = Member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(where + ": \"" + key + "\" must be a list");
    return *v;
}

AnimatorParameterType ParseType(const std::string& s, const std::string& where) {
    for (auto t : {AnimatorParameterType::Bool, AnimatorParameterType::Int, AnimatorParameterType::Float,
                   AnimatorParameterType::Trigger}) {
        // Compares with the names used in messages, so the spelling in files and in errors is the
        // same.
        if (s == AnimatorParameterTypeName(t)) return t;
    }
    Fail(where + ": unknown parameter type \"" + s + "\"");
}

AnimatorController::ConditionMode ParseMode(const std::string& s, const std::string& where) {
    using M = AnimatorController::ConditionMode;
    if (s == "If") return M::If;
    if (s == "IfNot") return M::IfNot;
    if (s == "Greater") return M::Greater;
    if (s == "Less") return M::Less;
    if (s == "Equals") return M::Equals;
    if (s == "NotEqual") return M::NotEqual;
    Fail(where + ": unknown condition mode \"" + s + "\"");
}

// Lets through only pairs that ConditionHolds can evaluate as meant. A float has no Equals or
// NotEqual, and a trigger has no IfNot.
bool ModeFits(AnimatorController::ConditionMode m, AnimatorParameterType t) {
    using M = AnimatorController::ConditionMode;
    switch (t) {
        case AnimatorParameterType::Bool:
            return m == M::If || m == M::IfNot;
        case AnimatorParameterType::Trigger:
            return m == M::If;
        case AnimatorParameterType::Int:
            return m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEqual;
        case AnimatorParameterType::Float:
            return m == M::Greater || m == M::Less;
    }
    return false;
}

// Behaviour fields live in the controller file, outside any scene: assets resolve by resource
// path, references to scene objects do not exist.
class BehaviourFieldsContext : public LoadContext {
public:
    Object* LoadReference(const Json& value, const std::string& where) override {
        // Null is allowed and leaves the reference empty; any other value is an error rather than
        // being dropped silently.
        if (value.is_null()) return nullptr;
        throw SerialError(where + ": a state behaviour cannot refer to scene objects");
    }
    Ref<Asset> LoadAsset(const Json& value, const Accept& accept, const std::string& kind,
                         const std::string& where) override {
        if (value.is_null()) return {};
        if (!value.is_string()) throw SerialError(where + ": expected a resource path or null");
        Ref<Asset> a;
        try {
            a = Resources::LoadReference(value.get_ref<const std::string&>(), accept);
        } catch (const std::exception& e) {
            // Rethrown as SerialError, the type FromJson catches to add the name of the state.
            throw SerialError(where + ": " + e.what());
        }
        if (!a) throw SerialError(where + ": " + kind + " '" + value.get<std::string>() + "' not found in the resources");
        return a;
    }
};

// The variable exists to run this lambda during static initialization, which puts the loader in
// place without a call from elsewhere.
const bool loaderRegistered = [] {
    AssetLoaders::Register({"AnimatorController", {".controller.json"}, [](const AssetSource& src) {
                                Ref<AnimatorController> c;
                                try {
                                    c = AnimatorController::FromJson(src.bytes);
                                } catch (const std::invalid_argument& e) {
                                    // Changes the exception type and adds the file's path, which
                                    // FromJson does not know as it sees only the text.
                                    throw std::runtime_error(src.file.string() + ": " + e.what());
                                }
                                return std::vector<Ref<Asset>>{c};
                            }});
    return true;
}();

}  // namespace

Ref<AnimatorStateBehaviour> AnimatorController::MakeBehaviour(const BehaviourEntry& entry) {
    Ref<AnimatorStateBehaviour> b = AnimatorStateBehaviourRegistry::Create(entry.type);
    if (!b) Fail("unknown behaviour type \"" + entry.type + "\"");
    BehaviourFieldsContext ctx;
    FieldVisitor v(ctx, entry.fields, "state behaviour " + entry.type);
    b->Fields(v);
    // Has to follow Fields, since only then is it known which of the entry's fields the behaviour
    // asked for.
    v.CheckAllVisited();
    return b;
}

Ref<AnimatorController> AnimatorController::FromJson(std::string_view text) {
    Json root;
    try {
        // The shared reader: duplicate member names and runaway nesting are refused too.
        root = JsonNode::ParseTree(text, "animator controller");
    } catch (const JsonParseError& e) {
        Fail(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) Fail("the root must be an object");
    auto c = MakeRef<AnimatorController>();

    for (const Json& p : List(root, "parameters", "the root")) {
        const std::string where = "parameter";
        if (!p.is_object()) Fail("a parameter must be an object");
        Parameter param;
        param.name = Text(p, "name", where);
        param.type = ParseType(Text(p, "type", where + " \"" + param.name + "\""), where + " \"" + param.name + "\"");
        // Lookups stop at the first match, so a second parameter of the same name could never be
        // reached.
        if (c->FindParameter(param.name)) Fail("parameter \"" + param.name + "\" is defined twice");
        if (const Json* d = Member(p, "default")) {
            const std::string dwhere = "default of parameter \"" + param.name + "\"";
            // Without a default the parameter keeps its initial value. A trigger takes a boolean
            // as well, and true means it is already raised when the controller is set.
            switch (param.type) {
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    if (!d->is_boolean()) Fail(dwhere + " must be a boolean");
                    param.defaultBool = d->get<bool>();
                    break;
                case AnimatorParameterType::Int:
                    // A number held as floating point is refused even when it is whole, such as
                    // 1.0.
                    if (!d->is_number_integer()) Fail(dwhere + " must be an integer");
                    if (d->get<std::int64_t>() < INT32_MIN || d->get<std::int64_t>() > INT32_MAX) {
                        Fail(dwhere + " is out of range");
                    }
                    param.defaultInt = static_cast<int>(d->get<std::int64_t>());
                    break;
                case AnimatorParameterType::Float:
                    param.defaultFloat = Number(*d, dwhere);
                    break;
            }
        }
        c->parameters_.push_back(std::move(param));
    }

    for (const Json& s : List(root, "states", "the root")) {
        if (!s.is_object()) Fail("a state must be an object");
        State state;
        state.name = Text(s, "name", "state");
        const std::string where = "state \"" + state.name + "\"";
        // The name is reserved for "from" in transitions, where Animator reads it as any state; a
        // real state so named could not be told apart.
        if (state.name == AnyState) Fail("\"*\" is not a state name");
        if (c->FindState(state.name) >= 0) Fail(where + " is defined twice");
        if (const Json* d = Member(s, "duration")) {
            state.duration = Number(*d, where + " duration");
            // Zero is allowed: Animator treats such a state as finished once time has passed in
            // it.
            if (state.duration < 0) Fail(where + " duration must not be negative");
        }
        if (const Json* l = Member(s, "loop")) {
            if (!l->is_boolean()) Fail(where + ": \"loop\" must be a boolean");
            state.loop = l->get<bool>();
        }
        for (const Json& b : List(s, "behaviours", where)) {
            if (!b.is_object()) Fail(where + ": a behaviour must be an object");
            BehaviourEntry entry;
            entry.type = Text(b, "type", where + " behaviour");
            // MakeBehaviour checks the type too, but its error is not a SerialError and would pass
            // the catch below without naming the state.
            if (!AnimatorStateBehaviourRegistry::Contains(entry.type)) {
                Fail(where + ": unknown behaviour type \"" + entry.type + "\"");
            }
            const Json* f = Member(b, "fields");
            // Leaving "fields" out is fine, but an explicit null is not an object and fails.
            if (f && !f->is_object()) Fail(where + ": the fields of \"" + entry.type + "\" must be an object");
            if (f) entry.fields = *f;
            // Made once here so that bad fields fail at load, not in the middle of a run.
            try {
                // The object made here is dropped at once. Those that run are made from the stored
                // entry when an Animator takes the controller.
                MakeBehaviour(entry);
            } catch (const SerialError& e) {
                Fail(where + ": " + e.what());
            }
            state.behaviours.push_back(std::move(entry));
        }
        c->states_.push_back(std::move(state));
    }
    // Needed before the default state is chosen, because front() on an empty list is undefined.
    if (c->states_.empty()) Fail("there are no states");

    if (const Json* d = Member(root, "defaultState")) {
        if (!d->is_string()) Fail("\"defaultState\" must be a text");
        c->defaultState_ = d->get<std::string>();
        if (c->FindState(c->defaultState_) < 0) Fail("default state \"" + c->defaultState_ + "\" does not exist");
    } else {
        // Without "defaultState" the first state in the file is the one entered first, so the
        // order of states matters.
        c->defaultState_ = c->states_.front().name;
    }

    // Read after all states, so a transition may name states in any order, wherever they stand in
    // the file.
    for (const Json& t : List(root, "transitions", "the root")) {
        if (!t.is_object()) Fail("a transition must be an object");
        Transition tr;
        tr.from = Text(t, "from", "transition");
        tr.to = Text(t, "to", "transition");
        const std::string where = "transition \"" + tr.from + "\" -> \"" + tr.to + "\"";
        if (tr.from != AnyState && c->FindState(tr.from) < 0) Fail(where + ": no state \"" + tr.from + "\"");
        // "*" fails here, as no state can have that name: it may stand for where a transition
        // starts but not for where it leads.
        if (c->FindState(tr.to) < 0) Fail(where + ": no state \"" + tr.to + "\"");
        // Measured in runs of the state, not seconds: 0.5 in a 4 second state means 2 seconds, and
        // 2.5 in a loop means halfway through the third run.
        if (const Json* e = Member(t, "exitTime")) tr.exitTime = Number(*e, where + " exitTime");
        for (const Json& k : List(t, "conditions", where)) {
            if (!k.is_object()) Fail(where + ": a condition must be an object");
            Condition cond;
            cond.parameter = Text(k, "parameter", where + " condition");
            // Points into parameters_, which is complete by now and no longer grows, so the
            // pointer holds.
            const Parameter* p = c->FindParameter(cond.parameter);
            if (!p) Fail(where + ": no parameter \"" + cond.parameter + "\"");
            cond.mode = ParseMode(Text(k, "mode", where + " condition"), where);
            if (!ModeFits(cond.mode, p->type)) {
                Fail(where + ": mode does not fit the " + AnimatorParameterTypeName(p->type) + " parameter \"" +
                     cond.parameter + "\"");
            }
            // Optional for every mode; If and IfNot do not look at it.
            if (const Json* th = Member(k, "threshold")) cond.threshold = Number(*th, where + " threshold");
            tr.conditions.push_back(std::move(cond));
        }
        // With nothing to check, MayFire would be true at once and the state would be left on the
        // first step after it was entered.
        if (tr.conditions.empty() && !tr.exitTime) Fail(where + " needs a condition or an exit time");
        c->transitions_.push_back(std::move(tr));
    }
    return c;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// The index also selects the state's list in Animator's behaviours_, so the order of states must
// not change once a controller is in use. Callers test for -1 before using it as an index.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
