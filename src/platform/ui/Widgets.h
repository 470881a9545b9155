#pragma once
// The visible widgets: Image (sprite, tint, fill, 9-slice), Panel (a sliced
// backdrop) and Text. Each sits on an object with a RectTransform under a
// canvas and draws into its rect. Graphics are what pointers hit: a pointer
// going down on a raycast target never reaches the movement stick.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde {
struct Sprite;
class Renderer;
} // namespace horde

namespace horde::ui {

class RectTransform;

// What a graphic draws with: the renderer, the canvas's pixels per unit, and the
// alpha of the canvas groups above it.
struct DrawContext {
    Renderer* renderer = nullptr;
    float scale = 1;
    float alpha = 1;
};

class Graphic : public Component {
public:
    void Awake() override;

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    // The colour's alpha, so Tweens::Fade works on any graphic.
    float alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    // Whether pointers hit it. Text does not by default, so labels over the play
    // area leave the stick alone.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }

    // Also before Awake (a scene being built holds Awake back until it is all there).
    RectTransform& rect() const;
    // Colour as drawn: own colour times the look of a button on the same object
    // (pressed, disabled) times the canvas groups' alpha.
    Color DrawColor(float groupAlpha) const;

    virtual void Draw(const DrawContext& ctx) = 0;

protected:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
    mutable RectTransform* m_rect = nullptr;
};

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Radial360 };

class Image : public Graphic {
public:
    const Sprite* sprite() const { return m_sprite; }
    void SetSprite(const Sprite* s) { m_sprite = s; }
    // By name from the renderer's sprite library, once one is running; unknown names draw a plain rect.
    void SetSprite(std::string_view name);

    ImageType type() const { return m_type; }
    void SetType(ImageType t) { m_type = t; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m) { m_fillMethod = m; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float a) { m_fillAmount = Clamp01(a); }
    // Radial fill runs clockwise from the top unless set otherwise.
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v) { m_fillClockwise = v; }
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v) { m_preserveAspect = v; }

    void Draw(const DrawContext& ctx) override;

    // [SECTION] Geometry, in window pixels (y down)
    // The largest rect of this aspect (width / height) centred in r.
    static Rect FitAspect(const Rect& r, float aspect);
    // The kept left part of r for a horizontal fill.
    static Rect HorizontalFill(const Rect& r, float amount);
    // A triangle fan for a radial fill over r: the centre, then points along the
    // edge from 12 o'clock through `amount` of a turn. Empty for amount 0.
    static std::vector<Vector2> RadialFillFan(const Rect& r, float amount, bool clockwise);

private:
    void DrawBody(const DrawContext& ctx);
    // The focused control's ring, drawn just outside its rect.
    void DrawFocusRing(const DrawContext& ctx);
    const Sprite* m_sprite = nullptr;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

// A backdrop: a sliced image with the shared panel sprite and a dark tint.
class Panel : public Image {
public:
    Panel();
    void Awake() override;
};

// A frame that is its colour at the rect's edges and fades to clear inward
// over `width` canvas units: a vignette, drawn with vertex colours so it needs
// no sprite and scales to any window. Takes no pointers.
class EdgeGlow : public Graphic {
public:
    EdgeGlow() { m_raycastTarget = false; }
    float width() const { return m_width; }
    void SetWidth(float w) { m_width = w > 0 ? w : 0; }
    void Draw(const DrawContext& ctx) override;

private:
    float m_width = 120; // canvas units
};

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return m_text; }
    void SetText(std::string t) { m_text = std::move(t); }
    float fontSize() const { return m_fontSize; } // canvas units
    void SetFontSize(float s) { m_fontSize = s > 1 ? s : 1; }
    bool bold() const { return m_bold; }
    void SetBold(bool b) { m_bold = b; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    float outlineWidth() const { return m_outlineWidth; } // canvas units; 0 for none
    Color outlineColor() const { return m_outlineColor; }
    void SetOutline(float width, Color color) {
        m_outlineWidth = width > 0 ? width : 0;
        m_outlineColor = color;
    }
    // A line wider than the rect is drawn smaller until it fits (down to this
    // share of the font size), so a long name on a narrow screen is never cut.
    float minFitScale() const { return m_minFitScale; }
    void SetShrinkToFit(float minScale) { m_minFitScale = Clamp01(minScale); }

    void Draw(const DrawContext& ctx) override;
    // The point of the rect the alignment refers to, in window pixels.
    static Vector2 AnchorPoint(const Rect& r, TextAnchor a);

private:
    std::string m_text;
    float m_fontSize = 40;
    bool m_bold = false;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
    float m_outlineWidth = 2;
    Color m_outlineColor{0.05f, 0.05f, 0.08f, 0.9f};
    float m_minFitScale = 1; // 1: never shrinks
};

} // namespace horde::ui
