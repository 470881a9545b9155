/*
 * Takes a pickup from lying still to acting on the hero. PickUp sets the pop-out target and the
 * phase, Update steps the flight, and StepMoveBack calls the derived kind's UseItem and
 * DestroyItem on arrival. Enabled pickups are enlisted with PickupMerger, and MergeInto moves the
 * value of one into another. movePhase keeps the two apart: a pickup must be in phase None to
 * start a collection or take part in a merge.
 */
#include "pickups/ItemBase.h"

#include "hero/PlayerBase.h"
#include <limits>

#include "pickups/PickupMerger.h"
#include "pickups/PickupStats.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Pool hand-out and use

void ItemBase::Init() {
    movePhase = MovePhase::None;
    // A pooled pickup starts a new life as one plain drop, whatever it carried before.
    m_mergedValue = 0;
    m_mergedDrops = 0;
}

void ItemBase::PickUp(PlayerBase* hero) {
    if (movePhase != MovePhase::None) return;
    if (!hero) return;
    player = hero;
    Vector2 self = transform().position();
    Vector2 toHero = hero->transform().position() - self;
    float length = toHero.Magnitude();
    // A pickup right on the hero has no direction to flee in; the zero vector makes its own
    // position the target, so it turns back at the next update.
    Vector2 d = length < 0.00001f ? Vector2{} : toHero / length;
    // With the hero at (0, 0) and the pickup at (1, 0), d is (-1, 0) and the target is (4, 0).
    moveOutTarget = self - d * kMoveOutDistance;
    movePhase = MovePhase::MoveOut;
}

// [SECTION] Value

double ItemBase::LifeCheckAt() const { return std::numeric_limits<double>::infinity(); }

bool ItemBase::MergeInto(ItemBase& keeper) {
    if (&keeper == this || keeper.Type() != Type() || BaseValue() <= 0) return false;
    for (const ItemBase* p : {static_cast<const ItemBase*>(this), static_cast<const ItemBase*>(&keeper)}) {
        const GameObject& o = p->gameObject();
        if (p->movePhase != MovePhase::None || !o.activeInHierarchy() || o.isDestroyRequested()) return false;
    }
    // A pickup worth 3 in 3 drops, merged into a plain one worth 1, leaves the keeper at value 4
    // and 4 drops. The giver is zeroed below so nothing counts twice.
    keeper.m_mergedValue += Value();
    keeper.m_mergedDrops += DropCount();
    m_mergedValue = 0;
    m_mergedDrops = 0;
    ReleaseToItemPool();
    return true;
}

// [SECTION] Life-cycle

void ItemBase::Start() { player = PlayerBase::Current(); }

void ItemBase::OnEnable() { PickupMerger::Enlist(this); }

void ItemBase::OnDisable() { PickupMerger::Delist(this); }

void ItemBase::Update() {
    float dt = Time::deltaTime();
    switch (movePhase) {
    case MovePhase::None:
        return;
    case MovePhase::MoveOut: {
        Vector2 self = transform().position();
        Vector2 toTarget = moveOutTarget - self;
        float distance = toTarget.Magnitude();
        if (distance < kMoveOutArrive) {
            movePhase = MovePhase::MoveBack;
            return;
        }
        float step = kMoveOutSpeed * dt;
        // A step that would pass the target lands on it. The distance is at least kMoveOutArrive
        // here, so the division is never by zero.
        transform().SetPosition(step >= distance ? moveOutTarget : self + toTarget * (step / distance));
        return;
    }
    case MovePhase::MoveBack:
        StepMoveBack(dt);
        return;
    }
}

bool ItemBase::StepMoveBack(float dt) {
    PlayerBase* hero = Hero();
    // With no hero the pickup hangs where it is, keeps its phase and tries again at the next
    // update.
    if (!hero) return false;
    Vector2 self = transform().position();
    Vector2 toHero = hero->transform().position() - self;
    distanceToPlayer = toHero.Magnitude();
    if (distanceToPlayer <= kPickDistance) {
        OnItemPicked.Raise();
        // The count is read before DestroyItem, because the pickup's next Init resets it. The
        // phase returns to None only after UseItem, so a PickUp call during the effect is ignored.
        PickupStats::Picked(Type(), DropCount());
        UseItem();
        movePhase = MovePhase::None;
        DestroyItem();
        return true;
    }
    // The step stops on the hero rather than passing it: an unclipped step
    // longer than twice the pick distance (a frame of 1/30 s or slower) could
    // jump back and forth over the hero for ever.
    float step = kMoveBackSpeed * dt;
    if (step >= distanceToPlayer)
        transform().SetPosition(hero->transform().position());
    else
        transform().SetPosition(self + toHero * (step / distanceToPlayer));
    return false;
}

// [SECTION] Helpers

PlayerBase* ItemBase::Hero() const { return player ? player.Get() : PlayerBase::Current(); }

void ItemBase::ReleaseToItemPool() {
    Pool* pool = OwnerPool();
    if (!pool)
        if (Spawner* spawner = Spawner::Instance()) pool = spawner->GetItemPool(Type());
    ReleaseToPool(pool);
}

} // namespace horde
