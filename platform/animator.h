#pragma once
// Animators: named parameters and a state machine described by scene data. Headless, a state is its
// clip's length, loop flag, speed and events; nothing is posed. Animators advance in step 7 by the
// scaled frame time, after navigation agents and tweens.
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/pool.h"
#include "platform/scene.h"

namespace plat {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// An event on a clip: at a normalized time (0..1), the registered method of that name is called on
// every component of the animator's object that has it, with the argument if there is one.
struct AnimEvent {
    float time = 0;
    std::string function;
    Arg arg;
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimEvent> events;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

// A transition takes no time. From a state (or from any state when from is empty) to another when
// every condition holds and, with hasExitTime, once the state's normalized time has reached
// exitTime (1 = the end of the clip). Triggers among its conditions are consumed when it is taken.
struct AnimTransition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = true;  // any-state transitions only
};

// The state machine of one animator (one layer), shared by every animator built from it.
struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::string initialState;  // empty: the first state
    std::vector<AnimTransition> transitions;

    // Builders for scene data.
    AnimatorController& Float(const std::string& n, float def = 0);
    AnimatorController& Int(const std::string& n, int def = 0);
    AnimatorController& Bool(const std::string& n, bool def = false);
    AnimatorController& Trigger(const std::string& n);
    AnimatorController& State(const std::string& n, float length, bool loop = false, std::vector<AnimEvent> events = {},
                              float speed = 1);
    // A transition on conditions; from "" means any state.
    AnimatorController& On(const std::string& from, const std::string& to, std::vector<AnimCondition> conds);
    // A transition at the end of the clip (exit time 1 unless given), with optional conditions.
    AnimatorController& AtEnd(const std::string& from, const std::string& to, std::vector<AnimCondition> conds = {},
                              float exitTime = 1);

    static AnimCondition If(const std::string& p) { return {p, AnimCondition::Mode::If, 0}; }
    static AnimCondition IfNot(const std::string& p) { return {p, AnimCondition::Mode::IfNot, 0}; }
    static AnimCondition Greater(const std::string& p, float v) { return {p, AnimCondition::Mode::Greater, v}; }
    static AnimCondition Less(const std::string& p, float v) { return {p, AnimCondition::Mode::Less, v}; }
    static AnimCondition Equals(const std::string& p, int v) {
        return {p, AnimCondition::Mode::Equals, static_cast<float>(v)};
    }
    static AnimCondition NotEqual(const std::string& p, int v) {
        return {p, AnimCondition::Mode::NotEqual, static_cast<float>(v)};
    }
};

class Animator : public Component {
public:
    // Scene data: the state machine (shared). Set it before the object comes to life, or call
    // Rebind after changing it.
    std::shared_ptr<const AnimatorController> controller;

    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool GetTrigger(const std::string& name) const;  // whether the trigger is set and not yet consumed
    bool HasParameter(const std::string& name) const;

    // Enters a state at once at a normalized time; its events at that time fire at the next advance.
    void Play(const std::string& state, float normalizedTime = 0);
    // The same on a layer: the machine has one layer, 0 (-1 means "the layer of the state").
    void Play(const std::string& state, int layer, float normalizedTime);
    // Every parameter back to its default, triggers cleared, the initial state at time 0; fires nothing.
    void Rebind();

    const std::string& currentState() const;
    bool IsInState(const std::string& state) const { return currentState() == state; }
    // Time in the current state divided by its clip length (grows past 1; loops count whole cycles).
    float normalizedTime() const { return static_cast<float>(normalizedTime_); }

    // Advances by dt seconds: at most one transition, then the state's time, firing the events
    // passed. The engine calls it in step 7; tests may call it directly.
    void Advance(double dt);
    // Fires a clip event by name as the clip would (tests, and events placed outside a state).
    void FireEvent(const std::string& function, const Arg& arg = {});

    void EngineLive() override;
    void EngineActiveChanged(bool active) override;
    void EngineDestroyed() override;
    void EngineRevived() override;
    void EngineSceneLeft() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    const AnimParameter* Param(const std::string& name, AnimParamType type, const char* what) const;
    int ParamIndex(const std::string& name) const;
    const AnimState* StateAt(int index) const;
    int StateIndex(const std::string& name) const;
    bool Holds(const AnimTransition& t) const;
    void Enter(int state, double normalizedTime, bool fireAtStart);
    void FireRange(const AnimState& st, double from, double to, bool includeFrom);
    void Validate();

    pool::Vector<Value> values_;  // storage reused as animators come and go
    int state_ = -1;
    double normalizedTime_ = 0;
    bool fireAtStart_ = false;
    bool validated_ = false;
    const AnimatorController* validatedFor_ = nullptr;
};

// The animators of one scene, advanced in step 7 in creation order.
class AnimatorSystem : public SceneSystem {
public:
    explicit AnimatorSystem(Scene& scene) : scene_(scene) {}
    void Add(Animator& a);
    void Remove(const Animator& a);
    void Step7() override;
    int Step7Order() const override { return 30; }

private:
    Scene& scene_;
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Animator>> batch_;  // this step's animators, storage reused
    bool sorted_ = true;
};

}  // namespace plat
