#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/tween/TweenRunner.h"

namespace horde {

namespace {
// Frame times are floats summed into a double; a tween whose end is within
// this of the clock counts as ended rather than waiting a whole extra frame.
constexpr double kEndSlack = 1e-6;
} // namespace

// [SECTION] TweenCore

void detail::TweenCore::SetTarget(const Object* object) {
    target = object ? object->Id() : ObjectId{};
    targetObject = nullptr;
    targetIsComponent = false;
    if (auto* go = dynamic_cast<const GameObject*>(object)) {
        targetObject = go;
    } else if (auto* c = dynamic_cast<const Component*>(object)) {
        targetObject = &c->gameObject();
        targetIsComponent = true;
    }
}

bool detail::TweenCore::TargetAlive() const {
    if (!target) return true;
    if (!detail::LookupObject(target)) return false;
    // A destroy already asked for counts as gone: the object is freed later this frame.
    return !targetObject || !targetObject->isDestroyRequested();
}

void detail::TweenCore::Advance(double dt) {
    if (!active || paused) return;
    if (!TargetAlive()) {
        active = false;
        return;
    }
    if (begun && dt <= 0) return; // the clock stands still: nothing to write
    elapsed += dt;
    if (elapsed + kEndSlack < delay) return;
    if (!begun) {
        begun = true;
        Begin();
    }
    double t = std::max(0.0, elapsed - delay);
    double d = duration;
    if (d <= 0 || (loops >= 0 && t + kEndSlack >= d * std::max(loops, 1))) {
        Finish();
        return;
    }
    long cycle = long(std::floor(t / d));
    completedLoops = int(cycle);
    float local = float((t - double(cycle) * d) / d);
    bool forward = loopType != LoopType::Yoyo || cycle % 2 == 0;
    float progress = Easing::Evaluate(ease, forward ? local : 1.0f - local);
    Apply(progress, loopType == LoopType::Incremental ? int(cycle) : 0);
    if (onUpdate) onUpdate();
}

void detail::TweenCore::ApplyEnd() {
    int last = std::max(loops, 1) - 1;
    bool forward = loopType != LoopType::Yoyo || last % 2 == 0;
    Apply(forward ? 1.0f : 0.0f, loopType == LoopType::Incremental ? last : 0);
}

void detail::TweenCore::Finish() {
    ApplyEnd();
    completedLoops = std::max(loops, 1);
    // Inactive before the callbacks run, so that they may kill it, or start
    // another tween on the same target, without tripping over this one.
    active = false;
    if (onUpdate) onUpdate();
    if (onComplete) onComplete();
}

void detail::TweenCore::Kill(bool complete) {
    if (!active) return;
    if (!complete || loops < 0 || !TargetAlive()) {
        active = false;
        return;
    }
    if (!begun) {
        begun = true;
        Begin();
    }
    Finish();
}

// [SECTION] Tween handle

Tween Tween::SetEase(Ease ease) {
    if (m_core) m_core->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    if (m_core) m_core->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (m_core) {
        m_core->loops = loops < 0 ? -1 : std::max(loops, 1);
        m_core->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool unscaled) {
    if (m_core) m_core->unscaled = unscaled;
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) {
    if (m_core) m_core->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) {
    if (m_core) m_core->onComplete = std::move(fn);
    return *this;
}

Tween Tween::SetTarget(const Object* target) {
    if (m_core) m_core->SetTarget(target);
    return *this;
}

Tween Tween::SetId(std::string id) {
    if (m_core) m_core->id = std::move(id);
    return *this;
}

void Tween::Kill(bool complete) {
    if (m_core) m_core->Kill(complete);
}

void Tween::Pause() {
    if (m_core) m_core->paused = true;
}

void Tween::Play() {
    if (m_core) m_core->paused = false;
}

bool Tween::IsActive() const { return m_core && m_core->active && m_core->TargetAlive(); }

bool Tween::IsPlaying() const { return IsActive() && !m_core->paused && m_core->elapsed + kEndSlack >= m_core->delay; }

float Tween::Duration() const { return m_core ? m_core->duration : 0.0f; }

float Tween::Elapsed() const { return m_core ? float(std::max(0.0, m_core->elapsed - m_core->delay)) : 0.0f; }

int Tween::CompletedLoops() const { return m_core ? m_core->completedLoops : 0; }

// [SECTION] Runner

namespace {
// Runners are owned by their engine's hook; these only let the tween
// functions find the one of the current engine.
std::vector<std::weak_ptr<TweenRunner>>& Runners() {
    static std::vector<std::weak_ptr<TweenRunner>> runners;
    return runners;
}
} // namespace

TweenRunner* TweenRunner::Current() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    auto& runners = Runners();
    std::erase_if(runners, [](const std::weak_ptr<TweenRunner>& w) { return w.expired(); });
    for (auto& w : runners)
        if (auto r = w.lock(); r && &r->engine() == engine) return r.get();
    return nullptr;
}

TweenRunner& TweenRunner::Install(Engine& engine) {
    for (auto& w : Runners())
        if (auto r = w.lock(); r && &r->engine() == &engine) {
            if (!engine.Hooks().tweens) engine.Hooks().tweens = [r] { r->Step(); };
            return *r;
        }
    auto runner = std::make_shared<TweenRunner>(engine);
    Runners().push_back(runner);
    engine.Hooks().tweens = [runner] { runner->Step(); };
    return *runner;
}

TweenRunner* TweenRunner::CurrentOrInstall() {
    if (TweenRunner* r = Current()) return r;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("Tweens: no engine is running, so the tween is ignored");
        return nullptr;
    }
    if (engine->Hooks().tweens) {
        Log::Error(
            "Tweens: the engine's tween hook runs something else; call TweenRunner::Install where the engine is made");
        return nullptr;
    }
    return &Install(*engine);
}

void TweenRunner::Step() {
    double scaled = Time::deltaTime();
    double unscaled = Time::unscaledDeltaTime();
    ++m_stepDepth;
    // Tweens added by callbacks go to the back and wait for the next step;
    // the list holds shared pointers, so growing it moves nothing we hold.
    size_t count = m_tweens.size();
    // A raw pointer is enough: nothing is swept while the step runs, so the list
    // keeps every core alive however it grows.
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* core = m_tweens[i].get();
        if (core->active) core->Advance(core->unscaled ? unscaled : scaled);
    }
    --m_stepDepth;
    Sweep();
}

void TweenRunner::Sweep() {
    if (m_stepDepth > 0) return;
    std::erase_if(m_tweens, [](const std::shared_ptr<detail::TweenCore>& c) {
        if (c->active) return false;
        // Let go of whatever the callbacks captured, even if a handle lives on.
        c->onUpdate = nullptr;
        c->onComplete = nullptr;
        return true;
    });
}

Tween TweenRunner::Add(std::shared_ptr<detail::TweenCore> core) {
    m_tweens.push_back(core);
    return Tween(std::move(core));
}

template <class Match> int TweenRunner::KillWhere(Match&& match, bool complete) {
    // Completing one may run callbacks that add or kill others: walk a copy.
    std::vector<std::shared_ptr<detail::TweenCore>> chosen;
    for (auto& c : m_tweens)
        if (c->active && match(*c)) chosen.push_back(c);
    int killed = 0;
    for (auto& c : chosen) {
        if (!c->active) continue;
        c->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    ObjectId id = target->Id();
    const auto* object = dynamic_cast<const GameObject*>(target);
    return KillWhere(
        [&](const detail::TweenCore& c) {
            if (!c.target) return false;
            if (c.target == id) return true;
            // A live component of the object killed.
            return object && c.targetIsComponent && c.targetObject == object && detail::LookupObject(c.target);
        },
        complete);
}

int TweenRunner::Kill(std::string_view id, bool complete) {
    return KillWhere([&](const detail::TweenCore& c) { return c.id == id; }, complete);
}

int TweenRunner::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenRunner::IsTweening(const Object* target) const {
    if (!target) return false;
    for (auto& c : m_tweens)
        if (c->active && c->target == target->Id() && c->TargetAlive()) return true;
    return false;
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    for (auto& c : m_tweens)
        n += c->active && c->TargetAlive();
    return n;
}

} // namespace horde
