#pragma once
// PoseApplier: puts a SkeletonAnimation's pose on the figure's sprite every
// LateUpdate. The sprite sits on a child object whose local transform the
// applier owns: the pose's offset moves it (in world units), scale and tilt act
// around the child's origin, flash goes to the sprite's _FlashAmount and alpha
// multiplies the sprite's resting alpha. The object itself is left to whatever
// moves the figure, so movement and pose never fight.
//
//     auto* skel = o->AddComponent<SkeletonAnimation>(AnimationLibrary::FindFigure("hero"));
//     auto* body = GameObject::Create("Body", &o->transform());
//     body->AddComponent<SpriteRenderer>("hero", "Player");
//     o->AddComponent<PoseApplier>();   // after the SkeletonAnimation: see below
//
// LateUpdates run in the order components were added, so an applier added
// after its SkeletonAnimation shows the pose of the same frame; one added
// before it shows the pose one frame late.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

class PoseApplier : public Component {
public:
    PoseApplier() = default;
    explicit PoseApplier(SpriteRenderer* sprite) { SetSprite(sprite); }

    // [SECTION] Binding
    // The sprite to pose; it must be on a child (or deeper) of this object. Its
    // local transform, alpha, flash and flip when it is first posed become its
    // resting look (a sprite posed before goes back to its own first).
    // Unset, the first sprite found under the object's children is used.
    void SetSprite(SpriteRenderer* sprite);
    SpriteRenderer* sprite() const { return m_sprite.Get(); }
    // The skeleton whose pose is shown; unset, the one on this object.
    void SetSkeleton(SkeletonAnimation* skeleton) { m_skeleton = skeleton; }
    SkeletonAnimation* skeleton() const { return m_skeleton.Get(); }
    // Mirror the sprite when the figure last moved left (sprites drawn facing right).
    void SetFlipWithFacing(bool flip) { m_flipWithFacing = flip; }
    bool flipWithFacing() const { return m_flipWithFacing; }

    // [SECTION] Life-cycle
    void Start() override;
    void LateUpdate() override;
    // The sprite goes back to its resting look.
    void OnDisable() override;

private:
    struct Rest {
        Vector2 localPosition;
        Vector2 localScale{1, 1};
        float localRotation = 0;
        float alpha = 1;
        float flash = 0;
        bool flipX = false;
    };
    bool Bind();
    void Apply(const FigurePose& pose, float facing);

    Handle<SpriteRenderer> m_sprite;
    Handle<SkeletonAnimation> m_skeleton;
    Rest m_rest;
    bool m_bound = false;
    bool m_flipWithFacing = false;
};

} // namespace horde
