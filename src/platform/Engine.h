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
    void ApplyDeferred();

    // [SECTION] Bookkeeping for objects and components
    GameObject* CreateObject(std::string name, Transform* parent);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void ListTimers(Component* c);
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
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_timerComponents;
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
