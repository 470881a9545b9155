#pragma once
// Draws one sprite at its object's transform. Materials are a few named
// floats the batcher understands:
//   "_ClipRight"  0..1  draw only the left part (bars)
//   "_FillAmount" 0..1  draw only the bottom part (cooldowns, vertical gauges)
//   "_FlashAmount" 0..1 blend toward white (hit flash)
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace horde {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string_view spriteName, std::string_view layer = "Default", int order = 0);

    // By name from the atlases; a missing name shows the magenta placeholder (and logs once).
    void SetSprite(std::string_view name);
    void SetSprite(const Sprite* sprite) { m_sprite = sprite; }
    const Sprite* sprite() const;

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    float alpha() const { return m_color.a; } // with SetAlpha, what Tweens::Fade works on
    void SetAlpha(float a) { m_color.a = a; }
    bool flipX() const { return m_flipX; }
    bool flipY() const { return m_flipY; }
    void SetFlipX(bool f) { m_flipX = f; }
    void SetFlipY(bool f) { m_flipY = f; }

    // Size in world units: the sprite's pixels / pixels-per-unit unless set (then stretched,
    // or 9-sliced in Sliced mode). Transform scale applies on top.
    Vector2 size() const;
    void SetSize(Vector2 worldSize) { m_size = worldSize; }
    void ResetSize() { m_size = {-1, -1}; }
    SpriteDrawMode drawMode() const { return m_drawMode; }
    void SetDrawMode(SpriteDrawMode m) { m_drawMode = m; }
    BlendMode blendMode() const { return m_blend; }
    void SetBlendMode(BlendMode b) { m_blend = b; }

    // Named material floats; unknown names log once and are ignored.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // The world-space box the sprite covers (rotation included), for culling and picking.
    Rect WorldBounds() const;

    void Submit(Renderer& renderer, const CameraView& view) override;

private:
    std::string m_name;
    mutable const Sprite* m_sprite = nullptr;
    Color m_color = Color::White();
    Vector2 m_size{-1, -1};
    bool m_flipX = false, m_flipY = false;
    SpriteDrawMode m_drawMode = SpriteDrawMode::Simple;
    BlendMode m_blend = BlendMode::Alpha;
    float m_clipRight = 1, m_fillAmount = 1, m_flashAmount = 0;
};

// World-space text at its object's position (damage numbers, labels).
class TextRenderer : public Renderable {
public:
    TextRenderer() { m_layer = SortingLayers::IndexOf("Effects"); }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& text() const { return m_text; }
    // Height of one line in world units.
    void SetLineHeight(float worldUnits) { m_lineHeight = worldUnits; }
    float lineHeight() const { return m_lineHeight; }
    TextStyle& style() { return m_style; } // size is ignored: it comes from the line height
    void SetColor(Color c) { m_style.color = c; }
    float alpha() const { return m_alpha; }
    void SetAlpha(float a) { m_alpha = a; } // fades without a new texture

    void Submit(Renderer& renderer, const CameraView& view) override;

private:
    std::string m_text;
    float m_lineHeight = 0.5f;
    float m_alpha = 1;
    TextStyle m_style{.size = 24, .bold = true, .align = TextAlign::Center, .valign = TextVAlign::Middle};
};

} // namespace horde
