#include "pickups/PickupMerger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "hero/PlayerBase.h"
#include "pickups/ItemBase.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"

namespace horde {

// [SECTION] The rules

std::vector<DataError> PickupMergeRules::Read(const DataFile& file, PickupMergeRules& into) {
    into = PickupMergeRules{};
    DataReader root = file.Root();
    root.AllowOnly({"sweepInterval", "offScreenMargin", "mergeDistance", "maxMergeDistance", "kinds"});
    // A sweep is cheap but not free: more often than ten times a second buys nothing.
    into.sweepInterval = root.Field("sweepInterval").FloatInRange(0.1f, 60, 1);
    into.offScreenMargin = root.Field("offScreenMargin").FloatAtLeast(0, 4);
    into.mergeDistance = root.Field("mergeDistance").FloatAbove(0, 2);
    DataReader maxDistance = root.Field("maxMergeDistance");
    into.maxMergeDistance = maxDistance.FloatAbove(0, into.mergeDistance);
    if (maxDistance.IsNumber() && into.maxMergeDistance < into.mergeDistance)
        maxDistance.Error("must not be less than mergeDistance");
    root.Field("kinds").ForEachField([&](const std::string& name, DataReader k) {
        auto type = ItemTypeFromName(name);
        if (!type) {
            root.Field("kinds").Field(name).Error("not a pickup kind");
            return;
        }
        if (!CanMergeKind(*type)) {
            root.Field("kinds").Field(name).Error("only droplets and coins carry a value that can be summed");
            return;
        }
        k.AllowOnly({"farCap"});
        into.farCap[size_t(*type)] = k.Field("farCap").IntInRange(0, 100000, 0);
    });
    return file.Errors();
}

PickupMergeRules& PickupMergeRules::Global() { return kPickupMergeTable.Global(); }

constexpr DataTable<PickupMergeRules> kPickupMergeTable{
    .name = "pickup_merge", .file = PickupMergeRules::kFile, .read = PickupMergeRules::Read};

// [SECTION] What lies on the ground

namespace {

// Plain pointers are safe here: a pickup leaves its list in OnDisable, which
// runs before it waits in its pool and before it is destroyed.
struct Ground {
    std::array<std::vector<ItemBase*>, kItemTypeCount> inPlay;
    int count = 0;
    int peak = 0;
    std::array<long, kItemTypeCount> merged{};
    std::array<long, kItemTypeCount> expired{};
    long expiredValue = 0;
};

Ground& State() {
    static Ground ground;
    return ground;
}

} // namespace

void PickupMerger::Enlist(ItemBase* item) {
    ItemType type = item->Type();
    if (!IsValidItemType(type) || item->m_listSlot >= 0) return;
    Ground& g = State();
    auto& list = g.inPlay[size_t(type)];
    item->m_listSlot = int(list.size());
    list.push_back(item);
    g.peak = std::max(g.peak, ++g.count);
}

void PickupMerger::Delist(ItemBase* item) {
    int slot = item->m_listSlot;
    if (slot < 0) return;
    auto& list = State().inPlay[size_t(item->Type())];
    // The last one takes the freed place: the order stays the same in a replay.
    list[size_t(slot)] = list.back();
    list[size_t(slot)]->m_listSlot = slot;
    list.pop_back();
    item->m_listSlot = -1;
    --State().count;
}

const std::vector<ItemBase*>& PickupMerger::InPlay(ItemType type) {
    static const std::vector<ItemBase*> none;
    return IsValidItemType(type) ? State().inPlay[size_t(type)] : none;
}

int PickupMerger::InPlayCount() { return State().count; }

void PickupMerger::NoteExpired(const ItemBase& item) {
    if (!IsValidItemType(item.Type())) return;
    Ground& g = State();
    g.expired[size_t(item.Type())] += item.DropCount();
    g.expiredValue += item.Value();
}

nlohmann::json PickupMerger::ReportJson() {
    const Ground& g = State();
    auto byKind = [](const std::array<long, kItemTypeCount>& counts) {
        nlohmann::json out = nlohmann::json::object();
        for (ItemType t : kAllItemTypes)
            if (long n = counts[size_t(t)]; n > 0) out[std::string(ItemTypeName(t))] = n;
        return out;
    };
    return {{"in_play_peak", g.peak},
            {"in_play_end", g.count},
            {"merged", byKind(g.merged)},
            {"expired", byKind(g.expired)},
            {"expired_xp", g.expiredValue}};
}

void PickupMerger::ResetFigures() {
    Ground& g = State();
    g.peak = g.count;
    g.merged.fill(0);
    g.expired.fill(0);
    g.expiredValue = 0;
}

// [SECTION] The sweeper

void PickupMerger::OnEnable() {
    ResetFigures();
    InvokeRepeating(kSweep, rules.sweepInterval, rules.sweepInterval, [this] { Sweep(); });
}

void PickupMerger::OnDisable() { CancelInvoke(kSweep); }

int PickupMerger::Sweep() {
    int merged = 0;
    for (ItemType t : kAllItemTypes)
        if (rules.Merges(t)) merged += SweepKind(t);
    return merged;
}

bool PickupMerger::IsFar(const ItemBase& item, const Vector2& low, const Vector2& high) const {
    const GameObject& o = item.gameObject();
    if (item.movePhase != ItemBase::MovePhase::None || !o.activeInHierarchy() || o.isDestroyRequested()) return false;
    Vector2 p = item.transform().position();
    return p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y;
}

int PickupMerger::SweepKind(ItemType type) {
    if (!rules.Merges(type) || !CanMergeKind(type)) return 0;
    const auto& list = InPlay(type);
    size_t cap = size_t(rules.farCap[size_t(type)]);
    if (list.size() <= cap) return 0;
    // Without a camera nothing is known to be off screen.
    Camera* cam = Camera::main();
    if (!cam) return 0;
    Vector2 a = cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight())});
    Vector2 b = cam->ScreenToWorldPoint({0, 0});
    float m = rules.offScreenMargin;
    Vector2 low{std::min(a.x, b.x) - m, std::min(a.y, b.y) - m};
    Vector2 high{std::max(a.x, b.x) + m, std::max(a.y, b.y) + m};

    std::vector<ItemBase*> far;
    for (ItemBase* item : list)
        if (IsFar(*item, low, high)) far.push_back(item);
    if (far.size() <= cap) return 0;

    PlayerBase* hero = PlayerBase::Current();
    Vector2 heroAt = hero ? hero->transform().position() : (low + high) * 0.5f;
    // Which of two pickups keeps the value: the one whose life check comes
    // later (no experience vanishes earlier than it would have), then the one
    // nearer the hero, then the one that came first.
    auto keeps = [&](const ItemBase& x, const ItemBase& y) {
        double lx = x.LifeCheckAt(), ly = y.LifeCheckAt();
        if (lx != ly) return lx > ly;
        return Vector2::Distance(x.transform().position(), heroAt) <
               Vector2::Distance(y.transform().position(), heroAt);
    };

    int mergedDrops = 0;
    // Each pass merges the far pickups sharing a square of the grid into the
    // first of them; the squares double while the kind is still over its cap.
    for (float cell = rules.mergeDistance; far.size() > cap && cell <= rules.maxMergeDistance * 1.0001f; cell *= 2) {
        std::unordered_map<int64_t, size_t> keeperOf; // square -> index in kept
        std::vector<ItemBase*> kept;
        kept.reserve(far.size());
        size_t left = far.size();
        for (ItemBase* item : far) {
            if (left <= cap) {
                kept.push_back(item);
                continue;
            }
            Vector2 p = item->transform().position();
            int64_t sx = int64_t(std::floor(p.x / cell)), sy = int64_t(std::floor(p.y / cell));
            int64_t key = (sx << 32) ^ (sy & 0xffffffff);
            auto [it, fresh] = keeperOf.emplace(key, kept.size());
            if (fresh) {
                kept.push_back(item);
                continue;
            }
            ItemBase*& keeper = kept[it->second];
            ItemBase* from = item;
            if (keeps(*item, *keeper)) std::swap(from, keeper);
            int drops = from->DropCount();
            if (from->MergeInto(*keeper)) {
                mergedDrops += drops;
                --left;
            } else {
                kept.push_back(from); // cannot happen for far pickups of one kind; keep both counted
            }
        }
        far = std::move(kept);
    }
    State().merged[size_t(type)] += mergedDrops;
    return mergedDrops;
}

} // namespace horde
