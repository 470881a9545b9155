#pragma once
// Small run-scene services of the HUD: depth by height on screen
// (UpdateLayerSort), the full-screen flash (FlashScreenEffect), the red edge
// of a hurt (HurtVignette), and the
// developer read-outs of pool use (ShowEnemyNumber, ShowExpNumber).
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/tween/Tween.h"

namespace horde {

class SpriteRenderer;
class Renderable;
class Pool;
namespace ui {
class Graphic;
class Image;
class Text;
} // namespace ui

// Lower objects draw in front: unless useSprite is set, the depth follows the height.
class UpdateLayerSort : public Component {
public:
    bool useSprite = false;
    SpriteRenderer* spriteRenderer = nullptr;
    Renderable* meshRenderer = nullptr;
    Vector2 tempPosition;
    // Our 2D transforms have no z: the depth goes into the sprite's sorting
    // order, one step per hundredth of a unit of height.
    int depthOrder = 0;

    void Update() override;
};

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

// "SCR001 <active>/<total>" per creep pool, one line each.
class ShowEnemyNumber : public Component {
public:
    ui::Text* txtShow = nullptr;
    std::string enemy1Str = "SCR001 ", enemy2Str = "SCR002 ", enemy3Str = "SCR003 ", enemy4Str = "SCR004 ",
                enemy5Str = "SCR005 ", enemy6Str = "SCR006 ", enemy7Str = "SCR007 ", enemy8Str = "SCR008 ";

    std::string Compose() const;
    void Update() override;
};

// The same for the four experience droplet pools.
class ShowExpNumber : public Component {
public:
    ui::Text* txtShow = nullptr;
    std::string expGreenSStr = "Green S = ", expGreenMStr = "Green M = ", expOrangeStr = "Orange = ",
                expVioletStr = "Violet = ";

    std::string Compose() const;
    void Update() override;
};

} // namespace horde
