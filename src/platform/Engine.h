#pragma once
// The engine: owns every scene object, runs the frame in its fixed order, and
// applies the structural changes (destroys, scene loads) at one deferred point.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace horde {

class PhysicsWorld;

// Seams for the modules that plug into the frame: the input layer, the tween
// runner and the renderer. Each is optional; headless tests leave them empty.
// The event pump and the audio step need no seam: both work without a window
// or a device, so the frame always runs them.
struct FrameHooks {
    std::function<void()> input;
    std::function<void()> tweens;
    std::function<void()> render;
};

// Everything the clocks hold, so that a replayed run starts at the same times,
// frame number and fixed-step phase as the run it replays: game code compares
// float times, so the same steps from another start could round apart.
struct ClockState {
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    long frameCount = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one whole frame that lasted realDelta seconds of wall time: pumps the
    // platform's events, steps the game, renders and steps the audio. A quit the
    // player asked for shows in Platform::QuitRequested once it returns.
    void Frame(double realDelta);

    FrameHooks& Hooks() { return m_hooks; }
    ClockState Clocks() const;
    void SetClocks(const ClockState& clocks);
    PhysicsWorld& Physics() { return *m_physics; }

    // Objects made between these calls (templates, scene builders) become active
    // together when the outermost construction ends, so that Awake sees the whole object.
    void BeginConstruction();
    void EndConstruction();

    size_t ObjectCount() const { return m_objects.size() - m_freeObjects; }
    template <class F> void ForEachObject(F&& f) const {
        for (auto& o : m_objects)
            if (o) f(*o);
    }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    // [SECTION] Frame steps
    double AdvanceClocks(double realDelta); // returns the frame's scaled seconds
    void RunPendingStarts();
    void RunFixedSteps();
    template <class Step> void ForEachLiveComponent(int phase, Step&& step);
    void ForgetComponent(Component* c);
    void RunTimers();
    void QueueTimers(Component* c, double due);
    void ApplyDeferred();

    // [SECTION] Bookkeeping for objects and components
    GameObject* CreateObject(std::string name, Transform* parent);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    // Called whenever c's started, enabled or destroy-requested state changes.
    void RefreshSteps(Component* c);
    // c has a call or routine that may want to run at `due` (scaled seconds; -infinity
    // for every frame): lists c if it was not, and makes sure it gets a turn by then.
    void ScheduleTimers(Component* c, double due);
    // c may have run out of calls and routines; the end of the timer pass looks.
    void NoteTimersMayBeIdle(Component* c);
    // c began a new life: it takes its turns after every component listed before.
    void RelistTimers(Component* c);
    void RequestDestroy(GameObject* o);
    void RequestDestroy(Component* c);
    void DestroyDelayed(GameObject* o, float delay);
    void DestroyNow(GameObject* o);
    void DestroyNow(Component* c);
    void ProcessDestroyQueue();
    void ReplaceScene(int buildIndex);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    size_t m_freeObjects = 0;
    std::vector<size_t> m_freeObjectSlots;
    std::vector<Component*> m_components; // every live component, in creation order
    bool m_componentsDirty = false;
    // Per step: the live components whose type declares it, in creation order.
    // List i holds the components whose m_phases has bit 1 << i.
    enum StepList { kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2 };
    std::vector<Component*> m_phaseLists[3];
    // Beside each list: whether the component at that place gets the step now
    // (started, enabled, not being destroyed). The passes read only these, so
    // the pooled and disabled components that fill most of a list in a long run
    // are skipped without touching their memory.
    std::vector<uint8_t> m_phaseLive[3];
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_startScratch; // RunPendingStarts' working list, kept for its capacity
    bool m_startsRunning = false;
    // Delayed calls and routines. Components take their turns in the order they
    // were listed (m_timerSeq), but only those with something due are visited:
    // the queue holds, per listed component, an entry at the earliest time it
    // may have something to do. Entries go stale when that time moves or the
    // component dies, is renewed or relisted, and are dropped when they come up.
    struct TimerEntry {
        double due;   // scaled seconds; -infinity for every frame
        uint64_t seq; // the component's m_timerSeq when the entry was made
        Handle<Component> who;
    };
    std::vector<TimerEntry> m_timerQueue;       // a min-heap on (due, seq)
    std::vector<TimerEntry> m_timerTurns;       // this pass's components, a min-heap on seq
    std::vector<Handle<Component>> m_timerIdle; // may have nothing left at the end of the pass
    uint64_t m_nextTimerSeq = 1;
    bool m_inTimerPass = false;
    double m_timerPassLimit = 0; // due times up to this run in the pass under way
    uint64_t m_timerPassEnd = 0; // components listed from this seq on wait for the next pass
    uint64_t m_timerCursor = 0;  // seq of the component whose turn it is
    std::vector<Handle<GameObject>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;
    int m_constructionDepth = 0;
    std::vector<Handle<GameObject>> m_constructed;

    int m_activeScene = -1;
    std::optional<int> m_pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> m_asyncLoads;

    double m_fixedAccumulator = 0;
    FrameHooks m_hooks;
    std::unique_ptr<PhysicsWorld> m_physics;
    Engine* m_previous = nullptr;
};

} // namespace horde
