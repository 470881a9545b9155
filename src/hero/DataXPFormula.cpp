/*
 * Turns levels into experience amounts and back. The subclasses at the end supply Formula(), and
 * the base methods derive the other values from it. What a derived value means depends on the
 * receiver: for the alternative kind Formula(n) is the cost within level n, so costs are summed;
 * for other receivers, null included, it is a running total.
 */
#include "hero/DataXPFormula.h"

#include <cmath>

#include "hero/DataXPReceive.h"
#include "platform/Math.h"

namespace horde {
namespace {

// 32-bit products that wrap on overflow instead of being undefined.
int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

} // namespace

bool DataXPFormula::IsAlternative(const DataXPReceive* receiver) {
    return dynamic_cast<const DataXPReceiveAlternative*>(receiver) != nullptr;
}

// With a flat 100 per level, 250 experience is level 2 for the alternative kind (100 spent, the
// remaining 150 is short of 200) but level 3 cumulatively (250 passes 200, not 300).
int DataXPFormula::Level(int experience, const DataXPReceive* receiver) const {
    int limit = receiver && receiver->maxLevel > 0 ? receiver->maxLevel : kLevelSearchLimit;
    if (IsAlternative(receiver)) {
        int level = 1;
        int need = RequiredXP(1);
        while (need <= experience && level < limit) {
            experience -= need;
            ++level;
            need = RequiredXP(level);
        }
        return level;
    }
    if (experience < RequiredXP(1)) return 1;
    int level = 2;
    while (experience >= RequiredXP(level) && level < limit)
        ++level;
    return level;
}

int DataXPFormula::StartingXP(int startingLevel, const DataXPReceive* receiver) const {
    return IsAlternative(receiver) ? 0 : Formula(startingLevel - 1);
}

int DataXPFormula::TotalXP(int level, const DataXPReceive* receiver) const {
    if (!IsAlternative(receiver)) return Formula(level);
    int32_t sum = 0;
    for (int i = 1; i <= level; ++i)
        sum = int32_t(uint32_t(sum) + uint32_t(Formula(i)));
    return sum;
}

// Nothing has to be earned within the last level, so the count ends at maxLevel - 1: with a flat
// 100 and maxLevel 10 that is 900 cumulatively, or 100 + 200 + ... + 900 = 4500 per level.
int DataXPFormula::MaxLevelAcquiredXP(int maxLevel, const DataXPReceive* receiver) const {
    return IsAlternative(receiver) ? TotalXP(maxLevel - 1, receiver) : Formula(maxLevel - 1);
}

int DataXPFormula::DifferenceXP(int level, const DataXPReceive* receiver) const {
    if (IsAlternative(receiver)) return Formula(level);
    return int32_t(uint32_t(Formula(level)) - uint32_t(Formula(level - 1)));
}

int DataXPFormulaFlat::Formula(int level) const { return WrapMul(level, xpPerLevel); }

int DataXPFormulaExponential::Formula(int level) const { return WrapMul(WrapMul(level, level), growthModifier); }

int DataXPFormulaGrowth::Formula(int level) const {
    float product = growthModifier * float(level);
    return SaturateToInt(product * float(WrapMul(level, 50))); // toward zero, saturating
}

int DataXPFormulaSquare::Formula(int level) const {
    float quotient = float(level) / growthModifier;
    return SaturateToInt(quotient) ^ 2;
}

int DataXPFormulaDnD::Formula(int level) const {
    if (level < 0 || size_t(level) >= expData.expLevels.size()) return 0;
    return expData.expLevels[size_t(level)];
}

} // namespace horde
