#pragma once
// What the two bouncing orbs share (Chaos Orb and Orb of Madness): an orb
// flies at its speed, turns back at the edges of the screen, bounces off every
// foe it touches (its vertical motion reverses, whatever side it hit), hurting
// and pushing the foe, and goes back to its pool when its lifetime ends.
#include <cstdint>

#include "hero/Type_Skill.h"
#include "platform/Math.h"
#include "services/Type_Sound.h"
#include "spawning/Poolable.h"

namespace horde {

class BouncingOrbController : public Poolable {
public:
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kKnockBackTime = 0.5f;

    // [SECTION] Fields
    Vector2 direction; // not normalised; only its direction matters
    int32_t damage = 0;
    Type_Skill source = Type_Skill::None; // the skill that launched it, for the damage meter
    float moveSpeed = 0;                  // world units per second
    uint32_t targetLayer = 0;
    float knockBackForce = 0;
    Vector2 topRightPosition; // world corners of the screen in the last frame
    Vector2 botLeftPosition;
    int bounces = 0; // bounces off foes in this life

    // [SECTION] Pool hand-out and launch
    void Init() override;
    // Stores the numbers and starts the lifetime (scaled seconds).
    void SetData(Vector2 direction, float speed, int damage, float lifetime, uint32_t targetLayer, float knockBack);
    // Back to its pool while it is active; later calls do nothing.
    void DestroyByPool();

    // [SECTION] Bouncing
    // d - 2 (d . n) n: only the component along the normal changes sign.
    static Vector2 Reflect(Vector2 d, Vector2 normal);
    // Turns the direction back at the first edge, tested right, left, top,
    // bottom, that the orb is past while still heading out; at most one per
    // call. Returns whether it turned.
    bool BounceOffScreenEdges(Vector2 botLeft, Vector2 topRight);
    // A foe was touched: the vertical motion reverses, the bounce sounds.
    void BounceOffTarget();

    // [SECTION] Life-cycle steps
    // Edges, then the turn (up along the direction) and the step along the up axis.
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    virtual Type_Sound BounceSound() const = 0;
};

} // namespace horde
