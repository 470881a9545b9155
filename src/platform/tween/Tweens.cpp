/*
 * Makes the tweens for transforms and plain values and hands them to the current engine's
 * TweenRunner. Each factory builds a ValueTween or a JumpTween, and Start gives it its duration
 * and target and adds it to the runner. From then on the runner drives it: Begin fixes the start
 * value once the delay is over, and Apply writes a value for each eased progress. The functions
 * that stop or count tweens only look for a runner that already exists, while making a tween may
 * install one.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/tween/TweenRunner.h"

namespace horde {
namespace {

// [SECTION] Interpolation that lands exactly on its ends

float Mix(float a, float b, float p) { return p == 1.0f ? b : p == 0.0f ? a : a + (b - a) * p; }
// Goes through the float version per component, so each one lands exactly on its end.
Vector2 Mix(Vector2 a, Vector2 b, float p) { return {Mix(a.x, b.x, p), Mix(a.y, b.y, p)}; }
Color Mix(Color a, Color b, float p) {
    return {Mix(a.r, b.r, p), Mix(a.g, b.g, p), Mix(a.b, b.b, p), Mix(a.a, b.a, p)};
}

// Moves a value by whole loops, for incremental tweens.
Vector2 Shift(Vector2 v, Vector2 by, int times) { return v + by * float(times); }
float Shift(float v, float by, int times) { return v + by * float(times); }
Color Shift(Color v, Color by, int times) {
    float k = float(times);
    return {v.r + by.r * k, v.g + by.g * k, v.b + by.b * k, v.a + by.a * k};
}
Color Delta(Color a, Color b) { return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a}; }
template <class V> V Delta(V a, V b) { return b - a; }

// A value tween between a start read by `get` (or given) and an end, written by `set`.
template <class V> class ValueTween : public detail::TweenCore {
public:
    ValueTween(std::function<V()> get, std::function<void(V)> set, V to)
        : m_get(std::move(get)), m_set(std::move(set)), m_to(to) {}
    // Leaves m_get empty, so Begin keeps the start given here instead of reading one.
    ValueTween(V from, std::function<void(V)> set, V to) : m_set(std::move(set)), m_from(from), m_to(to) {}

protected:
    void Begin() override {
        if (m_get) m_from = m_get();
    }
    void Apply(float progress, int cycle) override {
        // Also the path for Restart and Yoyo, which pass 0 for every loop.
        if (cycle == 0) {
            m_set(Mix(m_from, m_to, progress));
            return;
        }
        V step = Delta(m_from, m_to);
        // Both ends move on by whole steps, so a loop starts where the last one ended. From 2 to 5
        // the step is 3, and cycle 2 runs from 8 to 11.
        m_set(Mix(Shift(m_from, step, cycle), Shift(m_to, step, cycle), progress));
    }

private:
    std::function<V()> m_get;
    std::function<void(V)> m_set;
    V m_from{};
    V m_to{};
};

// Hops along the straight line from start to end, each hop a parabola `power` high.
class JumpTween : public detail::TweenCore {
public:
    JumpTween(Transform& t, Vector2 to, float power, int jumps)
        : m_transform(&t), m_to(to), m_power(power), m_jumps(jumps) {}

protected:
    void Begin() override { m_from = m_transform->position(); }
    // The base point follows the straight line and the arc is added to y alone. With 2 jumps and
    // progress 0.25, hops and f are both 0.5, so 4 * f * (1 - f) is 1 and the hop is at its full
    // height.
    void Apply(float progress, int cycle) override {
        Vector2 step = m_to - m_from;
        Vector2 base = Mix(Shift(m_from, step, cycle), Shift(m_to, step, cycle), progress);
        float hops = progress * float(m_jumps);
        float f = hops - std::floor(hops); // 0 at every landing
        // Easing curves that overshoot leave the 0 to 1 range; there the point stays on the
        // straight line without an arc.
        if (progress < 1.0f && progress > 0.0f) base.y += m_power * 4.0f * f * (1.0f - f);
        m_transform->SetPosition(base);
    }

private:
    Transform* m_transform;
    Vector2 m_from;
    Vector2 m_to;
    float m_power;
    int m_jumps;
};

// A negative duration becomes 0, which makes the tween jump to its end on its first step after the
// delay. Without a runner the core is dropped and the caller gets an empty handle that ignores
// every call.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration, const Object* target) {
    core->duration = std::max(0.0f, duration);
    core->SetTarget(target);
    TweenRunner* runner = TweenRunner::CurrentOrInstall();
    if (!runner) return Tween();
    return runner->Add(std::move(core));
}

template <class V>
Tween TransformTween(Transform& t, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
    // The target is the game object, not the transform, so killing or querying tweens by that
    // object finds these.
    return Start(std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to), duration, &t.gameObject());
}

} // namespace

// [SECTION] Transforms
//
// The lambdas hold a raw Transform*: the tween checks its object's handle
// before every call, and a transform lives exactly as long as its object.

Tween Tweens::Move(Transform& transform, Vector2 worldTo, float duration) {
    Transform* t = &transform;
    // The start is read after the delay, not when the tween is made. An earlier move on the same
    // transform isn't stopped: both write each step, and the one added later wins.
    return TransformTween<Vector2>(
        transform, [t] { return t->position(); }, [t](Vector2 v) { t->SetPosition(v); }, worldTo, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector2 localTo, float duration) {
    Transform* t = &transform;
    return TransformTween<Vector2>(
        transform, [t] { return t->localPosition(); }, [t](Vector2 v) { t->SetLocalPosition(v); }, localTo, duration);
}

Tween Tweens::Scale(Transform& transform, Vector2 to, float duration) {
    Transform* t = &transform;
    return TransformTween<Vector2>(
        transform, [t] { return t->localScale(); }, [t](Vector2 v) { t->SetLocalScale(v); }, to, duration);
}

Tween Tweens::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vector2{to, to}, duration);
}

// Blends the plain numbers and doesn't look for the shorter way round: a start of 350 with a
// target of 10 turns back through 180.
Tween Tweens::Rotate(Transform& transform, float toDegrees, float duration) {
    Transform* t = &transform;
    return TransformTween<float>(
        transform, [t] { return t->rotation(); }, [t](float v) { t->SetRotation(v); }, toDegrees, duration);
}

Tween Tweens::Jump(Transform& transform, Vector2 worldTo, float power, int jumps, float duration) {
    // Zero or negative jumps count as one.
    return Start(std::make_shared<JumpTween>(transform, worldTo, power, std::max(jumps, 1)), duration,
                 &transform.gameObject());
}

// [SECTION] Values

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> setter, const Object* target) {
    // With a null target nothing ends the tween early by itself, so whatever the setter captured
    // has to last until the tween finishes or is killed.
    return Start(std::make_shared<ValueTween<float>>(from, std::move(setter), to), duration, target);
}

Tween Tweens::Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> setter,
                    const Object* target) {
    return Start(std::make_shared<ValueTween<Vector2>>(from, std::move(setter), to), duration, target);
}

Tween Tweens::Value(Color from, Color to, float duration, std::function<void(Color)> setter, const Object* target) {
    return Start(std::make_shared<ValueTween<Color>>(from, std::move(setter), to), duration, target);
}

Tween Tweens::Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha, float duration,
                   const Object* target) {
    // Keeps the alpha passed to the setter in range when an overshooting curve such as OutBack
    // goes past the end.
    auto clamped = [set = std::move(setter)](float a) { set(Clamp01(a)); };
    return Start(std::make_shared<ValueTween<float>>(std::move(getter), std::move(clamped), Clamp01(endAlpha)),
                 duration, target);
}

// [SECTION] Finding and stopping

int Tweens::Kill(const Object* target, bool complete) {
    // Uses Current rather than CurrentOrInstall: without a runner there is nothing to stop, and
    // none should be made for it.
    TweenRunner* r = TweenRunner::Current();
    return r ? r->Kill(target, complete) : 0;
}

int Tweens::Kill(std::string_view id, bool complete) {
    TweenRunner* r = TweenRunner::Current();
    return r ? r->Kill(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenRunner* r = TweenRunner::Current();
    return r ? r->KillAll(complete) : 0;
}

// Matches tweens tied to exactly this object; unlike Kill, it doesn't count those of a game
// object's components.
bool Tweens::IsTweening(const Object* target) {
    TweenRunner* r = TweenRunner::Current();
    return r && r->IsTweening(target);
}

// Paused and delayed tweens count too, as long as their target is alive.
size_t Tweens::ActiveCount() {
    TweenRunner* r = TweenRunner::Current();
    return r ? r->ActiveCount() : 0;
}

} // namespace horde
