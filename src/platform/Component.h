#pragma once
// A component: behaviour attached to a scene object. The engine calls its
// life-cycle steps in this order: Awake once (when its object is first active),
// OnEnable whenever it becomes active and enabled, Start once before its first
// frame, then FixedUpdate / Update / LateUpdate each step or frame while active
// and enabled, the physics callbacks, OnDisable, and OnDestroy when destroyed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace horde {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// The name of a delayed or repeating call; declare once: static constexpr InvokeName kTick{"Tick"};
struct InvokeName {
    std::string_view name;
    constexpr InvokeName(const char* n) : name(n) {}
    constexpr InvokeName(std::string_view n) : name(n) {}
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the state in which it gets frame calls.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // [SECTION] Life-cycle steps
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // [SECTION] Physics callbacks, delivered after the world step
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}

    // [SECTION] Delayed and repeating calls on scaled time, by name
    // A call is due when game time has reached it; the slack absorbs the rounding of
    // summed frame deltas so that a call due at exactly 5 s fires in the frame at 5 s.
    static constexpr double kDueSlack = 1e-6;

    void Invoke(InvokeName name, float delay, std::function<void()> fn);
    void InvokeRepeating(InvokeName name, float firstDelay, float period, std::function<void()> fn);
    // A method is kept as it is: wrapped in a function with this object it
    // would not fit the function's own room, an allocation per call scheduled.
    template <class T> void Invoke(InvokeName name, float delay, void (T::*method)()) {
        InvokeMethod(name, delay, std::nullopt, static_cast<Method>(method));
    }
    template <class T> void InvokeRepeating(InvokeName name, float firstDelay, float period, void (T::*method)()) {
        InvokeMethod(name, firstDelay, period, static_cast<Method>(method));
    }
    void CancelInvoke(InvokeName name);
    void CancelInvoke();
    bool IsInvoking(InvokeName name) const;
    bool IsInvoking() const;
    // Room for this many pending calls, made now: a pooled object that reserves
    // what its busiest life schedules makes no allocation when it schedules them.
    void ReserveInvocations(size_t count) { m_invokes.reserve(count); }

    // [SECTION] Timed routines
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    size_t RunningCoroutineCount() const;

    // [SECTION] Which per-frame steps a component type has
    // The engine keeps a list per step and visits only the components whose
    // type declares that step, so the thousands of pooled parts that have no
    // FixedUpdate, Update or LateUpdate cost nothing per frame.
    enum Phase : uint8_t { kPhaseFixedUpdate = 1, kPhaseUpdate = 2, kPhaseLateUpdate = 4, kAllPhases = 7 };
    // A step counts as declared when T or a class between T and Component
    // declares it (the member pointer's class is then not Component).
    template <class T> static constexpr uint8_t PhasesOf() {
        using Step = void (Component::*)();
        return uint8_t((std::is_same_v<decltype(&T::FixedUpdate), Step> ? 0 : kPhaseFixedUpdate) |
                       (std::is_same_v<decltype(&T::Update), Step> ? 0 : kPhaseUpdate) |
                       (std::is_same_v<decltype(&T::LateUpdate), Step> ? 0 : kPhaseLateUpdate));
    }
    // Whether T (or a class between T and Component) declares a physics
    // callback: the physics world calls only those components, so a foe's
    // body, collider, look and drop table are not each read for a no-op when
    // a blast ends thousands of its pairs.
    template <class T> static constexpr bool HearsPhysicsOf() {
        using TriggerCall = void (Component::*)(Collider2D&);
        using CollisionCall = void (Component::*)(Collision2D&);
        return !std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerCall> ||
               !std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerCall> ||
               !std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerCall> ||
               !std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionCall> ||
               !std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionCall>;
    }

private:
    friend class GameObject;
    friend class Engine;

    using Method = void (Component::*)();
    struct Invocation {
        std::string_view name; // kept for the run (see KeptName in Component.cpp)
        std::function<void()> fn;
        double origin = 0; // scaled time of the first call
        double period = 0; // 0 for a one-shot call
        long count = 0;    // calls made so far; the next is due at origin + count * period
        bool cancelled = false;
        Method method = nullptr; // called on this component instead of fn when set
        double Due() const { return origin + double(count) * period; }
    };
    // period: empty for a one-shot call
    void InvokeMethod(InvokeName name, float firstDelay, std::optional<float> period, Method method);
    struct RunningRoutine {
        RoutineId id;
        Routine::Handle handle; // the outermost routine; nested ones hang off its promise
        bool stopped = false;
    };

    void AddInvocation(Invocation inv);
    bool RunDueInvocations(double now); // returns whether calls remain pending
    bool ResumeRoutines();              // returns whether routines remain
    // The earliest scaled time at which one of our calls or routines may have
    // something to do: -infinity for a routine that looks every frame (frames,
    // conditions, unscaled waits), +infinity when nothing is pending.
    double NextTimerDue() const;
    bool HasTimers() const { return !m_invokes.empty() || !m_routines.empty(); }
    RunningRoutine* FindRoutine(RoutineId id);
    void StepOne(RoutineId id);
    void SweepStoppedRoutines();

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledState = false; // OnEnable has run without a matching OnDisable
    bool m_destroyRequested = false;
    bool m_destroyed = false; // OnDestroy has run
    // The engine's timer bookkeeping (see Engine::RunTimers).
    bool m_timerListed = false;    // has calls or routines: it takes a turn when one is due
    bool m_timerInTurn = false;    // picked for the timer pass under way, its turn not yet over
    bool m_timerIdleCheck = false; // waits for the end of the pass to see whether it still has any
    uint64_t m_timerSeq = 0;       // when it was listed: components take their turns in this order
    double m_timerQueuedAt = 0;    // due time of its earliest entry in the engine's queue
    int m_invokeDepth = 0;         // >0 while our calls run; cancelled ones are swept after
    int m_routineDepth = 0;
    size_t m_engineIndex = 0;      // slot in the engine's component list
    uint8_t m_phases = kAllPhases; // the per-frame steps its type declares
    bool m_hearsPhysics = true;    // its type declares a physics callback
    size_t m_phaseIndex[3] = {};   // slot in each of the engine's step lists it is on
    std::vector<Invocation> m_invokes;
    std::vector<RunningRoutine> m_routines;
};

} // namespace horde

#include "platform/GameObject.h"

namespace horde {
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
inline Transform& Component::transform() const { return m_gameObject->transform(); }
} // namespace horde
