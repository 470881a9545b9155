#pragma once
// Playing a screen's named animation. A screen's animation is either an
// Animator with states of those names, or the lighter ScreenTween: the three
// states every popup uses ("Play" opening, "Idle" resting, "Close" leaving)
// done as fades and a short slide of the screen's root, on unscaled time so
// that they run while play is paused.
//
//     Animations::Play_Animation(m_Anim_Layout, "Close");
//     Animations::Play_Animation_Play(m_Tween);   // same call shape for a ScreenTween
#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace horde {

class Animator;
namespace ui {
class CanvasGroup;
class RectTransform;
} // namespace ui

// Tweened "Play" / "Idle" / "Close" for a screen root with a RectTransform.
// Adds a CanvasGroup to its object when it has none.
class ScreenTween : public Component {
public:
    // [SECTION] Settings
    float playDuration = 0.25f;
    float closeDuration = 0.2f;
    float slideDistance = 60; // canvas units the screen rises from when it opens

    // [SECTION] States
    // Plays "Play", "Idle" or "Close"; false for any other name. onDone runs
    // when the state's tween ends ("Idle" ends at once).
    bool Play(std::string_view state, std::function<void()> onDone = {});
    const std::string& currentState() const { return m_state; }
    bool isPlaying() const;

    void Awake() override;

private:
    void StopTweens();

    ui::CanvasGroup* m_group = nullptr;
    ui::RectTransform* m_rect = nullptr;
    Vector2 m_restPosition;
    bool m_hasRest = false;
    std::string m_state;
    Tween m_fade;
    Tween m_slide;
};

class Animations {
public:
    // Plays the named state if the animator exists.
    static void Play_Animation(Animator* animator, std::string_view state);
    static void Play_Animation(ScreenTween* animator, std::string_view state);

    static void Play_Animation_Play(Animator* animator) { Play_Animation(animator, "Play"); }
    static void Play_Animation_Idle(Animator* animator) { Play_Animation(animator, "Idle"); }
    static void Play_Animation_Close(Animator* animator) { Play_Animation(animator, "Close"); }
    static void Play_Animation_Play(ScreenTween* animator) { Play_Animation(animator, "Play"); }
    static void Play_Animation_Idle(ScreenTween* animator) { Play_Animation(animator, "Idle"); }
    static void Play_Animation_Close(ScreenTween* animator) { Play_Animation(animator, "Close"); }
};

} // namespace horde
