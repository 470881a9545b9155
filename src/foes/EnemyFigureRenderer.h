#pragma once
// Draws a foe: a soft shadow on the ground, then its body sprite posed by the
// skeletal-animation player (bob, lean, die), mirrored to face the hero and
// flashed white for a moment after each hit. The flash fades by the clock at
// draw time, so a horde of thousands costs nothing per frame in logic.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Renderer.h"

namespace horde {

class SkeletonAnimation;
struct Sprite;

class EnemyFigureRenderer : public Renderable {
public:
    static constexpr float kFlashSeconds = 0.12f;

    EnemyFigureRenderer();

    // [SECTION] Looks, set by the template
    // Sprite names; the shadow may be empty (none).
    void SetSprites(std::string_view body, std::string_view shadow);
    void SetBodySize(Vector2 worldSize) { m_bodySize = worldSize; }
    void SetShadow(Vector2 worldSize, float drop) { m_shadowSize = worldSize, m_shadowDrop = drop; }
    void SetTint(Color c) { m_tint = c; }
    void SetSkeleton(SkeletonAnimation* skeleton) { m_skeleton = skeleton; }

    // [SECTION] State
    // The art faces right; facing left mirrors it (a half turn about the vertical axis).
    void SetFacingLeft(bool left) { m_facingLeft = left; }
    bool facingLeft() const { return m_facingLeft; }
    // Starts the white hit flash now (scaled time).
    void Flash();
    // The "_FlashAmount" the body is drawn with at game time `now`.
    float FlashAmountAt(double now) const;
    // The figure's material floats. "_HitEffectBlend" is the boss's hit flash,
    // which the boss tweens itself; the body is drawn at least that white.
    // Other names are kept for whoever sets them and do not change the look.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    Vector2 bodySize() const { return m_bodySize; }

    void Submit(Renderer& renderer, const CameraView& view) override;

private:
    std::string m_bodyName, m_shadowName; // looked up at the first draw
    const Sprite* m_body = nullptr;
    const Sprite* m_shadow = nullptr;
    SkeletonAnimation* m_skeleton = nullptr;
    Vector2 m_bodySize{1, 1};
    Vector2 m_shadowSize{0.8f, 0.3f};
    float m_shadowDrop = 0.4f;
    Color m_tint = Color::White();
    int m_shadowLayer = 1;
    double m_flashAt = -1e9;
    std::vector<std::pair<std::string, float>> m_floats; // a handful at most
    bool m_facingLeft = false;
};

} // namespace horde
