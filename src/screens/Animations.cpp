// Screen animations: animator states by name, or the tweened stand-in.
#include "screens/Animations.h"

#include "platform/GameObject.h"
#include "platform/animation/Animator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace horde {

// [SECTION] Animations

void Animations::Play_Animation(Animator* animator, std::string_view state) {
    if (animator) animator->Play(state);
}

void Animations::Play_Animation(ScreenTween* animator, std::string_view state) {
    if (animator) animator->Play(state);
}

// [SECTION] ScreenTween

void ScreenTween::Awake() {
    // This may run twice, because Play calls it when no group is set yet. The second run finds the
    // group the first one added, so the object gets only one.
    m_group = GetComponent<ui::CanvasGroup>();
    if (!m_group) m_group = gameObject().AddComponent<ui::CanvasGroup>();
    m_rect = GetComponent<ui::RectTransform>();
}

void ScreenTween::StopTweens() {
    m_fade.Kill();
    m_slide.Kill();
}

bool ScreenTween::isPlaying() const { return m_fade.IsActive() || m_slide.IsActive(); }

// An unknown name is refused before anything is touched, so a running tween carries on. For a
// known one the old tweens are stopped and the root is put back at rest before the new state is
// set up.
bool ScreenTween::Play(std::string_view state, std::function<void()> onDone) {
    if (state != "Play" && state != "Idle" && state != "Close") return false;
    if (!m_group) Awake();
    StopTweens();
    m_state = std::string(state);
    // The rest position is recorded once, at the first accepted call: a later call may interrupt a
    // slide and would record a shifted place.
    if (m_rect && !m_hasRest) {
        m_restPosition = m_rect->anchoredPosition();
        m_hasRest = true;
    }
    if (m_rect) m_rect->SetAnchoredPosition(m_restPosition);

    if (state == "Idle") {
        m_group->SetAlpha(1);
        if (onDone) onDone();
        return true;
    }
    if (state == "Play") {
        m_group->SetAlpha(0);
        m_fade = Tweens::Fade(*m_group, 1.f, playDuration).SetUpdate(true).SetEase(Ease::OutQuad);
        if (m_rect) {
            ui::RectTransform* rect = m_rect;
            Vector2 rest = m_restPosition;
            // With the default distance of 60, a root resting at y 0 starts at y -60 and slides up
            // to 0.
            rect->SetAnchoredPosition(rest - Vector2{0, slideDistance});
            m_slide = Tweens::Value(
                          rest - Vector2{0, slideDistance}, rest, playDuration,
                          [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, rect)
                          .SetUpdate(true)
                          .SetEase(Ease::OutBack);
        }
    } else {
        m_fade = Tweens::Fade(*m_group, 0.f, closeDuration).SetUpdate(true).SetEase(Ease::InQuad);
    }
    // The fade carries the callback because both remaining states have one, while the slide exists
    // only for "Play" with a RectTransform.
    if (onDone) m_fade.OnComplete(std::move(onDone));
    return true;
}

} // namespace horde
