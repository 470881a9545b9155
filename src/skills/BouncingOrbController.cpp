/*
 * Each frame an orb is first turned back if it has passed a screen edge, then rotated along its
 * direction and moved one step. Contacts change the same direction vector between frames, so both
 * kinds of bounce show up in the next step. The lifetime timer started by SetData is what ends the
 * flight; no hit or edge does.
 */
#include "skills/BouncingOrbController.h"

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "hero/LayerUtility.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "services/SoundController.h"
#include "skills/HitTarget.h"

namespace horde {

namespace {
constexpr float kZeroDirection = 1e-10f; // squared length below which an orb stays put
} // namespace

// [SECTION] Pool hand-out and launch

void BouncingOrbController::Init() { bounces = 0; }

void BouncingOrbController::SetData(Vector2 dir, float speed, int hit, float lifetime, uint32_t layer,
                                    float knockBack) {
    // An orb from the pool may still have a timer from its last flight, which would end this one
    // early.
    CancelInvoke();
    Invoke(kDestroyByPool, lifetime, &BouncingOrbController::DestroyByPool);
    direction = dir;
    moveSpeed = speed;
    damage = hit;
    targetLayer = layer;
    knockBackForce = knockBack;
}

void BouncingOrbController::DestroyByPool() {
    if (!gameObject().activeSelf()) return;
    ReleaseToPool();
}

// [SECTION] Bouncing

Vector2 BouncingOrbController::Reflect(Vector2 d, Vector2 normal) { return d - normal * (2 * Vector2::Dot(d, normal)); }

bool BouncingOrbController::BounceOffScreenEdges(Vector2 botLeft, Vector2 topRight) {
    // Only an orb still heading out turns: one already coming back (the camera
    // ran ahead of it) would otherwise flip every frame and hang at the edge.
    Vector2 p = transform().position();
    // At a corner only one axis turns in this call; the other still heads out and is turned on the
    // next one.
    Vector2 normal;
    if (p.x > topRight.x && direction.x > 0)
        normal = {1, 0};
    else if (p.x < botLeft.x && direction.x < 0)
        normal = {-1, 0};
    else if (p.y > topRight.y && direction.y > 0)
        normal = {0, 1};
    else if (p.y < botLeft.y && direction.y < 0)
        normal = {0, -1};
    else
        return false;
    // A direction of (3, 4) past the right edge has a dot product of 3 with the normal, so (6, 0)
    // is taken off and (-3, 4) remains.
    direction = Reflect(direction, normal);
    return true;
}

void BouncingOrbController::BounceOffTarget() {
    // Here (3, 4) becomes (3, -4), while a purely horizontal orb keeps its course and passes on
    // through the foe.
    direction = Reflect(direction, {0, 1});
    ++bounces;
    SoundController::Play_Sounds(BounceSound());
}

// [SECTION] Life-cycle steps

void BouncingOrbController::Update() {
    // Without a main camera the edge test is skipped and the orb flies on until its lifetime ends.
    if (Camera* cam = Camera::main()) {
        botLeftPosition = cam->ViewportToWorldPoint({0, 0});
        topRightPosition = cam->ViewportToWorldPoint({1, 1});
        BounceOffScreenEdges(botLeftPosition, topRightPosition);
    }
    if (direction.SqrMagnitude() < kZeroDirection) return;
    // The up axis leads, so a direction of (1, 0), at 0 degrees, needs a rotation of -90.
    transform().SetRotation(direction.AngleDeg() - 90.0f);
    Vector2 from = transform().position();
    transform().SetPosition(Vector2::MoveTowards(from, from + transform().up(), moveSpeed * Time::deltaTime()));
}

void BouncingOrbController::OnTriggerEnter2D(Collider2D& other) {
    if (!gameObject().activeSelf()) return;
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer) || !other.gameObject().activeInHierarchy()) return;
    // The bounce comes before the search for something to hurt, so a collider on the target layers
    // turns the orb even if it can't take damage.
    BounceOffTarget();
    if (IDamageable* target = FindDamageable(other)) {
        target->DealDamage(damage);
        DamageMeter::Add(source, damage);
        target->KnockBack(knockBackForce, kKnockBackTime);
    }
}

} // namespace horde
