#pragma once
// A float stat with stacked modifiers, used for every hero stat and every skill
// stat. The value is (base + flat bonuses) x (1 + sum of percent-sum bonuses)
// x product of (1 + each percent-product bonus), rounded to 4 decimal places.
//
//     auto bonus = std::make_shared<StatBonus>(0.1f, StatBonusKind::PercentSum);
//     hero.Speed().AddModifier(bonus);
//     ...
//     hero.Speed().RemoveModifier(bonus);   // the very object that was added
#include <cstdint>
#include <memory>
#include <vector>

namespace horde {

enum class StatBonusKind : int32_t {
    FlatAdd = 100,
    PercentSum = 200,
    PercentProduct = 300,
};

class StatBonus {
public:
    // [SECTION] Construction
    // The order is the kind's number, the only way the game makes bonuses.
    StatBonus(float value, StatBonusKind kind) : value(value), kind(kind), order(int32_t(kind)) {}
    StatBonus(float value, StatBonusKind kind, int32_t order) : value(value), kind(kind), order(order) {}

    // [SECTION] Fields
    float value; // for the two percent kinds a fraction: 0.1 is ten per cent
    StatBonusKind kind;
    int32_t order;
};

class ModifiableStat {
public:
    ModifiableStat() = default;
    explicit ModifiableStat(float baseValue) : m_baseValue(baseValue) {}

    // [SECTION] Value
    // Recomputed when a modifier changed or the base differs from the one last used.
    float Value() const;
    float BaseValue() const { return m_baseValue; }
    void SetBaseValue(float value) { m_baseValue = value; }

    // [SECTION] Modifiers
    // Appends; a null bonus is ignored.
    void AddModifier(std::shared_ptr<const StatBonus> bonus);
    // Removes that very object if present; true when it was there.
    bool RemoveModifier(const std::shared_ptr<const StatBonus>& bonus);
    const std::vector<std::shared_ptr<const StatBonus>>& Modifiers() const { return m_modifiers; }

    // Rounds to 4 decimal places, halves to the even neighbour.
    static float Round4(float value);

private:
    float Compute() const;

    float m_baseValue = 0;
    std::vector<std::shared_ptr<const StatBonus>> m_modifiers;
    mutable float m_cachedValue = 0;
    mutable float m_cachedBase = 0;
    mutable bool m_dirty = true;
};

} // namespace horde
