#pragma once
// Making tweens: moves, scales, turns, jumps, plain values and fades. Each
// returns a Tween handle to chain settings on; each starts from the value
// found when its delay is over and lands exactly on the end value.
//
//     Tweens::Scale(transform(), 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo);
//     Tweens::Value(0.f, 100.f, 1.f, [this](float v) { m_shown = v; }, this).SetUpdate(true);
//     Tweens::Fade(*sprite, 0.f, 0.5f).OnComplete([o = &gameObject()] { GameObject::Destroy(o); });
//
// Tweens on a Transform are tied to its scene object; the others to the
// target given. A tween whose target is destroyed, or recycled through
// GameObject::BeginNewLife, stops without calling anything.
#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/tween/Tween.h"

namespace horde {

class Transform;

// [SECTION] Alpha targets
//
// Fade works on anything whose alpha it can read and write. A type takes part
// either by having `float alpha() const` and `void SetAlpha(float)`, or by a
// specialisation of AlphaAccess, e.g. for a renderer with a colour:
//
//     template <> struct AlphaAccess<SpriteRenderer> {
//         static float Get(const SpriteRenderer& s) { return s.color().a; }
//         static void Set(SpriteRenderer& s, float a) { auto c = s.color(); c.a = a; s.SetColor(c); }
//     };
//
// after which Tweens::Fade(sprite, 0.f, 0.3f) works with no further code.
template <class T> struct AlphaAccess {
    static float Get(const T& t) { return t.alpha(); }
    static void Set(T& t, float a) { t.SetAlpha(a); }
};

template <class T>
concept AlphaTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, float a) {
    { AlphaAccess<T>::Get(ct) } -> std::convertible_to<float>;
    AlphaAccess<T>::Set(t, a);
};

namespace Tweens {

// [SECTION] Transforms
Tween Move(Transform& transform, Vector2 worldTo, float duration);
Tween LocalMove(Transform& transform, Vector2 localTo, float duration);
Tween Scale(Transform& transform, Vector2 to, float duration);
Tween Scale(Transform& transform, float to, float duration);
// World rotation in degrees, counter-clockwise. Turns through the difference
// as given: 0 -> 720 spins twice; it does not take the short way round.
Tween Rotate(Transform& transform, float toDegrees, float duration);
// Moves to worldTo in `jumps` hops that rise `power` units above the straight line.
Tween Jump(Transform& transform, Vector2 worldTo, float power, int jumps, float duration);

// [SECTION] Values
// The setter gets every value from `from` to `to`. Pass the object the setter
// writes into as target so that the tween stops when it goes; without one the
// setter must stay valid until the tween ends.
Tween Value(float from, float to, float duration, std::function<void(float)> setter, const Object* target = nullptr);
Tween Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> setter,
            const Object* target = nullptr);
Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter, const Object* target = nullptr);

// [SECTION] Fades
// From the alpha read by getter when the delay is over to endAlpha; values are
// kept within 0..1 even for eases that overshoot.
Tween Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha, float duration,
           const Object* target);

template <AlphaTarget T> Tween Fade(T& target, float endAlpha, float duration) {
    T* t = &target; // only used while the tween's handle on target still resolves
    return Fade([t] { return float(AlphaAccess<T>::Get(*t)); }, [t](float a) { AlphaAccess<T>::Set(*t, a); }, endAlpha,
                duration, t);
}

// [SECTION] Finding and stopping
// Killing a scene object's tweens includes those of its components.
int Kill(const Object* target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
size_t ActiveCount();

} // namespace Tweens
} // namespace horde
