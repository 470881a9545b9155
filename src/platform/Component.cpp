#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace horde {
namespace {
// A call is due when game time has reached it; the slack absorbs the rounding of
// summed frame deltas so that a call due at exactly 5 s fires in the frame at 5 s.
constexpr double kDueSlack = 1e-6;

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
        Routine::Handle leaf = outer;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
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
        OnEnable();
        if (!m_started) Engine::Current().QueueStart(this);
    } else if (!enabled && m_enabledState) {
        m_enabledState = false;
        OnDisable();
        CancelInvoke();
        StopAllCoroutines();
    }
}

// [SECTION] Delayed and repeating calls

void Component::AddInvocation(Invocation inv) {
    m_invokes.push_back(std::move(inv));
    Engine::Current().ListTimers(this);
}

void Component::Invoke(InvokeName name, float delay, std::function<void()> fn) {
    AddInvocation({std::string(name.name), std::move(fn), Time::timeAsDouble() + std::max(0.0f, delay), 0, 0, false});
}

void Component::InvokeMethod(InvokeName name, float firstDelay, std::optional<float> period, Method method) {
    if (period && *period <= 0) {
        Log::Error("InvokeRepeating " + std::string(name.name) + " on " + m_gameObject->name() +
                   ": the period must be greater than 0; called once instead");
        period.reset();
    }
    AddInvocation({std::string(name.name),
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
        {std::string(name.name), std::move(fn), Time::timeAsDouble() + std::max(0.0f, firstDelay), period, 0, false});
}

void Component::CancelInvoke(InvokeName name) {
    for (auto& inv : m_invokes)
        if (inv.name == name.name) inv.cancelled = true;
    if (m_invokeDepth == 0) std::erase_if(m_invokes, [](const Invocation& i) { return i.cancelled; });
}

void Component::CancelInvoke() {
    for (auto& inv : m_invokes)
        inv.cancelled = true;
    if (m_invokeDepth == 0) m_invokes.clear();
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
    Engine::Current().ListTimers(this);
    // A routine runs at once up to its first wait.
    ++m_routineDepth;
    StepOne(id);
    --m_routineDepth;
    SweepStoppedRoutines();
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
}

void Component::StopAllCoroutines() {
    for (auto& r : m_routines)
        r.stopped = true;
    SweepStoppedRoutines();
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
