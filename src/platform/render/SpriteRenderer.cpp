/*
 * Supplies one sprite or one line of world text to the renderer, placed by the object's transform.
 * The sprite is held by name and resolved on first use, after which size, bounds and drawing share
 * the cached pointer. Submit copies the current state into a SpriteDraw, so changes made after it
 * show at the next Submit.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/Log.h"

namespace horde {

SpriteRenderer::SpriteRenderer(std::string_view spriteName, std::string_view layer, int order) : m_name(spriteName) {
    SetSortingLayer(layer);
    m_order = order;
}

void SpriteRenderer::SetSprite(std::string_view name) {
    m_name = name;
    m_sprite = nullptr; // looked up when first needed, so a renderer installed later still resolves it
}

// A null m_sprite means "not resolved yet", so the name is looked up again on each call until Find
// yields a pointer. The pointer is borrowed from the library and never freed here.
const Sprite* SpriteRenderer::sprite() const {
    if (!m_sprite) m_sprite = SpriteLibrary::Global().Find(m_name);
    return m_sprite;
}

Vector2 SpriteRenderer::size() const {
    // Both components must be non-negative to count as set: {2, -1} falls back to the sprite's own
    // size for both axes.
    if (m_size.x >= 0 && m_size.y >= 0) return m_size;
    return sprite()->WorldSize();
}

void SpriteRenderer::SetFloat(std::string_view name, float value) {
    if (name == "_ClipRight")
        m_clipRight = Clamp01(value);
    else if (name == "_FillAmount")
        m_fillAmount = Clamp01(value);
    else if (name == "_FlashAmount")
        m_flashAmount = Clamp01(value);
    else {
        // Shared by all renderers, so a name is reported once per run, not once per object.
        static std::unordered_set<std::string> reported;
        if (reported.insert(std::string(name)).second)
            Log::Error("SpriteRenderer: no material float called \"" + std::string(name) + "\"");
    }
}

float SpriteRenderer::GetFloat(std::string_view name) const {
    if (name == "_ClipRight") return m_clipRight;
    if (name == "_FillAmount") return m_fillAmount;
    if (name == "_FlashAmount") return m_flashAmount;
    // Unknown names read as 0 without a log line, unlike in SetFloat.
    return 0;
}

Rect SpriteRenderer::WorldBounds() const {
    const Sprite* s = sprite();
    Vector2 sz = size();
    Vector2 scale = transform().lossyScale();
    float w = sz.x * std::fabs(scale.x), h = sz.y * std::fabs(scale.y);
    // Offset from the pivot to the box's low corner: a 2 x 1 sprite with pivot (0.5, 0.5) starts
    // at (-1, -0.5). After a quarter turn the four corners span 1 x 2.
    float ox = -s->pivot.x * w, oy = -s->pivot.y * h;
    Vector2 pos = transform().position();
    float rot = transform().rotation();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector2 c : {Vector2{ox, oy}, Vector2{ox + w, oy}, Vector2{ox, oy + h}, Vector2{ox + w, oy + h}}) {
        Vector2 p = pos + c.Rotated(rot);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Submit(Renderer& renderer, const CameraView&) {
    if (m_color.a <= 0) return;
    SpriteDraw d;
    d.sprite = sprite();
    const Transform& t = transform();
    d.position = t.position();
    d.rotation = t.rotation();
    d.scale = t.lossyScale();
    // Passed unresolved: a negative size tells the renderer that none was set.
    d.size = m_size;
    d.sliced = m_drawMode == SpriteDrawMode::Sliced;
    d.color = m_color;
    d.flipX = m_flipX;
    d.flipY = m_flipY;
    d.clipRight = m_clipRight;
    d.fillAmount = m_fillAmount;
    d.flashAmount = m_flashAmount;
    d.layer = m_layer;
    d.order = m_order;
    d.blend = m_blend;
    renderer.DrawSprite(d);
}

void TextRenderer::Submit(Renderer& renderer, const CameraView&) {
    if (m_text.empty() || m_alpha <= 0) return;
    float scale = std::fabs(transform().lossyScale().y);
    renderer.DrawWorldText(m_text, transform().position(), m_lineHeight * scale, m_style, m_layer, m_order, m_alpha);
}

} // namespace horde
