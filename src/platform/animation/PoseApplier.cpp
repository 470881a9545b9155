/*
 * Shows a skeleton's pose on a child sprite by combining it with the sprite's resting look. Bind
 * finds the sprite and records that look once; each LateUpdate then has Apply work out the result
 * from the recorded values, so poses don't add up from frame to frame. SetSprite and OnDisable use
 * the default pose to put the sprite back.
 */
#include "platform/animation/PoseApplier.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace horde {

// [SECTION] Binding

void PoseApplier::SetSprite(SpriteRenderer* sprite) {
    // Has to run before m_sprite changes, as Apply writes to the current sprite. It also lets the
    // same sprite be set again without its posed look being recorded as its rest.
    if (m_bound && m_sprite.Get()) Apply(FigurePose{}, 1); // the old one goes back to rest
    m_sprite = sprite;
    m_bound = false;
}

bool PoseApplier::Bind() {
    if (m_bound) return m_sprite.Get() != nullptr;
    SpriteRenderer* s = m_sprite.Get();
    if (!s) {
        // The first sprite under the children: the object's own one is not ours to move.
        for (Transform* child : transform().children())
            if ((s = child->gameObject().GetComponentInChildren<SpriteRenderer>(true))) break;
        // m_bound is still false, so LateUpdate searches again next frame and picks up a sprite
        // added later.
        if (!s) return false;
        m_sprite = s;
    }
    Transform& t = s->transform();
    if (&t == &transform()) {
        Log::Error("PoseApplier on " + gameObject().name() +
                   ": the sprite must be on a child object, not on the figure's own object");
        // With the handle cleared, the next Bind searches the children instead of logging this
        // again.
        m_sprite.Reset();
        return false;
    }
    m_rest.localPosition = t.localPosition();
    m_rest.localScale = t.localScale();
    m_rest.localRotation = t.localRotation();
    m_rest.alpha = s->alpha();
    m_rest.flash = s->GetFloat("_FlashAmount");
    m_rest.flipX = s->flipX();
    m_bound = true;
    return true;
}

// [SECTION] Life-cycle

void PoseApplier::Start() {
    if (!m_skeleton.Get()) m_skeleton = GetComponent<SkeletonAnimation>();
    Bind();
}

void PoseApplier::LateUpdate() {
    SkeletonAnimation* skel = m_skeleton.Get();
    if (!skel || !Bind()) return;
    Apply(skel->pose(), skel->facing());
}

void PoseApplier::OnDisable() {
    // m_bound stays set, so posing resumes from the same resting look after enabling.
    if (m_bound && m_sprite.Get()) Apply(FigurePose{}, 1);
}

void PoseApplier::Apply(const FigurePose& pose, float facing) {
    SpriteRenderer* s = m_sprite.Get();
    if (!s) {
        m_bound = false;
        return;
    }
    Transform& t = s->transform();
    // The offset is in world units: move the resting point in world space, then back into the parent's.
    Vector2 local = m_rest.localPosition;
    // Under an unrotated parent scaled by 2, a world offset of 1 moves the local position by 0.5.
    // A zero offset skips the round trip and its rounding.
    if (Transform* parent = t.parent(); parent && (pose.offset.x != 0 || pose.offset.y != 0))
        local = parent->InverseTransformPoint(parent->TransformPoint(local) + pose.offset);
    else
        local = local + pose.offset;
    t.SetLocalPosition(local);
    t.SetLocalScale({m_rest.localScale.x * pose.scale.x, m_rest.localScale.y * pose.scale.y});
    t.SetLocalRotation(m_rest.localRotation + pose.tilt);
    // The stronger flash wins: a resting 0.3 with a pose of 0.1 stays at 0.3.
    s->SetFloat("_FlashAmount", std::max(m_rest.flash, Clamp01(pose.flash)));
    s->SetAlpha(m_rest.alpha * Clamp01(pose.alpha));
    // Facing left inverts the resting flip, so a sprite that rests flipped is shown unflipped.
    if (m_flipWithFacing) s->SetFlipX(m_rest.flipX != (facing < 0));
}

} // namespace horde
