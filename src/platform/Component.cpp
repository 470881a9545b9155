#include "platform/Component.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace horde {
namespace {
constexpr double kDueSlack = Component::kDueSlack;
constexpr double kInf = std::numeric_limits<double>::infinity();

Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

// When a routine's innermost wait may end: its wake time for a scaled wait; any
// other wait is looked at every frame.
double WakeOf(Routine::Handle outer) {
    const Routine::promise_type& p = Leaf(outer).promise();
    return p.wait == Routine::WaitKind::Scaled ? p.wakeAt : -kInf;
}

void DestroyChain(Routine::Handle h) {
    if (!h) return;
    if (auto child = h.promise().child) DestroyChain(child);
    h.destroy();
}

bool IsReady(const Routine::promise_type& p) {
    switch (p.wait) {
    case Routine::WaitKind::None:
        return true;
    case Routine::WaitKind::Scaled:
        return Time::timeAsDouble() + kDueSlack >= p.wakeAt;
    case Routine::WaitKind::Unscaled:
        return Time::unscaledTimeAsDouble() + kDueSlack >= p.wakeAt;
    case Routine::WaitKind::Frame:
        return Time::frameCount() > p.frame;
    case Routine::WaitKind::Until:
        return !p.condition || p.condition();
    case Routine::WaitKind::While:
        return !p.condition || !p.condition();
    case Routine::WaitKind::Child:
        return false;
    }
    return true;
}

// Resumes the innermost waiting routine of a chain while it is ready. Returns
// true when the outermost routine has finished.
template <class StoppedFn> bool StepChain(Routine::Handle outer, StoppedFn&& stopped) {
    for (;;) {
        Routine::Handle leaf = Leaf(outer);
        if (!IsReady(leaf.promise())) return false;
        leaf.promise().wait = Routine::WaitKind::None;
        leaf.promise().condition = nullptr;
        leaf.resume();
        if (stopped()) return false; // the routine stopped itself (or its owner); the sweep frees it
        if (leaf.done()) {
            Routine::Handle parent = leaf.promise().parent;
            if (!parent) return true;
            parent.promise().child = {};
            parent.promise().wait = Routine::WaitKind::None;
            leaf.destroy();
            continue; // the parent goes on at once
        }
        if (leaf.promise().wait != Routine::WaitKind::Child) return false;
        // The leaf began a nested routine: run it up to its first wait now.
    }
}
} // namespace

void Routine::await_suspend(Handle parent) noexcept {
    Handle child = std::exchange(m_handle, {});
    child.promise().parent = parent;
    parent.promise().child = child;
    parent.promise().wait = WaitKind::Child;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount();
    p.condition = std::move(condition);
    if (kind == Routine::WaitKind::Scaled)
        p.wakeAt = Time::timeAsDouble() + seconds;
    else if (kind == Routine::WaitKind::Unscaled)
        p.wakeAt = Time::unscaledTimeAsDouble() + seconds;
}

Component::~Component() {
    for (auto& r : m_routines)
        DestroyChain(r.handle);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroyRequested;
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_gameObject || !m_gameObject->activeInHierarchy()) return;
    if (enabled && !m_enabledState && !m_destroyRequested) {
        if (!m_awoken) {
            m_awoken = true;
            Awake();
        }
        m_enabledState = true;
        Engine::Current().RefreshSteps(this);
        OnEnable();
        if (!m_started) Engine::Current().QueueStart(this);
    } else if (!enabled && m_enabledState) {
        m_enabledState = false;
        Engine::Current().RefreshSteps(this);
        OnDisable();
        CancelInvoke();
        StopAllCoroutines();
    }
}

// [SECTION] Delayed and repeating calls

void Component::AddInvocation(Invocation inv) {
    double due = inv.Due();
    m_invokes.push_back(std::move(inv));
    Engine::Current().ScheduleTimers(this, due);
}

double Component::NextTimerDue() const {
    double due = kInf;
    for (const Invocation& inv : m_invokes)
        if (!inv.cancelled) due = std::min(due, inv.Due());
    for (const RunningRoutine& r : m_routines)
        if (!r.stopped && r.handle) due = std::min(due, WakeOf(r.handle));
    return due;
}

namespace {
// Call names are kept once for the whole run and the calls hold views of them:
// a name copied into each call allocates for anything past the short-string
// size, and a drop timing itself out does that on every life. A name given as a
// passing string is still safe, as the kept copy outlives every call.
std::string_view KeptName(std::string_view name) {
    static std::set<std::string, std::less<>> s_names;
    auto it = s_names.find(name);
    if (it == s_names.end()) it = s_names.emplace(name).first;
    return *it;
}
} // namespace

void Component::Invoke(InvokeName name, float delay, std::function<void()> fn) {
    AddInvocation({KeptName(name.name), std::move(fn), Time::timeAsDouble() + std::max(0.0f, delay), 0, 0, false});
}

void Component::InvokeMethod(InvokeName name, float firstDelay, std::optional<float> period, Method method) {
    if (period && *period <= 0) {
        Log::Error("InvokeRepeating " + std::string(name.name) + " on " + m_gameObject->name() +
                   ": the period must be greater than 0; called once instead");
        period.reset();
    }
    AddInvocation({KeptName(name.name),
                   {},
                   Time::timeAsDouble() + std::max(0.0f, firstDelay),
                   period ? double(*period) : 0.0,
                   0,
                   false,
                   method});
}

void Component::InvokeRepeating(InvokeName name, float firstDelay, float period, std::function<void()> fn) {
    if (period <= 0) {
        Log::Error("InvokeRepeating " + std::string(name.name) + " on " + m_gameObject->name() +
                   ": the period must be greater than 0; called once instead");
        Invoke(name, firstDelay, std::move(fn));
        return;
    }
    AddInvocation(
        {KeptName(name.name), std::move(fn), Time::timeAsDouble() + std::max(0.0f, firstDelay), period, 0, false});
}

void Component::CancelInvoke(InvokeName name) {
    for (auto& inv : m_invokes)
        if (inv.name == name.name) inv.cancelled = true;
    if (m_invokeDepth == 0) std::erase_if(m_invokes, [](const Invocation& i) { return i.cancelled; });
    if (m_timerListed) Engine::Current().NoteTimersMayBeIdle(this);
}

void Component::CancelInvoke() {
    for (auto& inv : m_invokes)
        inv.cancelled = true;
    if (m_invokeDepth == 0) m_invokes.clear();
    if (m_timerListed) Engine::Current().NoteTimersMayBeIdle(this);
}

bool Component::IsInvoking(InvokeName name) const {
    for (auto& inv : m_invokes)
        if (!inv.cancelled && inv.name == name.name) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (auto& inv : m_invokes)
        if (!inv.cancelled) return true;
    return false;
}

bool Component::RunDueInvocations(double now) {
    ++m_invokeDepth;
    // Index loop: a call may schedule more calls, which grows the vector.
    for (size_t i = 0; i < m_invokes.size(); ++i) {
        while (!m_invokes[i].cancelled && m_invokes[i].Due() <= now + kDueSlack) {
            Invocation& inv = m_invokes[i];
            ++inv.count;
            if (inv.period == 0) inv.cancelled = true;
            if (Method method = inv.method) {
                (this->*method)();
                continue;
            }
            auto fn = inv.fn; // the call may cancel or reallocate its own entry
            fn();
        }
    }
    --m_invokeDepth;
    if (m_invokeDepth == 0) std::erase_if(m_invokes, [](const Invocation& i) { return i.cancelled; });
    return !m_invokes.empty();
}

// [SECTION] Timed routines

RoutineId Component::StartCoroutine(Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    static unsigned long s_nextId = 0;
    RoutineId id{++s_nextId};
    if (!isActiveAndEnabled()) {
        Log::Error("StartCoroutine on " + m_gameObject->name() + ": the component is not active; routine not started");
        DestroyChain(h);
        return {};
    }
    m_routines.push_back({id, h, false});
    Engine& engine = Engine::Current();
    engine.ScheduleTimers(this, kInf); // listed before it runs, as a call it makes on us would list us
    // A routine runs at once up to its first wait.
    ++m_routineDepth;
    StepOne(id);
    --m_routineDepth;
    SweepStoppedRoutines();
    if (RunningRoutine* r = FindRoutine(id); r && !r->stopped)
        engine.ScheduleTimers(this, WakeOf(r->handle));
    else
        engine.NoteTimersMayBeIdle(this);
    return id;
}

Component::RunningRoutine* Component::FindRoutine(RoutineId id) {
    for (auto& r : m_routines)
        if (r.id == id) return &r;
    return nullptr;
}

void Component::StepOne(RoutineId id) {
    RunningRoutine* entry = FindRoutine(id);
    if (!entry || entry->stopped) return;
    // Entries may move while the routine runs (it can start others), so look it up again by id.
    bool done = StepChain(entry->handle, [this, id] {
        RunningRoutine* r = FindRoutine(id);
        return !r || r->stopped;
    });
    if (done)
        if (RunningRoutine* r = FindRoutine(id)) r->stopped = true;
}

void Component::SweepStoppedRoutines() {
    // Frames are freed only when none of ours is running: a routine may stop itself.
    if (m_routineDepth != 0) return;
    for (auto& r : m_routines)
        if (r.stopped) DestroyChain(std::exchange(r.handle, {}));
    std::erase_if(m_routines, [](const RunningRoutine& r) { return r.stopped; });
}

void Component::StopCoroutine(RoutineId id) {
    if (RunningRoutine* r = FindRoutine(id)) r->stopped = true;
    SweepStoppedRoutines();
    if (m_timerListed) Engine::Current().NoteTimersMayBeIdle(this);
}

void Component::StopAllCoroutines() {
    for (auto& r : m_routines)
        r.stopped = true;
    SweepStoppedRoutines();
    if (m_timerListed) Engine::Current().NoteTimersMayBeIdle(this);
}

size_t Component::RunningCoroutineCount() const {
    size_t n = 0;
    for (auto& r : m_routines)
        n += !r.stopped;
    return n;
}

bool Component::ResumeRoutines() {
    ++m_routineDepth;
    // Routines started during this pass already ran up to their first wait.
    size_t count = m_routines.size();
    for (size_t i = 0; i < count && i < m_routines.size(); ++i)
        StepOne(m_routines[i].id);
    --m_routineDepth;
    SweepStoppedRoutines();
    return !m_routines.empty();
}

} // namespace horde
