/*
 * Runs a one-layer animation state machine. The builder methods append parameters, states and
 * transitions to a controller, and an Animator plays it with its own parameter values, current
 * state and normalized time. Setters and Play only record what is wanted; AnimatorSystem::Step7
 * then calls Advance, which takes at most one transition, moves time on and sends the clip events
 * it passed as messages to the animator's object. values_ runs parallel to the controller's
 * parameter list, so a difference in size leads to Rebind, which also returns to the initial
 * state. The Engine hooks enter and remove the animator in its scene's system.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/tree.h"
#include "platform/game.h"

namespace plat {

// ---- Controller builders ----

AnimatorController& AnimatorController::Float(const std::string& n, float def) {
    // The fields after the type are the float, int and bool defaults that Rebind copies into an
    // animator's values. Adding a parameter once an animator is bound changes the list's size, so
    // its next Advance, Play or successful parameter access rebinds it and loses its state and
    // values.
    parameters.push_back({n, AnimParamType::Float, def, 0, false});
    return *this;
}
AnimatorController& AnimatorController::Int(const std::string& n, int def) {
    parameters.push_back({n, AnimParamType::Int, 0, def, false});
    return *this;
}
AnimatorController& AnimatorController::Bool(const std::string& n, bool def) {
    parameters.push_back({n, AnimParamType::Bool, 0, 0, def});
    return *this;
}
AnimatorController& AnimatorController::Trigger(const std::string& n) {
    // A trigger shares the bool slot and starts unset; what sets it apart is that Advance clears
    // it when a transition testing it is taken.
    parameters.push_back({n, AnimParamType::Trigger, 0, 0, false});
    return *this;
}
AnimatorController& AnimatorController::State(const std::string& n, float length, bool loop,
                                              std::vector<AnimEvent> events, float speed) {
    // States are found by name and StateIndex returns the first match, so a second state with the
    // same name cannot be reached.
    states.push_back({n, length, loop, speed, std::move(events)});
    return *this;
}
AnimatorController& AnimatorController::On(const std::string& from, const std::string& to,
                                           std::vector<AnimCondition> conds) {
    // No exit time is set here, so the transition can be taken as soon as its conditions hold;
    // with an empty condition list that is the next Advance that gets to it.
    AnimTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conds);
    transitions.push_back(std::move(t));
    return *this;
}
AnimatorController& AnimatorController::AtEnd(const std::string& from, const std::string& to,
                                              std::vector<AnimCondition> conds, float exitTime) {
    // exitTime counts in clip lengths, not seconds: 0.9 on a two-second clip at speed 1 is reached
    // after 1.8 seconds. The conditions must hold as well.
    AnimTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conds);
    t.hasExitTime = true;
    t.exitTime = exitTime;
    transitions.push_back(std::move(t));
    return *this;
}

// ---- Animator ----

namespace {
const char* TypeWord(AnimParamType t) {
    switch (t) {
        case AnimParamType::Float: return "float";
        case AnimParamType::Int: return "int";
        case AnimParamType::Bool: return "bool";
        case AnimParamType::Trigger: return "trigger";
    }
    return "?";
}
// currentState returns a reference, so the answer for "no state" needs an object that outlives the
// call.
const std::string kNoState;
}  // namespace

void Animator::Validate() {
    // Rebind comes here every time an object is activated, so the result is remembered per
    // controller and the same mistakes are not logged again until another controller is assigned.
    if (validated_ && validatedFor_ == controller.get()) return;
    validated_ = true;
    validatedFor_ = controller.get();
    if (!controller) return;
    // The line's head is built only for a line written (an animator comes to life with every spawn).
    auto who = [this] { return "Animator on " + gameObject().name() + ": "; };
    const auto& c = *controller;
    if (!c.initialState.empty() && StateIndex(c.initialState) < 0)
        log().Error(who() + "initial state \"" + c.initialState + "\" does not exist; using the first state");
    for (const auto& s : c.states)
        if (!(s.length > 0) || !std::isfinite(s.length))
            log().Error(who() + "state \"" + s.name + "\" has a clip length that is not positive; it does not advance");
    for (const auto& t : c.transitions) {
        // An empty source means "from any state" and is no mistake. These checks only report;
        // Advance and Holds skip the bad entries themselves.
        if (!t.from.empty() && StateIndex(t.from) < 0)
            log().Error(who() + "transition from unknown state \"" + t.from + "\" is ignored");
        if (StateIndex(t.to) < 0) log().Error(who() + "transition to unknown state \"" + t.to + "\" is ignored");
        for (const auto& cond : t.conditions)
            if (ParamIndex(cond.parameter) < 0)
                log().Error(who() + "transition " + (t.from.empty() ? "Any" : t.from) + " -> " + t.to +
                            " tests unknown parameter \"" + cond.parameter + "\"; it is never taken");
    }
}

int Animator::ParamIndex(const std::string& name) const {
    if (!controller) return -1;
    const auto& ps = controller->parameters;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::StateIndex(const std::string& name) const {
    if (!controller) return -1;
    const auto& ss = controller->states;
    for (size_t i = 0; i < ss.size(); ++i)
        if (ss[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimState* Animator::StateAt(int index) const {
    if (!controller || index < 0 || index >= static_cast<int>(controller->states.size())) return nullptr;
    return &controller->states[static_cast<size_t>(index)];
}

// The common gate of the setters and getters: it yields null, after a warning naming the calling
// operation, when the name is unknown or the type differs. On success values_ matches the
// controller's list, so callers may index it with ParamIndex straight away.
const AnimParameter* Animator::Param(const std::string& name, AnimParamType type, const char* what) const {
    int i = ParamIndex(name);
    if (i < 0) {
        log().Warning(std::string(what) + ": animator on " + gameObject().name() + " has no parameter named \"" + name +
                      "\"");
        return nullptr;
    }
    const AnimParameter& p = controller->parameters[static_cast<size_t>(i)];
    if (p.type != type) {
        log().Warning(std::string(what) + ": parameter \"" + name + "\" of the animator on " + gameObject().name() +
                      " is a " + TypeWord(p.type) + ", not a " + TypeWord(type));
        return nullptr;
    }
    // The controller may have been assigned or extended after the last bind. Even a getter must
    // then bind first, hence the cast, or its index could lie past the end of values_.
    if (values_.size() != controller->parameters.size()) const_cast<Animator*>(this)->Rebind();
    return &p;
}

void Animator::SetFloat(const std::string& name, float v) {
    if (Param(name, AnimParamType::Float, "SetFloat")) values_[static_cast<size_t>(ParamIndex(name))].f = v;
}
void Animator::SetInteger(const std::string& name, int v) {
    if (Param(name, AnimParamType::Int, "SetInteger")) values_[static_cast<size_t>(ParamIndex(name))].i = v;
}
void Animator::SetBool(const std::string& name, bool v) {
    if (Param(name, AnimParamType::Bool, "SetBool")) values_[static_cast<size_t>(ParamIndex(name))].b = v;
}
void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a transition testing it is taken or ResetTrigger is called; it
    // does not lapse at the end of a step.
    if (Param(name, AnimParamType::Trigger, "SetTrigger")) values_[static_cast<size_t>(ParamIndex(name))].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param(name, AnimParamType::Trigger, "ResetTrigger")) values_[static_cast<size_t>(ParamIndex(name))].b = false;
}
float Animator::GetFloat(const std::string& name) const {
    return Param(name, AnimParamType::Float, "GetFloat") ? values_[static_cast<size_t>(ParamIndex(name))].f : 0.f;
}
int Animator::GetInteger(const std::string& name) const {
    return Param(name, AnimParamType::Int, "GetInteger") ? values_[static_cast<size_t>(ParamIndex(name))].i : 0;
}
bool Animator::GetBool(const std::string& name) const {
    return Param(name, AnimParamType::Bool, "GetBool") ? values_[static_cast<size_t>(ParamIndex(name))].b : false;
}
bool Animator::GetTrigger(const std::string& name) const {
    return Param(name, AnimParamType::Trigger, "GetTrigger") ? values_[static_cast<size_t>(ParamIndex(name))].b : false;
}
bool Animator::HasParameter(const std::string& name) const { return ParamIndex(name) >= 0; }

const std::string& Animator::currentState() const {
    const AnimState* s = StateAt(state_);
    return s ? s->name : kNoState;
}

// Returns the animator to its beginning: default parameter values and the initial state at time 0.
// An unknown initial state falls back to the first one, and without a controller or states state_
// is -1, which StateAt turns into null. Events at time 0 are left off here; callers that want them
// set fireAtStart_ afterwards, since this method clears it.
void Animator::Rebind() {
    Validate();
    values_.clear();
    if (controller)
        for (const auto& p : controller->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    int initial = controller ? StateIndex(controller->initialState) : -1;
    if (initial < 0 && controller && !controller->states.empty()) initial = 0;
    state_ = initial;
    normalizedTime_ = 0;
    fireAtStart_ = false;
}

// Only records the new position. The events at the entry time go out in the next FireRange, when
// Advance reads fireAtStart_.
void Animator::Enter(int state, double normalizedTime, bool fireAtStart) {
    state_ = state;
    normalizedTime_ = normalizedTime;
    fireAtStart_ = fireAtStart;
}

// Jumps to a state at once, past transitions and their conditions, and restarts it if it is
// already playing. Parameters keep their values. Starting at 0.5 skips the events before 0.5, but
// one exactly at 0.5 fires on the next Advance.
void Animator::Play(const std::string& state, float normalizedTime) {
    if (!controller) {
        log().Warning("Play: animator on " + gameObject().name() + " has no state machine");
        return;
    }
    int i = StateIndex(state);
    if (i < 0) {
        log().Warning("Play: animator on " + gameObject().name() + " has no state named \"" + state + "\"");
        return;
    }
    if (!std::isfinite(normalizedTime)) {
        log().Warning("Play: normalized time for state \"" + state + "\" is not a number; playing from 0");
        normalizedTime = 0;
    }
    // Binding must come before Enter, because Rebind would overwrite the requested state with the
    // initial one.
    if (values_.size() != controller->parameters.size()) Rebind();
    Enter(i, normalizedTime, true);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    // Layers 0 and -1 both mean the single layer here.
    if (layer != 0 && layer != -1) {
        log().Warning("Play: animator on " + gameObject().name() + " has one layer; layer " + std::to_string(layer) +
                      " does not exist");
        return;
    }
    Play(state, normalizedTime);
}

// Tells whether a transition may be taken now: its exit time is reached and every condition holds.
// Conditions are joined by "and", so an alternative needs a second transition. Advance relies on
// the false result for unknown parameters when it later indexes by them without a check.
bool Animator::Holds(const AnimTransition& t) const {
    // normalizedTime_ is not wrapped for looping clips, so an exit time of 0.75 stays reached from
    // the first cycle on, rather than once per cycle. The tolerance absorbs the rounding of summed
    // steps.
    if (t.hasExitTime && normalizedTime_ < static_cast<double>(t.exitTime) - 1e-6) return false;
    for (const auto& c : t.conditions) {
        int i = ParamIndex(c.parameter);
        if (i < 0) return false;
        const AnimParameter& p = controller->parameters[static_cast<size_t>(i)];
        const Value& v = values_[static_cast<size_t>(i)];
        float num = p.type == AnimParamType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimCondition::Mode::If: ok = v.b; break;
            case AnimCondition::Mode::IfNot: ok = !v.b; break;
            case AnimCondition::Mode::Greater: ok = num > c.threshold; break;
            case AnimCondition::Mode::Less: ok = num < c.threshold; break;
            case AnimCondition::Mode::Equals: ok = num == c.threshold; break;
            case AnimCondition::Mode::NotEqual: ok = num != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Collects the events passed between two normalized times, then sends them in time order. They are
// gathered first because a receiver may call Play or change this animator during the sending.
void Animator::FireRange(const AnimState& st, double from, double to, bool includeFrom) {
    // Events in (from, to], and at from itself when the state was just entered. A looping clip fires
    // an event once for every cycle that passes it. Times are compared with a small tolerance so that
    // an event at 0.5 fires on the 30th frame of a one-second clip, not the 31st.
    constexpr double kEps = 1e-6;
    const double lo = includeFrom ? from - kEps : from + kEps;
    const double hi = to + kEps;
    struct Due {
        double at;
        size_t index;
    };
    BorrowedList<Due> borrowed;  // an event's call may advance another animator
    std::vector<Due>& due = borrowed.get();
    for (size_t i = 0; i < st.events.size(); ++i) {
        const double e = st.events[i].time;
        if (!st.loop) {
            if ((includeFrom ? e >= lo : e > lo) && e <= hi) due.push_back({e, i});
            continue;
        }
        // Starts at the cycle that can hold the first hit, and the test below drops one that is
        // too early. With an event at 0.5 and a step from 1.4 to 1.6, k = 0 gives 0.5 and is
        // dropped, k = 1 gives 1.5 and fires, and k = 2 is past the end.
        for (double k = std::max(0.0, std::floor(lo - e)); k + e <= hi; k += 1) {
            const double at = k + e;
            if (includeFrom ? at >= lo : at > lo) due.push_back({at, i});
        }
    }
    // By time, ties in the clip's order: an insertion sort (a few events; it needs no storage).
    for (size_t i = 1; i < due.size(); ++i)
        for (size_t j = i; j > 0 && due[j].at < due[j - 1].at; --j) std::swap(due[j], due[j - 1]);
    for (const Due& d : due) {
        // An earlier event in this list may have destroyed or disabled the animator; the rest are
        // then dropped. A mere change of state does not stop them.
        if (destroyed() || !isActiveAndEnabled()) return;
        const AnimEvent& ev = st.events[d.index];
        FireEvent(ev.function, ev.arg);
    }
}

// One step: pick a transition, enter its target, then move time by dt and fire what was passed.
// Transitions are judged on the time reached by the previous step, so an exit time crossed now
// takes effect in the next one.
void Animator::Advance(double dt) {
    if (!controller) return;
    if (values_.size() != controller->parameters.size()) Rebind();
    if (!(dt > 0)) return;
    const AnimState* st = StateAt(state_);
    if (!st) return;
    // At most one transition per advance: any-state transitions first, then the current state's.
    const AnimTransition* taken = nullptr;
    // Pass 0 looks at any-state transitions, pass 1 at those leaving the current state. Within a
    // pass the order of the controller's list decides.
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (const auto& t : controller->transitions) {
            bool any = t.from.empty();
            if (pass == 0 ? !any : (any || t.from != st->name)) continue;
            int to = StateIndex(t.to);
            // Without the self check, an any-state transition on a bool that stays true would
            // restart its own target on every step.
            if (to < 0 || (any && to == state_ && !t.canTransitionToSelf)) continue;
            if (!Holds(t)) continue;
            taken = &t;
            break;
        }
    if (taken) {
        // Triggers are used up only by the transition taken; those tested by transitions that
        // failed stay pending.
        for (const auto& c : taken->conditions) {
            int i = ParamIndex(c.parameter);
            if (controller->parameters[static_cast<size_t>(i)].type == AnimParamType::Trigger)
                values_[static_cast<size_t>(i)].b = false;
        }
        Enter(StateIndex(taken->to), 0, true);
        st = StateAt(state_);
    }
    // The whole dt goes to the state just entered, so a new clip starts at 0 and moves on in the
    // same step.
    const double from = normalizedTime_;
    const bool includeFrom = fireAtStart_;
    fireAtStart_ = false;
    double to = from;
    // With dt 0.02, speed 1.5 and a two-second clip, normalized time grows by 0.015. A clip that
    // cannot advance keeps its time but still fires its entry events.
    if (st->length > 0 && std::isfinite(st->length) && st->speed > 0) to = from + dt * st->speed / st->length;
    // Time and the entry flag are stored before any event is sent, because a receiver may call
    // Play; writing them afterwards would undo its jump.
    normalizedTime_ = to;
    FireRange(*st, from, to, includeFrom);
}

void Animator::FireEvent(const std::string& function, const Arg& arg) {
    if (destroyed()) return;
    int n = gameObject().SendMessage(function, arg);
    if (n == 0)
        log().Warning("Animation event \"" + function + "\" on " + gameObject().name() +
                      " has no receiver with a method of that name");
}

void Animator::EngineLive() {
    Rebind();
    // Set after Rebind, which clears it, so that events at time 0 of the initial state fire on the
    // first step.
    fireAtStart_ = true;
    scene().System<AnimatorSystem>().Add(*this);
}

// Deactivation leaves the animator in the system's list, where Step7 passes over it. Reactivation
// starts from the beginning, so parameters set before are back at their defaults.
void Animator::EngineActiveChanged(bool active) {
    if (active) {
        Rebind();
        fireAtStart_ = true;
    }
}

void Animator::EngineDestroyed() {
    if (auto* sys = scene().FindSystem<AnimatorSystem>()) sys->Remove(*this);
}

// Only puts the animator back in the list; without a Rebind its state, time and parameters carry
// on as they were.
void Animator::EngineRevived() {
    if (gameObject().alive()) scene().System<AnimatorSystem>().Add(*this);
}

namespace {
// Animators of kept objects join the next scene's animator system once it has loaded.
class AnimatorRejoin : public GameSystem {
public:
    // Handles rather than pointers, because an animator may be destroyed between leaving one scene
    // and the loading of the next.
    std::vector<Handle<Animator>> waiting;
    void SceneLoaded(Scene& scene) override {
        for (auto& h : waiting)
            if (Animator* a = h.get(); a && !a->destroyed() && &a->scene() == &scene)
                scene.System<AnimatorSystem>().Add(*a);
        waiting.clear();
    }
};
}  // namespace

// Leaves the old scene's system at once and waits in AnimatorRejoin, so the old system no longer
// steps it.
void Animator::EngineSceneLeft() {
    if (auto* sys = scene().FindSystem<AnimatorSystem>()) sys->Remove(*this);
    game().Get<AnimatorRejoin>().waiting.push_back(Handle<Animator>(this));
}

// ---- AnimatorSystem ----

void AnimatorSystem::Add(Animator& a) {
    // Entering twice would advance the animator twice per step, so a repeated Add does nothing.
    for (auto& h : animators_)
        if (h.get() == &a) return;
    if (!animators_.empty() && animators_.back().get() && animators_.back()->order() > a.order()) sorted_ = false;
    animators_.push_back(Handle<Animator>(&a));
}

void AnimatorSystem::Remove(const Animator& a) {
    std::erase_if(animators_, [&](const Handle<Animator>& h) { return h.get() == &a || !h.get(); });
}

void AnimatorSystem::Step7() {
    // Dead handles must go first, as the sort below dereferences its handles without a check.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h.get(); });
    if (!sorted_) {
        // Component orders are all different, so the sort needs no storage of its own to keep ties.
        std::sort(animators_.begin(), animators_.end(),
                  [](const Handle<Animator>& x, const Handle<Animator>& y) { return x->order() < y->order(); });
        sorted_ = true;
    }
    const double dt = scene_.game().time().deltaTime;
    if (!(dt > 0)) return;
    // Animators made during this step wait for the next one.
    std::vector<Handle<Animator>>& batch = batch_;
    // The copy also lets events add or remove animators in animators_ without disturbing this
    // loop. An animator destroyed or disabled meanwhile is caught by the check inside it.
    batch.assign(animators_.begin(), animators_.end());
    for (auto& h : batch) {
        Animator* a = h.get();
        if (!a || a->destroyed() || !a->isActiveAndEnabled()) continue;
        scene_.game().Guard("Animator", [&] { a->Advance(dt); });
    }
    batch.clear();
}

}  // namespace plat
