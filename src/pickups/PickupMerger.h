#pragma once
// Keeps the carpet of uncollected pickups from growing without end. Coins lie
// until collected and a long run leaves thousands of droplets and coins behind
// the hero, each a scene object with a physics body. Every sweep, for each kind
// the rules name, the pickups lying well off screen are counted; while there
// are more than the kind's cap, a far one is merged into another far one of
// the same kind close by, which then carries the value of both (experience,
// coins) and counts as both drops when collected. Nothing the hero could
// collect is lost: the merged pickup gives exactly the sum.
//
// A merge never touches a pickup that is on screen (or within the margin
// around it) or already on its way to the hero. Of two droplets whose life
// checks differ, the one checked later keeps the value, so no experience
// expires earlier than it would have. The sweep runs on game time and uses no
// random draws, so a replay merges exactly as the recorded run did.
//
// The rules live in data/pickup_merge.json:
//
//     { "sweepInterval": 1, "offScreenMargin": 4, "mergeDistance": 2, "maxMergeDistance": 64,
//       "kinds": { "EXP_Green_S": { "farCap": 48 }, "Coin": { "farCap": 48 }, ... } }
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/data/DataTable.h"
#include "spawning/ItemType.h"

namespace horde {

class ItemBase;

// [SECTION] The rules

struct PickupMergeRules {
    static constexpr const char* kFile = "pickup_merge.json";

    float sweepInterval = 1;     // game seconds between sweeps
    float offScreenMargin = 4;   // units beyond every edge of the view that still count as near
    float mergeDistance = 2;     // the first sweep pass merges pickups sharing a square this wide
    float maxMergeDistance = 64; // passes double the square up to this while a kind is over its cap
    // Far pickups a kind may keep before merging starts; negative for a kind that never merges.
    std::array<int, kItemTypeCount> farCap;

    PickupMergeRules() { farCap.fill(-1); }
    bool Merges(ItemType type) const { return IsValidItemType(type) && farCap[size_t(type)] >= 0; }

    static std::vector<DataError> Read(const DataFile& file, PickupMergeRules& into);
    static PickupMergeRules& Global();
};

// data/pickup_merge.json, checked as "pickup_merge".
extern const DataTable<PickupMergeRules> kPickupMergeTable;

// The kinds whose value can be summed: the droplets and the coins.
constexpr bool CanMergeKind(ItemType type) {
    return IsExperience(type) || type == ItemType::Coin || type == ItemType::CoinThree || type == ItemType::CoinBag;
}

// [SECTION] The sweeper, one in the run scene

class PickupMerger : public Component {
public:
    static constexpr InvokeName kSweep{"SweepFarPickups"};

    // The rules it sweeps by; the loaded table unless a test gives its own.
    PickupMergeRules rules = PickupMergeRules::Global();

    void OnEnable() override;
    void OnDisable() override;

    // One sweep over every kind the rules name; returns the drops merged away.
    int Sweep();
    // Merges the far pickups of one kind down towards its cap; returns the drops merged away.
    int SweepKind(ItemType type);

    // [SECTION] What lies on the ground
    // Called by every pickup as it enters and leaves play.
    static void Enlist(ItemBase* item);
    static void Delist(ItemBase* item);
    // The pickups of a kind in play now, in the order they came.
    static const std::vector<ItemBase*>& InPlay(ItemType type);
    static int InPlayCount();

    // [SECTION] Run figures: the most pickups in play at once, drops merged away,
    // and the droplets (and their experience) that vanished off screen
    static void NoteExpired(const ItemBase& item);
    static nlohmann::json ReportJson();
    static void ResetFigures();

private:
    // Whether a pickup may be merged: lying still, well off screen.
    bool IsFar(const ItemBase& item, const Vector2& low, const Vector2& high) const;
};

} // namespace horde
