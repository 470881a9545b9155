#pragma once
// How much experience each level needs: the five formula kinds of the
// levelling module and the values derived from a formula. Level numbers start
// at 1. Whether a value is read per level or cumulatively depends on the
// receive record asking (see DataXPReceive.h).
#include <cstdint>
#include <string>
#include <vector>

namespace horde {

class DataXPReceive;

class DataXPFormula {
public:
    virtual ~DataXPFormula() = default;

    // [SECTION] Fields
    std::string name;         // the record's name in the data
    int32_t xpPerLevel = 100; // every kind has it; only the flat kind reads it

    // [SECTION] Operations
    virtual int Formula(int level) const = 0;
    virtual int RequiredXP(int level) const { return Formula(level); }
    virtual int PreviousRequiredXP(int level) const { return Formula(level - 1); }
    // The level a receiver of this kind would hold with `experience`.
    virtual int Level(int experience, const DataXPReceive* receiver) const;
    virtual int StartingXP(int startingLevel, const DataXPReceive* receiver) const;
    virtual int TotalXP(int level, const DataXPReceive* receiver) const;
    virtual int MaxLevelAcquiredXP(int maxLevel, const DataXPReceive* receiver) const;
    virtual int DifferenceXP(int level, const DataXPReceive* receiver) const;

    // Whether the receiver counts per level (the alternative kind or one derived from it).
    static bool IsAlternative(const DataXPReceive* receiver);
    // Level() gives up climbing here (or at the receiver's maximum level): a
    // formula that stops growing would otherwise climb for ever.
    static constexpr int kLevelSearchLimit = 10000;
};

// level x xpPerLevel
class DataXPFormulaFlat : public DataXPFormula {
public:
    int Formula(int level) const override;
};

// level x level x growthModifier
class DataXPFormulaExponential : public DataXPFormula {
public:
    int32_t growthModifier = 100;
    int Formula(int level) const override;
};

// (growthModifier x level) x (level x 50), truncated
class DataXPFormulaGrowth : public DataXPFormula {
public:
    float growthModifier = 1;
    int Formula(int level) const override;
};

// int(level / growthModifier) xor 2: 22, 42, 62 ... with 0.05 (not a square,
// whatever its name says; kept as the levelling tables were tuned with it).
class DataXPFormulaSquare : public DataXPFormula {
public:
    float growthModifier = 0.05f;
    int Formula(int level) const override;
};

struct ExpData {
    std::string name;
    int32_t dndValue = 0;           // kept with the table, read by nothing
    std::vector<int32_t> expLevels; // threshold table indexed by level
};

// The threshold table; 0 past its ends.
class DataXPFormulaDnD : public DataXPFormula {
public:
    ExpData expData;
    int Formula(int level) const override;
};

} // namespace horde
