#pragma once
// The common pickup: lies on the ground until the hero's pickup trigger
// touches it, then pops 3 units away from the hero, flies back to it and acts
// (UseItem) on arrival, and goes back to its pool. Every pickup kind derives
// from it; the kinds themselves are in pickups/Pickups.h. Droplets and coins
// lying far off screen may be merged into one another (pickups/PickupMerger.h):
// a merged pickup carries the value of every drop merged into it.
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "spawning/ItemType.h"
#include "spawning/Poolable.h"

namespace horde {

class PlayerBase;
class Pool;

class ItemBase : public Poolable {
public:
    enum class MovePhase { None = 0, MoveOut = 1, MoveBack = 2 };

    // Raised each time any pickup reaches the hero, just before it acts.
    static inline Event<> OnItemPicked;

    // [SECTION] Movement numbers
    static constexpr float kMoveOutDistance = 3;  // how far the pop-out goes from the hero
    static constexpr float kMoveOutSpeed = 10;    // units per second
    static constexpr float kMoveBackSpeed = 20;   // units per second
    static constexpr float kMoveOutArrive = 0.1f; // closer than this to the pop-out target: fly back
    static constexpr float kPickDistance = 0.2f;  // this close to the hero: act

    // [SECTION] State
    MovePhase movePhase = MovePhase::None;
    Vector2 moveOutTarget;
    Handle<PlayerBase> player;
    float distanceToPlayer = 0;

    // [SECTION] Pool hand-out and use
    void Init() override;
    // The pickup's effect on the hero; runs once, on arrival.
    virtual void UseItem() = 0;
    // Back to the pool (once: an inactive pickup is left alone).
    virtual void DestroyItem() {}
    // Starts the collection by this hero; ignored while already collecting.
    virtual void PickUp(PlayerBase* hero);

    virtual ItemType Type() const = 0;

    // [SECTION] Value, for the kinds that merge (droplets and coins)
    // What one drop of the kind gives (experience, coins); 0 for a kind that never merges.
    virtual int BaseValue() const { return 0; }
    // What collecting it gives: its own value plus that of every drop merged into it.
    int Value() const { return BaseValue() + m_mergedValue; }
    // The drops it stands for: itself and those merged into it.
    int DropCount() const { return 1 + m_mergedDrops; }
    // Game time of its next life check, when it may vanish; +infinity for a pickup that lies until collected.
    virtual double LifeCheckAt() const;
    // Hands its whole value and drop count to keeper, then goes back to its pool
    // without giving anything. Refused (false) for a pickup of another kind,
    // itself, one that is not lying still in play, or a kind that never merges.
    bool MergeInto(ItemBase& keeper);

    // [SECTION] Life-cycle
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The hero now: the one given to PickUp, else the run's hero.
    PlayerBase* Hero() const;
    // Releases to the pool that made it, else the Spawner's pool of this kind.
    void ReleaseToItemPool();
    // Moves towards the hero; returns true when it arrived and acted.
    bool StepMoveBack(float dt);

private:
    friend class PickupMerger;
    int m_mergedValue = 0;
    int m_mergedDrops = 0;
    int m_listSlot = -1; // place in PickupMerger's list of its kind; -1 while out of play
};

} // namespace horde
