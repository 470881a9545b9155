#pragma once
// The Animator component: plays an AnimatorController on one object. Game code
// sets parameters; each Update (on scaled time) the current state's clock
// moves on and at most one transition is taken.
//
// Per-state behaviours hang off states by name and hear, in this order on a
// transition, OnStateExit of the old state then OnStateEnter of the new one,
// both in the frame the transition is taken; on every other frame the current
// state's behaviours get OnStateUpdate with its normalised time.
//
//     auto* anim = o->AddComponent<Animator>(AnimationLibrary::Controller("hero"));
//     anim->AddBehaviour<SwingHitbox>("attack", hitbox);
//     anim->SetTrigger("attack");
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimatorController.h"

namespace horde {

class Animator;

// Code attached to one state of an Animator. Owned by the Animator.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator) {}
    // Normalised time: 0 at entry, 1 at the end of the state's length; it
    // carries on past 1 (a looping state's whole part counts its loops).
    virtual void OnStateUpdate(Animator& animator, float normalizedTime) {}
    virtual void OnStateExit(Animator& animator) {}
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

    // [SECTION] Controller
    // Starts over in the controller's default state, with every parameter at
    // its default; the state is entered on the next Update.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }

    // [SECTION] Parameters
    // Each returns false, after logging, when the controller has no parameter
    // of that name and type.
    bool SetBool(std::string_view name, bool value);
    bool SetInteger(std::string_view name, int value);
    bool SetFloat(std::string_view name, float value);
    bool SetTrigger(std::string_view name); // stays set until a transition uses it or ResetTrigger
    bool ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    // [SECTION] States
    // Jumps to a state at once (exit of the old, enter of the new, even if it is
    // the same state). Called from a behaviour's callback, the jump happens as
    // soon as that callback returns. False, after logging, for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    const std::string& currentStateName() const;
    const AnimatorState* currentState() const;
    float normalizedTime() const { return float(m_time); }
    bool IsInState(std::string_view name) const { return m_controller && currentStateName() == name; }

    // Multiplies every state's speed.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed < 0 ? 0 : speed; }

    // [SECTION] Behaviours
    template <class T, class... A> T* AddBehaviour(std::string_view state, A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        AttachBehaviour(std::string(state), std::move(owned));
        return raw;
    }

    void Update() override;

private:
    struct AttachedBehaviour {
        std::string state;
        int stateIndex = -1;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };
    struct Value {
        bool flag = false;
        int integer = 0;
        float number = 0;
    };

    void AttachBehaviour(std::string state, std::unique_ptr<StateMachineBehaviour> behaviour);
    int Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const;
    bool Holds(const AnimatorCondition& c) const;
    bool ExitTimeReached(const AnimatorTransition& t, double before, double after) const;
    const AnimatorTransition* ChooseTransition(double before, double after) const;
    void TakeTransition(const AnimatorTransition& t);
    void SwitchTo(int state, double normalizedTime);
    void RunPendingPlays();
    template <class Call> void ForBehaviours(int state, Call&& call);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<Value> m_values;
    std::vector<AttachedBehaviour> m_behaviours;
    int m_state = 0;
    double m_time = 0; // normalised time in the current state
    float m_speed = 1;
    bool m_entered = false; // OnStateEnter has run for the current state
    int m_callbackDepth = 0;
    struct PendingPlay {
        int state;
        double time;
    };
    std::vector<PendingPlay> m_pendingPlays;
};

} // namespace horde
