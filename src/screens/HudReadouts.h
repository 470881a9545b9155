#pragma once
// Small run-scene services of the HUD: the full-screen flash
// (FlashScreenEffect) and the red edge of a hurt (HurtVignette). Depth by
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

// A white full-screen image that flashes in and fades out.
class FlashScreenEffect : public Component {
public:
    ui::Image* image = nullptr;
    float peakAlpha = 0.85f;
    float fadeTime = 0.4f; // real seconds
    int shownCount = 0;

    void ShowEffect();

private:
    Tween m_fade;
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
