#pragma once
// Small run-scene services of the HUD: the full-screen flash
// (FlashScreenEffect), the pulsing red warning overlay (WarningScreen) and the
// red edge of a hurt (HurtVignette). Depth by
// height on screen (UpdateLayerSort) is done where foes are drawn
// (EnemyFigureRenderer); the developer read-outs of pool use (ShowEnemyNumber,
// ShowExpNumber) are the Spawner's lines in the F3 overlay.
#include "platform/Component.h"
#include "platform/tween/Tween.h"

namespace horde {

namespace ui {
class Graphic;
class Image;
} // namespace ui

// A white full-screen image that flashes in and out: the screen-wide blast
// after a revive. It runs on real time: the revive comes while play may still
// be held.
class FlashScreenEffect : public Component {
public:
    static constexpr float kRiseSeconds = 0.2f; // to full white
    static constexpr float kFallSeconds = 0.2f; // and back to clear

    ui::Image* image = nullptr; // flashImage
    int shownCount = 0;

    // Shows the image, clear at once, then white, then clear again; it stays
    // on (clear) afterwards. A new call starts over.
    void ShowEffect();

private:
    Tween m_flash;
};

// The red full-screen overlay shown with the boss and horde warnings. While
// it is on it pulses: clear to full strength in 1 s and back in 1 s (scaled
// time, so a paused run holds it). ShowEffect plays one slower swell to
// alphaValueMax over it, for the moment a boss warning begins.
class WarningScreen : public Component {
public:
    ui::Graphic* image = nullptr; // the overlay; its colour's alpha is its full strength
    float alphaValueMax = 1;      // the top of ShowEffect's swell, as a share of full strength
    float alphaValue = 0;         // the overlay's present strength, 0..1 ("_Alpha")
    bool isIncrease = true;
    float runTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ShowEffect();
    // The overlay's alpha at strength 1.
    float fullAlpha() const { return m_fullAlpha; }

private:
    void SetAlpha(float value);

    float m_fullAlpha = 1;
    Tween m_swell;
};

// The red edge of the screen when the hero is hurt: it comes at full strength
// on each hit and fades, so a steady stream of hits keeps the edge lit.
class HurtVignette : public Component {
public:
    ui::Graphic* image = nullptr;
    float peakAlpha = 0.9f;
    float fadeTime = 0.35f; // real seconds
    int shownCount = 0;

    void Show();
    bool IsShowing() const;

private:
    Tween m_fade;
};

} // namespace horde
