#include "platform/Engine.h"

#include <algorithm>
#include <limits>
#include <map>

#include "platform/EngineGeneration.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Profile.h"

namespace horde {
namespace {
Engine* g_current = nullptr;
constexpr double kNever = std::numeric_limits<double>::infinity();

std::map<int, SceneDefinition>& SceneTable() {
    static std::map<int, SceneDefinition> table;
    return table;
}
} // namespace

static uint64_t& GenerationCounter() {
    static uint64_t count = 0;
    return count;
}

uint64_t EngineGeneration() { return GenerationCounter(); }

Engine::Engine() : m_previous(g_current) {
    g_current = this;
    ++GenerationCounter();
    Time::s = Time::State{};
    m_objects.reserve(1024);
    m_physics = std::make_unique<PhysicsWorld>();
}

Engine::~Engine() {
    // Everything goes, persistent objects included, with the usual OnDisable and OnDestroy.
    for (auto& o : m_objects)
        if (o && !o->transform().parent()) RequestDestroy(o.get());
    ProcessDestroyQueue();
    m_objects.clear();
    m_physics.reset();
    (void)Profile::StopFrameCommits(); // writes made without frames are committed as they are made
    g_current = m_previous;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running: create a horde::Engine before making scene objects");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// [SECTION] The frame
//
// The order below is the contract every component relies on. Read all of it
// before moving a step.
void Engine::Frame(double realDelta) {
    double scaled = AdvanceClocks(realDelta);

    // 1. Input: the platform's pending events go to their handlers (window, keys, pads, the
    //    player's quit), then the input layer turns them into this frame's joystick, key and
    //    pointer state. Headless, there is nothing to pump and only the input hook runs.
    Platform::PumpEvents();
    if (m_hooks.input) m_hooks.input();

    // 2. Start for everything enabled since the last frame.
    RunPendingStarts();

    // 3. Fixed steps: FixedUpdate, the world step and its callbacks, as many as game time asks.
    m_fixedAccumulator += scaled;
    RunFixedSteps();
    Time::s.time += scaled;

    // 4. Objects made during the fixed steps start before their first Update.
    RunPendingStarts();
    ForEachLiveComponent(kUpdateList, [](Component& c) { c.Update(); });

    // 5. Delayed calls and timed routines.
    RunTimers();

    // 6. Late update: cameras follow what moved.
    ForEachLiveComponent(kLateUpdateList, [](Component& c) { c.LateUpdate(); });

    // 7. Tweens.
    if (m_hooks.tweens) m_hooks.tweens();

    // 8. The one deferred point: destroys and scene loads.
    ApplyDeferred();

    // 9. Render.
    if (m_hooks.render) m_hooks.render();

    // 10. Audio, last: music fades move along and channels whose sound ended are freed, after
    //     everything this frame started or stopped. It works with no device too (tests, headless).
    AudioSystem::Update();

    // 11. The profile: what this frame saved is committed as one transaction.
    (void)Profile::CommitFrame();
}

double Engine::AdvanceClocks(double realDelta) {
    auto& t = Time::s;
    double unscaled = std::clamp(realDelta, 0.0, double(t.maximumDeltaTime));
    double scaled = unscaled * t.timeScale;
    ++t.frameCount;
    t.unscaledDeltaTime = float(unscaled);
    t.unscaledTime += unscaled;
    t.deltaTime = float(scaled);
    // Game time itself moves on after the fixed steps, which run up to it.
    return scaled;
}

ClockState Engine::Clocks() const {
    const auto& t = Time::s;
    return {.time = t.time,
            .unscaledTime = t.unscaledTime,
            .fixedTime = t.fixedTime,
            .fixedAccumulator = m_fixedAccumulator,
            .deltaTime = t.deltaTime,
            .unscaledDeltaTime = t.unscaledDeltaTime,
            .fixedDeltaTime = t.fixedDeltaTime,
            .timeScale = t.timeScale,
            .frameCount = t.frameCount};
}

void Engine::SetClocks(const ClockState& c) {
    auto& t = Time::s;
    t.time = c.time;
    t.unscaledTime = c.unscaledTime;
    t.fixedTime = c.fixedTime;
    m_fixedAccumulator = c.fixedAccumulator;
    t.deltaTime = c.deltaTime;
    t.unscaledDeltaTime = c.unscaledDeltaTime;
    t.fixedDeltaTime = c.fixedDeltaTime;
    t.timeScale = c.timeScale;
    t.frameCount = c.frameCount;
}

void Engine::RunFixedSteps() {
    auto& t = Time::s;
    // The slack keeps a step whose time has come (up to rounding) from slipping to the next frame.
    while (m_fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        m_fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachLiveComponent(kFixedUpdateList, [](Component& c) { c.FixedUpdate(); });
        m_physics->Step(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
}

template <class Step> void Engine::ForEachLiveComponent(int phase, Step&& step) {
    // Components added during the pass wait for the next one; destroyed ones are
    // null until the deferred step compacts the list.
    // Both vectors may grow (and move) inside step: index them afresh each time.
    std::vector<Component*>& list = m_phaseLists[phase];
    std::vector<uint8_t>& live = m_phaseLive[phase];
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        if (live[i]) step(*list[i]);
}

void Engine::RunPendingStarts() {
    if (m_pendingStart.empty()) return;
    // Swap with a kept scratch list so both keep their capacity: a fresh local
    // here would leave the pending list empty-handed and the next QueueStart
    // would allocate again. A Start that somehow runs the starts again gets a
    // local list of its own instead of the scratch in use.
    std::vector<Handle<Component>> local;
    std::vector<Handle<Component>>& pending = m_startsRunning ? local : m_startScratch;
    bool outer = !m_startsRunning;
    m_startsRunning = true;
    pending.swap(m_pendingStart);
    for (auto& h : pending) {
        Component* c = h.Get();
        if (!c || c->m_started || c->m_destroyRequested) continue;
        if (!c->m_enabledState) {
            // Disabled again before its first frame: Start waits for the next enable.
            continue;
        }
        c->m_started = true;
        RefreshSteps(c);
        c->Start();
    }
    pending.clear();
    if (outer) m_startsRunning = false;
}

void Engine::RunTimers() {
    // Only components with a call or routine due are visited, in the order they
    // were listed: the same turns, with the same outcome, as walking every listed
    // component and letting each look at its own calls and routines.
    if (m_timerQueue.empty() && m_timerIdle.empty()) return;
    double now = Time::s.time;
    m_timerPassLimit = now + Component::kDueSlack;
    m_timerPassEnd = m_nextTimerSeq;
    m_timerCursor = 0;
    auto laterDue = [](const TimerEntry& a, const TimerEntry& b) { return a.due > b.due; };
    auto laterSeq = [](const TimerEntry& a, const TimerEntry& b) { return a.seq > b.seq; };
    while (!m_timerQueue.empty() && m_timerQueue.front().due <= m_timerPassLimit) {
        std::pop_heap(m_timerQueue.begin(), m_timerQueue.end(), laterDue);
        TimerEntry e = std::move(m_timerQueue.back());
        m_timerQueue.pop_back();
        Component* c = e.who.Get();
        // Stale: dead, renewed, relisted, already picked, or queued again for another time.
        if (!c || !c->m_timerListed || c->m_timerSeq != e.seq || c->m_timerInTurn || e.due != c->m_timerQueuedAt)
            continue;
        c->m_timerInTurn = true;
        m_timerTurns.push_back(std::move(e));
        std::push_heap(m_timerTurns.begin(), m_timerTurns.end(), laterSeq);
    }

    // A turn may make a call due now on a component whose turn is still to come;
    // ScheduleTimers then adds it to this pass (see there).
    m_inTimerPass = true;
    while (!m_timerTurns.empty()) {
        std::pop_heap(m_timerTurns.begin(), m_timerTurns.end(), laterSeq);
        TimerEntry e = std::move(m_timerTurns.back());
        m_timerTurns.pop_back();
        Component* c = e.who.Get();
        if (!c || c->m_timerSeq != e.seq || !c->m_timerInTurn) continue;
        m_timerCursor = e.seq;
        if (!c->m_destroyRequested) {
            c->RunDueInvocations(now);
            c->ResumeRoutines();
            // A call may have loaded a scene (c is gone) or renewed c (it was relisted).
            c = e.who.Get();
            if (!c || c->m_timerSeq != e.seq) continue;
        }
        c->m_timerInTurn = false;
        c->m_timerQueuedAt = kNever;
        if (!c->m_destroyRequested) QueueTimers(c, c->NextTimerDue());
        NoteTimersMayBeIdle(c);
    }
    m_inTimerPass = false;

    // Components left with nothing pending lose their place in the turn order;
    // listed again later, they go after every other.
    for (const Handle<Component>& h : m_timerIdle) {
        Component* c = h.Get();
        if (!c) continue;
        c->m_timerIdleCheck = false;
        if (c->HasTimers() && !c->m_destroyRequested) continue;
        c->m_timerListed = false;
        c->m_timerInTurn = false;
    }
    m_timerIdle.clear();
}

void Engine::QueueTimers(Component* c, double due) {
    if (!(due < c->m_timerQueuedAt)) return; // an entry at or before due is queued already
    c->m_timerQueuedAt = due;
    if (m_inTimerPass && due <= m_timerPassLimit && c->m_timerSeq > m_timerCursor && c->m_timerSeq < m_timerPassEnd) {
        // Due now, and its turn in the pass under way is still to come: it takes it.
        c->m_timerInTurn = true;
        m_timerTurns.push_back({due, c->m_timerSeq, c});
        std::push_heap(m_timerTurns.begin(), m_timerTurns.end(),
                       [](const TimerEntry& a, const TimerEntry& b) { return a.seq > b.seq; });
        return;
    }
    m_timerQueue.push_back({due, c->m_timerSeq, c});
    std::push_heap(m_timerQueue.begin(), m_timerQueue.end(),
                   [](const TimerEntry& a, const TimerEntry& b) { return a.due > b.due; });
}

void Engine::ApplyDeferred() {
    double now = Time::s.time;
    if (!m_delayedDestroys.empty()) {
        std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& d) {
            GameObject* o = d.object.Get();
            if (!o) return true;
            if (d.at > now + 1e-9) return false;
            RequestDestroy(o);
            return true;
        });
    }
    ProcessDestroyQueue();

    for (auto& op : m_asyncLoads) {
        if (op->isDone) continue;
        if (!op->m_prepared) {
            if (auto* def = SceneManager::Find(op->buildIndex); def && def->prepare) def->prepare();
            op->m_prepared = true;
            op->progress = 0.9f;
        } else if (op->allowSceneActivation && !m_pendingLoad) {
            m_pendingLoad = op->buildIndex;
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    std::erase_if(m_asyncLoads, [](const std::shared_ptr<AsyncOperation>& op) { return op->isDone; });

    if (m_pendingLoad) {
        int index = *m_pendingLoad;
        m_pendingLoad.reset();
        ReplaceScene(index);
    }

    if (m_componentsDirty) {
        size_t w = 0;
        for (Component* c : m_components)
            if (c) {
                c->m_engineIndex = w;
                m_components[w++] = c;
            }
        m_components.resize(w);
        for (int phase = 0; phase < 3; ++phase) {
            std::vector<Component*>& list = m_phaseLists[phase];
            std::vector<uint8_t>& live = m_phaseLive[phase];
            w = 0;
            for (size_t i = 0; i < list.size(); ++i)
                if (Component* c = list[i]) {
                    c->m_phaseIndex[phase] = w;
                    live[w] = live[i];
                    list[w++] = c;
                }
            list.resize(w);
            live.resize(w);
        }
        m_componentsDirty = false;
    }
}

// [SECTION] Construction

void Engine::BeginConstruction() { ++m_constructionDepth; }

void Engine::EndConstruction() {
    if (--m_constructionDepth > 0) return;
    std::vector<Handle<GameObject>> built;
    built.swap(m_constructed);
    for (auto& h : built)
        if (GameObject* o = h.Get()) o->m_underConstruction = false;
    // Roots first; each activates its own children.
    for (auto& h : built)
        if (GameObject* o = h.Get(); o && !o->transform().parent()) o->RefreshHierarchyActive();
    for (auto& h : built)
        if (GameObject* o = h.Get(); o && o->transform().parent()) o->RefreshHierarchyActive();
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* o = owned.get();
    o->m_scene = m_activeScene;
    if (!m_freeObjectSlots.empty()) {
        o->m_engineIndex = m_freeObjectSlots.back();
        m_freeObjectSlots.pop_back();
        --m_freeObjects;
        m_objects[o->m_engineIndex] = std::move(owned);
    } else {
        o->m_engineIndex = m_objects.size();
        m_objects.push_back(std::move(owned));
    }
    if (parent) {
        o->m_transform.m_parent = parent;
        parent->m_children.push_back(&o->m_transform);
    }
    if (m_constructionDepth > 0) {
        o->m_underConstruction = true;
        m_constructed.push_back(o);
    } else {
        o->RefreshHierarchyActive();
    }
    return o;
}

void Engine::RegisterComponent(Component* c) {
    c->m_engineIndex = m_components.size();
    m_components.push_back(c);
    for (int phase = 0; phase < 3; ++phase)
        if (c->m_phases & (1u << phase)) {
            c->m_phaseIndex[phase] = m_phaseLists[phase].size();
            m_phaseLists[phase].push_back(c);
            m_phaseLive[phase].push_back(0); // not started yet
        }
}

void Engine::RefreshSteps(Component* c) {
    uint8_t live = c->m_started && c->m_enabledState && !c->m_destroyRequested;
    for (int phase = 0; phase < 3; ++phase) {
        if (!(c->m_phases & (1u << phase))) continue;
        size_t i = c->m_phaseIndex[phase];
        // A component of another engine than the current one is not ours to mark.
        if (i < m_phaseLists[phase].size() && m_phaseLists[phase][i] == c) m_phaseLive[phase][i] = live;
    }
}

void Engine::ForgetComponent(Component* c) {
    m_components[c->m_engineIndex] = nullptr;
    for (int phase = 0; phase < 3; ++phase)
        if (c->m_phases & (1u << phase)) {
            m_phaseLists[phase][c->m_phaseIndex[phase]] = nullptr;
            m_phaseLive[phase][c->m_phaseIndex[phase]] = 0;
        }
    // Off every list now: a late change of its state (a destructor disabling it) must write nowhere.
    c->m_phases = 0;
    m_componentsDirty = true;
}

void Engine::QueueStart(Component* c) { m_pendingStart.push_back(c); }

void Engine::ScheduleTimers(Component* c, double due) {
    if (!c->m_timerListed) {
        c->m_timerListed = true;
        c->m_timerSeq = m_nextTimerSeq++;
        c->m_timerQueuedAt = kNever;
    }
    // Its turn in the pass under way is still to come or going on: the turn's end looks again.
    if (c->m_timerInTurn) return;
    QueueTimers(c, due);
}

void Engine::NoteTimersMayBeIdle(Component* c) {
    if (!c->m_timerListed || c->m_timerIdleCheck) return;
    c->m_timerIdleCheck = true;
    m_timerIdle.push_back(c);
}

void Engine::RelistTimers(Component* c) {
    if (!c->m_timerListed) return;
    // Entries and notes made for the old life hold handles that no longer resolve.
    c->m_timerSeq = m_nextTimerSeq++;
    c->m_timerInTurn = false;
    c->m_timerIdleCheck = false;
    c->m_timerQueuedAt = kNever;
    QueueTimers(c, c->NextTimerDue());
    NoteTimersMayBeIdle(c);
}

// [SECTION] Destruction

void Engine::RequestDestroy(GameObject* o) {
    if (o->m_destroyRequested) return;
    o->m_destroyRequested = true;
    m_destroyObjects.push_back(o);
}

void Engine::RequestDestroy(Component* c) {
    if (c->m_destroyRequested) return;
    c->m_destroyRequested = true;
    RefreshSteps(c);
    m_destroyComponents.push_back(c);
    NoteTimersMayBeIdle(c); // its calls and routines never run again
}

void Engine::DestroyDelayed(GameObject* o, float delay) { m_delayedDestroys.push_back({o, Time::s.time + delay}); }

void Engine::ProcessDestroyQueue() {
    // OnDestroy may ask for more destroys; keep going until nothing is left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Handle<Component>> comps;
        comps.swap(m_destroyComponents);
        for (auto& h : comps)
            if (Component* c = h.Get()) DestroyNow(c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(m_destroyObjects);
        for (auto& h : objs)
            if (GameObject* o = h.Get()) DestroyNow(o);
    }
}

void Engine::DestroyNow(Component* c) {
    GameObject* o = c->m_gameObject;
    if (c->m_enabledState) {
        c->m_enabledState = false;
        RefreshSteps(c);
        c->OnDisable();
        c->CancelInvoke();
        c->StopAllCoroutines();
    }
    if (c->m_awoken && !c->m_destroyed) {
        c->m_destroyed = true;
        c->OnDestroy();
    }
    ForgetComponent(c);
    auto it = std::find_if(o->m_components.begin(), o->m_components.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != o->m_components.end()) o->m_components.erase(it);
    o->RefreshPhysicsHearing();
}

void Engine::DestroyNow(GameObject* root) {
    // Disable the whole subtree first (OnDisable), then OnDestroy, then free.
    root->m_destroyRequested = true;
    root->RefreshHierarchyActive();
    std::vector<GameObject*> subtree;
    auto collect = [&](auto& self, GameObject* o) -> void {
        for (Transform* c : o->m_transform.m_children)
            self(self, &c->gameObject());
        subtree.push_back(o); // children before their parent
    };
    collect(collect, root);
    for (GameObject* o : subtree) {
        o->m_destroyRequested = true;
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_enabledState) {
                c->m_enabledState = false;
                RefreshSteps(c);
                c->OnDisable();
            }
            c->CancelInvoke();
            c->StopAllCoroutines();
            if (c->m_awoken && !c->m_destroyed) {
                c->m_destroyed = true;
                c->OnDestroy();
            }
        }
    }
    if (Transform* p = root->m_transform.m_parent) std::erase(p->m_children, &root->m_transform);
    root->m_transform.m_parent = nullptr;
    for (GameObject* o : subtree) {
        for (auto& c : o->m_components) {
            ForgetComponent(c.get());
        }
        o->m_transform.m_children.clear();
        size_t slot = o->m_engineIndex;
        m_objects[slot].reset();
        m_freeObjectSlots.push_back(slot);
        ++m_freeObjects;
    }
}

// [SECTION] Scenes

void Engine::ReplaceScene(int buildIndex) {
    const SceneDefinition* def = SceneManager::Find(buildIndex);
    if (!def) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    for (auto& o : m_objects)
        if (o && !o->transform().parent() && !o->m_persistent) RequestDestroy(o.get());
    ProcessDestroyQueue();
    m_activeScene = buildIndex;
    BeginConstruction();
    if (def->build) def->build();
    EndConstruction();
    SceneManager::OnSceneLoaded.Raise(buildIndex);
}

void SceneManager::Register(SceneDefinition scene) { SceneTable()[scene.buildIndex] = std::move(scene); }
bool SceneManager::IsRegistered(int buildIndex) { return SceneTable().count(buildIndex) != 0; }
const SceneDefinition* SceneManager::Find(int buildIndex) {
    auto it = SceneTable().find(buildIndex);
    return it == SceneTable().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    Engine::Current().m_pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        op->isDone = true;
        return op;
    }
    Engine::Current().m_asyncLoads.push_back(op);
    return op;
}

void SceneManager::LoadSceneImmediate(int buildIndex) { Engine::Current().ReplaceScene(buildIndex); }

int SceneManager::ActiveSceneIndex() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->m_activeScene : -1;
}

std::string SceneManager::ActiveSceneName() {
    const SceneDefinition* def = Find(ActiveSceneIndex());
    return def ? def->name : std::string();
}

} // namespace horde
