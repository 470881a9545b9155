/*
 * Draws one foe as up to two sprites, a shadow and a body, from state that setters leave behind
 * between draws. Names given to SetSprites become sprite pointers in Submit, where a renderer is
 * at hand. Flash only stores a time, and Submit works out the fade from the clock, so no update
 * step is needed.
 */
#include "foes/EnemyFigureRenderer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/SkeletonAnimation.h"

namespace horde {

EnemyFigureRenderer::EnemyFigureRenderer() {
    m_layer = SortingLayers::IndexOf("Enemies");
    m_shadowLayer = SortingLayers::IndexOf("Shadow");
}

void EnemyFigureRenderer::SetSprites(std::string_view body, std::string_view shadow) {
    m_bodyName = body;
    m_shadowName = shadow;
    // Clearing both pointers makes the next Submit look the new names up; without it the old
    // sprites would go on being drawn.
    m_body = m_shadow = nullptr;
}

void EnemyFigureRenderer::Flash() { m_flashAt = Time::timeAsDouble(); }

float EnemyFigureRenderer::FlashAmountAt(double now) const {
    // Fades in a straight line: 0.03 s after a hit gives 1 - 0.03 / 0.12 = 0.75. The far negative
    // start value of m_flashAt keeps a foe never hit at 0.
    double since = now - m_flashAt;
    if (since < 0 || since >= kFlashSeconds) return 0;
    return float(1.0 - since / kFlashSeconds);
}

void EnemyFigureRenderer::SetFloat(std::string_view name, float value) {
    for (auto& [key, v] : m_floats)
        if (key == name) {
            v = value;
            return;
        }
    m_floats.emplace_back(std::string(name), value);
}

float EnemyFigureRenderer::GetFloat(std::string_view name) const {
    for (const auto& [key, v] : m_floats)
        if (key == name) return v;
    // A name never set reads as 0, so it adds nothing to the flash maximum in Submit.
    return 0;
}

void EnemyFigureRenderer::Submit(Renderer& renderer, const CameraView&) {
    if (!m_body) {
        m_body = renderer.FindSprite(m_bodyName);
        if (!m_shadowName.empty()) m_shadow = renderer.FindSprite(m_shadowName);
    }
    const Transform& t = transform();
    Vector2 position = t.position();
    FigurePose pose = m_skeleton ? m_skeleton->pose() : FigurePose{};
    if (pose.alpha <= 0 || m_tint.a <= 0) return;

    if (m_shadow) {
        SpriteDraw s;
        s.sprite = m_shadow;
        // The shadow leaves out pose.offset, so it stays on the ground while the body bobs.
        s.position = position + Vector2{0, -m_shadowDrop};
        s.size = {m_shadowSize.x * pose.scale.x, m_shadowSize.y};
        s.color = Color{0, 0, 0, 0.35f * pose.alpha};
        s.layer = m_shadowLayer;
        renderer.DrawSprite(s);
    }

    SpriteDraw d;
    d.sprite = m_body;
    d.position = position + pose.offset;
    d.rotation = pose.tilt;
    d.size = {m_bodySize.x * pose.scale.x, m_bodySize.y * pose.scale.y};
    d.color = m_tint;
    d.color.a *= pose.alpha;
    d.flipX = m_facingLeft;
    d.flashAmount = std::max({pose.flash, FlashAmountAt(Time::timeAsDouble()), GetFloat("_HitEffectBlend")});
    d.layer = m_layer;
    // Lower on screen draws in front, so a crowd overlaps the right way: the
    // depth by height (UpdateLayerSort) is done here, at draw time, for every foe.
    d.order = int(-position.y * 16.0f);
    renderer.DrawSprite(d);
}

} // namespace horde
