/*
 * Runs an animator controller as a state machine on a component. Setters write into m_values,
 * which runs parallel to the controller's parameters, and Update advances the state's clock, tests
 * transitions against those values, then either switches state or raises OnStateUpdate. The clock
 * is counted in state lengths, not seconds. Play called from a behaviour callback is queued in
 * m_pendingPlays and carried out after the callbacks return. Parameters and states can be used
 * only once SetController has supplied a controller.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Time.h"

namespace horde {
namespace {
// The clock is a sum of float frame times; an exit time this close counts as reached.
constexpr double kTimeSlack = 1e-6;
// Behaviours that keep calling Play from each other's callbacks are cut off here.
constexpr int kMaxChainedPlays = 8;

// The phrases carry their article to fit the mismatch message in Parameter, as in "is an int
// parameter, not a float".
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Bool:
        return "a bool";
    case AnimatorParameterType::Int:
        return "an int";
    case AnimatorParameterType::Float:
        return "a float";
    case AnimatorParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}
} // namespace

// [SECTION] Controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Values, queued plays, clock and state belong to the old controller and are all reset. The
    // old state gets no OnStateExit; with m_entered false, the next unpaused Update raises
    // OnStateEnter for the new one.
    m_controller = std::move(controller);
    m_values.clear();
    m_pendingPlays.clear();
    m_entered = false;
    m_time = 0;
    m_state = 0;
    if (!m_controller) return;
    for (const AnimatorParameter& p : m_controller->parameters())
        m_values.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    m_state = m_controller->defaultState();
    // Behaviours stay attached across controllers, so their state names are looked up again. One
    // whose state is not in the new controller gets a negative index and is not called.
    for (AttachedBehaviour& b : m_behaviours)
        b.stateIndex = m_controller->FindState(b.state);
}

const std::string& Animator::currentStateName() const {
    // The function returns a reference, so the case without a controller needs a string that
    // outlives the call.
    static const std::string none;
    return m_controller ? m_controller->states()[size_t(m_state)].name : none;
}

const AnimatorState* Animator::currentState() const {
    return m_controller ? &m_controller->states()[size_t(m_state)] : nullptr;
}

void Animator::AttachBehaviour(std::string state, std::unique_ptr<StateMachineBehaviour> behaviour) {
    // Without a controller the index stays -1 and nothing is logged, since SetController resolves
    // the name later. An unknown name is logged but the behaviour is still kept, as a later
    // controller may have that state.
    int index = m_controller ? m_controller->FindState(state) : -1;
    if (m_controller && index < 0)
        Log::Error("Animator on " + gameObject().name() + ": controller \"" + m_controller->name() +
                   "\" has no state \"" + state + "\" for a behaviour");
    m_behaviours.push_back({std::move(state), index, std::move(behaviour)});
}

// [SECTION] Parameters

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const {
    // Name and type must both match. Otherwise the reason is logged under the caller's name and -1
    // is returned, which setters turn into false and getters into false or zero.
    int i = m_controller ? m_controller->FindParameter(name) : -1;
    if (i >= 0 && m_controller->parameters()[size_t(i)].type == type) return i;
    std::string who = "Animator::" + std::string(caller) + " on " + gameObject().name() + ": ";
    if (!m_controller)
        Log::Error(who + "no controller");
    else if (i < 0)
        Log::Error(who + "controller \"" + m_controller->name() + "\" has no parameter \"" + std::string(name) + "\"");
    else
        Log::Error(who + "\"" + std::string(name) + "\" is " + TypeName(m_controller->parameters()[size_t(i)].type) +
                   " parameter, not " + TypeName(type));
    return -1;
}

bool Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) m_values[size_t(i)].flag = value;
    return i >= 0;
}

bool Animator::SetInteger(std::string_view name, int value) {
    int i = Parameter(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) m_values[size_t(i)].integer = value;
    return i >= 0;
}

bool Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) m_values[size_t(i)].number = value;
    return i >= 0;
}

bool Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    // Stays set over any number of frames until a transition conditioned on it is taken,
    // ResetTrigger clears it or the controller is set again.
    if (i >= 0) m_values[size_t(i)].flag = true;
    return i >= 0;
}

bool Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) m_values[size_t(i)].flag = false;
    return i >= 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && m_values[size_t(i)].flag;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? m_values[size_t(i)].integer : 0;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? m_values[size_t(i)].number : 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && m_values[size_t(i)].flag;
}

// [SECTION] Transitions

bool Animator::Holds(const AnimatorCondition& c) const {
    // The parameter's index serves both lists, and its declared type decides which member of the
    // value is compared.
    const Value& v = m_values[size_t(c.parameter)];
    switch (m_controller->parameters()[size_t(c.parameter)].type) {
    case AnimatorParameterType::Trigger:
        return v.flag;
    case AnimatorParameterType::Bool:
        // For a bool, any operator other than Equals is treated as "not equal".
        return c.op == ConditionOp::Equals ? v.flag == c.flag : v.flag != c.flag;
    case AnimatorParameterType::Int:
        switch (c.op) {
        case ConditionOp::Equals:
            return v.integer == c.integer;
        case ConditionOp::NotEquals:
            return v.integer != c.integer;
        case ConditionOp::Greater:
            return v.integer > c.integer;
        case ConditionOp::Less:
            return v.integer < c.integer;
        case ConditionOp::TriggerSet:
            return false;
        }
        return false;
    case AnimatorParameterType::Float:
        switch (c.op) {
        case ConditionOp::Equals:
            return v.number == c.number;
        case ConditionOp::NotEquals:
            return v.number != c.number;
        case ConditionOp::Greater:
            return v.number > c.number;
        case ConditionOp::Less:
            return v.number < c.number;
        case ConditionOp::TriggerSet:
            return false;
        }
        return false;
    }
    return false;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, double before, double after) const {
    const AnimatorState& s = m_controller->states()[size_t(m_state)];
    // A looping state with an exit time inside one loop offers the transition
    // once per loop, in the frame its clock passes that point; otherwise the
    // transition is open from the exit time on.
    if (s.loop && t.exitTime < 1.0f) {
        double e = t.exitTime;
        // Compares how many times the clock has passed the exit point. With exit time 0.75, going
        // from 0.7 to 0.8 moves the floor from -1 to 0 and opens the transition; 1.2 to 1.3 stays
        // at 0, and 1.7 to 1.8 moves it to 1 and opens it again.
        return std::floor(after - e + kTimeSlack) > std::floor(before - e + kTimeSlack);
    }
    // Looping states with an exit time of 1 or more end up here too: 2.0 opens after two full
    // loops and stays open.
    return after + kTimeSlack >= t.exitTime;
}

const AnimatorTransition* Animator::ChooseTransition(double before, double after) const {
    auto ready = [&](const AnimatorTransition& t) {
        // Exit time and conditions must hold together. A transition with neither is ready at once.
        if (t.hasExitTime && !ExitTimeReached(t, before, after)) return false;
        for (const AnimatorCondition& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    };
    // Transitions from any state come first, then the current state's, each in file order.
    for (const AnimatorTransition& t : m_controller->transitions())
        if (t.from == AnimatorTransition::kAnyState && (t.to != m_state || t.canTransitionToSelf) && ready(t))
            return &t;
    // canTransitionToSelf is not consulted here, so a state's own transition back to itself is
    // taken whenever it is ready.
    for (const AnimatorTransition& t : m_controller->transitions())
        if (t.from == m_state && ready(t)) return &t;
    return nullptr;
}

void Animator::TakeTransition(const AnimatorTransition& t) {
    // Triggers are used up by the transition they fire, and by nothing else.
    for (const AnimatorCondition& c : t.conditions)
        if (c.op == ConditionOp::TriggerSet) m_values[size_t(c.parameter)].flag = false;
    // Runs after the triggers are cleared, so a trigger set again by an exit or enter callback
    // survives. The new state starts at 0; time past the exit point is not carried over.
    SwitchTo(t.to, 0);
}

template <class Call> void Animator::ForBehaviours(int state, Call&& call) {
    // While this is above zero, Play queues its request instead of switching state under the
    // running loop.
    ++m_callbackDepth;
    // Behaviours added from a callback wait for the next one.
    size_t count = m_behaviours.size();
    // Goes by index because a callback that attaches a behaviour can reallocate the vector, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i)
        if (m_behaviours[i].stateIndex == state) call(*m_behaviours[i].behaviour);
    --m_callbackDepth;
}

void Animator::SwitchTo(int state, double normalizedTime) {
    // Exit callbacks run while m_state and m_time still describe the old state, and enter
    // callbacks after both are changed. Switching to the current state exits and enters it again.
    if (m_entered) ForBehaviours(m_state, [&](StateMachineBehaviour& b) { b.OnStateExit(*this); });
    m_state = state;
    m_time = normalizedTime;
    m_entered = true;
    ForBehaviours(m_state, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this); });
}

void Animator::RunPendingPlays() {
    // Each switch may queue further plays, so this goes on until the queue is empty. n counts
    // finished switches: after eight, whatever is still queued is dropped.
    for (int n = 0; !m_pendingPlays.empty(); ++n) {
        if (n == kMaxChainedPlays) {
            Log::Error("Animator on " + gameObject().name() + ": behaviours keep calling Play; the rest are dropped");
            m_pendingPlays.clear();
            return;
        }
        // Copied and removed before the switch, because callbacks may add to the queue while
        // SwitchTo runs.
        PendingPlay p = m_pendingPlays.front();
        m_pendingPlays.erase(m_pendingPlays.begin());
        SwitchTo(p.state, p.time);
    }
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    int index = m_controller ? m_controller->FindState(state) : -1;
    if (index < 0) {
        Log::Error("Animator::Play on " + gameObject().name() + ": " +
                   (m_controller
                        ? "controller \"" + m_controller->name() + "\" has no state \"" + std::string(state) + "\""
                        : std::string("no controller")));
        return false;
    }
    // Negative start times become 0; values above 1 are kept, which puts a looping state in a
    // later loop.
    double t = std::max(0.0f, normalizedTime);
    // True here means the request was accepted; the switch itself happens when RunPendingPlays
    // gets to it.
    if (m_callbackDepth > 0) {
        m_pendingPlays.push_back({index, t});
        return true;
    }
    if (!m_entered) {
        // Nothing entered yet: the first Update enters this state instead.
        m_state = index;
        m_time = t;
        return true;
    }
    SwitchTo(index, t);
    // Carries out the plays that the exit and enter callbacks of this switch have just queued.
    RunPendingPlays();
    return true;
}

// [SECTION] The frame

void Animator::Update() {
    if (!m_controller) return;
    float dt = Time::deltaTime();
    if (dt <= 0) return; // the game is paused: so is every animator
    // Entry waits for the first unpaused Update, so a Play made before it only picks the starting
    // state and the default state gets no callbacks.
    if (!m_entered) {
        m_entered = true;
        ForBehaviours(m_state, [&](StateMachineBehaviour& b) { b.OnStateEnter(*this); });
        RunPendingPlays();
    }
    // Looked up after the pending plays, which may have changed m_state.
    const AnimatorState& s = m_controller->states()[size_t(m_state)];
    double rate = double(m_speed) * s.speed;
    // A negative index means the state has no speed parameter. Values below zero count as 0 and
    // hold the clock still instead of running it backwards.
    if (s.speedParameter >= 0) rate *= std::max(0.0f, m_values[size_t(s.speedParameter)].number);
    double before = m_time;
    // With dt 0.02, a rate of 2 and a length of 0.5, the clock gains 0.08. It is not wrapped when
    // looping, so 2.25 is a quarter into the third loop; ExitTimeReached relies on that.
    m_time += double(dt) * rate / s.length;

    // At most one transition is taken per Update, and in that frame OnStateUpdate is not raised.
    if (const AnimatorTransition* t = ChooseTransition(before, m_time)) {
        TakeTransition(*t);
    } else {
        float now = float(m_time);
        int state = m_state;
        ForBehaviours(state, [&](StateMachineBehaviour& b) { b.OnStateUpdate(*this, now); });
    }
    // Plays queued by this frame's callbacks take effect before Update returns.
    RunPendingPlays();
}

} // namespace horde
