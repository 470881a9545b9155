/*
 * Answers look-ups into the pools that Build has filled in, and turns their counters into JSON
 * reports and developer overlay lines. The single pools are named fields, so the name list, the
 * search by name and the reports expand HORDE_SPAWNER_POOLS and stay in step with it, while map
 * pools are walked in their vector. AllPools joins both kinds for the reports and the overlay.
 * Update limits how often the overlay is refreshed, and m_overlayLines remembers which lines are
 * up so that they can be taken down again.
 */
#include "spawning/Spawner.h"

#include <algorithm>
#include <cstdio>

#include "platform/Time.h"
#include "platform/render/DevOverlay.h"

namespace horde {

// [SECTION] Names

const std::vector<std::string_view>& Spawner::PoolNames() {
#define HORDE_SPAWNER_NAME(field, Accessor) #field,
    // Built on the first call and kept. The views point at string literals made by the # operator,
    // so they stay valid for the whole program.
    static const std::vector<std::string_view> names{HORDE_SPAWNER_POOLS(HORDE_SPAWNER_NAME)};
#undef HORDE_SPAWNER_NAME
    return names;
}

// [SECTION] Look-ups

Pool* Spawner::GetEnemyPool(EnemyType type) const {
    // No default label, so a compiler that checks enum switches can point out a kind without a
    // case. A listed kind still gives nullptr if the table had no entry for its pool.
    switch (type) {
    case EnemyType::SCR001:
        return enemySCR001Pool;
    case EnemyType::SCR002:
        return enemySCR002Pool;
    case EnemyType::SCR003:
        return enemySCR003Pool;
    case EnemyType::SCR004:
        return enemySCR004Pool;
    case EnemyType::SCR005:
        return enemySCR005Pool;
    case EnemyType::SCR006:
        return enemySCR006Pool;
    case EnemyType::SCR007:
        return enemySCR007Pool;
    case EnemyType::SCR008:
        return enemySCR008Pool;
    }
    return nullptr;
}

Pool* Spawner::GetMiniBossPool(MiniBossType type) const {
    switch (type) {
    case MiniBossType::MBS001:
        return enemyMBS001Pool;
    case MiniBossType::MBS002:
        return enemyMBS002Pool;
    case MiniBossType::MBS003:
        return enemyMBS003Pool;
    case MiniBossType::MBS004:
        return enemyMBS004Pool;
    case MiniBossType::MBS005:
        return enemyMBS005Pool;
    case MiniBossType::MBS006:
        return enemyMBS006Pool;
    case MiniBossType::MBS007:
        return enemyMBS007Pool;
    case MiniBossType::MBS008:
        return enemyMBS008Pool;
    case MiniBossType::MBS009:
        return enemyMBS009Pool;
    case MiniBossType::MBS010:
        return enemyMBS010Pool;
    }
    return nullptr;
}

Pool* Spawner::GetItemPool(ItemType type) const {
    // Kinds and fields do not always share a name: Blood maps to healItemPool and CoinBag to
    // goldenBagItemPool.
    switch (type) {
    case ItemType::EXP_Green_S:
        return itemGreenExpSPool;
    case ItemType::EXP_Green_M:
        return itemGreenExpMPool;
    case ItemType::EXP_Orange:
        return itemOrangeExpPool;
    case ItemType::EXP_Violet:
        return itemVioletExpPool;
    case ItemType::Coin:
        return coinItemPool;
    case ItemType::CoinThree:
        return threeCoinItemPool;
    case ItemType::CoinBag:
        return goldenBagItemPool;
    case ItemType::Chest_Wood:
        return woodChestItemPool;
    case ItemType::Chest_Gold:
        return itemGoldChestPool;
    case ItemType::Bomb:
        return bombItemPool;
    case ItemType::Blood:
        return healItemPool;
    case ItemType::Magnet:
        return magnetItemPool;
    }
    return nullptr;
}

Pool* Spawner::GetMapPoolByGUID(std::string_view guid) const {
    for (Pool* pool : mapPools)
        if (pool && pool->TemplateGuid() == guid) return pool;
    return nullptr;
}

Pool* Spawner::FindPool(std::string_view name) const {
// Expands to one comparison per single pool. Map pools are not searched, so "mapPools[0]" gives
// nullptr.
#define HORDE_SPAWNER_FIND(field, Accessor)                                                                            \
    if (name == #field) return field;
    HORDE_SPAWNER_POOLS(HORDE_SPAWNER_FIND)
#undef HORDE_SPAWNER_FIND
    return nullptr;
}

// [SECTION] Reports

std::vector<std::pair<std::string, const Pool*>> Spawner::AllPools() const {
    std::vector<std::pair<std::string, const Pool*>> all;
// Pools that were never built are listed too, as nullptr, so callers must test the pointer.
#define HORDE_SPAWNER_LIST(field, Accessor) all.emplace_back(#field, field);
    HORDE_SPAWNER_POOLS(HORDE_SPAWNER_LIST)
#undef HORDE_SPAWNER_LIST
    for (size_t i = 0; i < mapPools.size(); ++i)
        all.emplace_back(std::string(kMapPoolsKey) + "[" + std::to_string(i) + "]", mapPools[i]);
    return all;
}

template <class Figure> nlohmann::json Spawner::EveryPool(Figure figure) {
    nlohmann::json out = nlohmann::json::object();
    // Tested before Instance() is used, so a report asked for outside a run scene gives {} and not
    // a JSON null.
    if (!instanceExists()) return out;
    for (const auto& [name, pool] : Instance()->AllPools())
        if (pool) out[name] = figure(*pool);
    return out;
}

nlohmann::json Spawner::PoolPeaks() {
    return EveryPool([](const Pool& p) { return p.PeakCount(); });
}

nlohmann::json Spawner::PoolGets() {
    return EveryPool([](const Pool& p) { return p.GetCount(); });
}

// [SECTION] Developer overlay
// Every pool's active/total count: the pool read-outs (ShowEnemyNumber,
// ShowExpNumber) for all pools, not only the foes and droplets.

void Spawner::Update() {
    if (!DevOverlay::IsVisible()) {
        if (!m_overlayLines.empty()) ClearOverlay();
        m_overlayNext = 0; // the first frame the overlay is up gets fresh numbers
        return;
    }
    double now = Time::unscaledTimeAsDouble();
    if (now < m_overlayNext) return;
    // Counted from now, not from the missed due time, so a long frame causes one refresh and no
    // burst: due at 10.0 but run at 10.3, the next is due at 10.8.
    m_overlayNext = now + kOverlayInterval;
    RefreshOverlay();
}

void Spawner::OnDestroy() {
    ClearOverlay();
    Singleton_One_Scene<Spawner>::OnDestroy();
}

void Spawner::RefreshOverlay() {
    std::vector<std::string> shown;
    // Enough for two ints of up to 11 characters each, the slash and the terminator, 24 in all.
    char text[32];
    for (const auto& [name, pool] : AllPools()) {
        if (!pool || !pool->IsInitialised()) continue; // the counters would log
        int all = pool->GetAllCount();
        if (all <= 0) continue;
        std::snprintf(text, sizeof text, "%d/%d", pool->GetActiveCount(), all);
        std::string line = "pool/" + name;
        DevOverlay::SetLine(line, text);
        shown.push_back(std::move(line));
    }
    // Pools emptied since the last refresh lose their line.
    for (const std::string& old : m_overlayLines)
        if (std::find(shown.begin(), shown.end(), old) == shown.end()) DevOverlay::RemoveLine(old);
    // Replaced only after the loop above has compared the old names with the new ones.
    m_overlayLines = std::move(shown);
}

void Spawner::ClearOverlay() {
    for (const std::string& line : m_overlayLines)
        DevOverlay::RemoveLine(line);
    // Update takes an empty list to mean that nothing is left to remove.
    m_overlayLines.clear();
}

} // namespace horde
