#pragma once
// The state and the rules of one way of counting experience. The record is
// shared by reference and outlives scene loads: the hero's level lives here,
// not in the receiver component, and only ResetXP brings it back to level 1.
//
// DataXPReceiveNormal counts cumulatively: CurrentXP is the total so far and
// Formula(level) is the total needed to leave `level`.
// DataXPReceiveAlternative counts per level: CurrentXP restarts after every
// level-up and Formula(level) is the amount needed within `level`.
#include <cstdint>
#include <memory>
#include <string>

namespace horde {

class DataXPFormula;
class GameObject;
class IXPReceive;

class DataXPReceive {
public:
    virtual ~DataXPReceive() = default;

    // [SECTION] Fields
    std::string name; // the record's name in the data
    int32_t CurrentXP = 0;
    int32_t MaxXP = 0;      // receiving stops here
    int32_t AcquiredXP = 0; // everything received since the last reset, capped at MaxXP
    int32_t RequiredXP = 0; // threshold of the next level
    int32_t PreviouslyRequiredXP = 0;
    int32_t MissingXP = 0; // RequiredXP - CurrentXP after the last change
    int32_t Level = 1;
    int32_t maxLevel = 10;
    float Progress = 0, ProgressPrevious = 0, ProgressOverall = 0;
    float difficultyMultiplier = 1; // multiplies every received amount
    std::shared_ptr<DataXPFormula> selectedXPFormula;
    bool setProgressToZeroOnReachingMaxLevel = false;
    IXPReceive* caller = nullptr; // whose events this record raises

    int MaxLevel() const { return maxLevel; }
    DataXPFormula* SelectedXPFormula() const { return selectedXPFormula.get(); }

    // [SECTION] Operations
    // Remembers the receiver and resets a record that was never reset.
    void Init(IXPReceive* receiver);
    void ResetXP();
    // False (with a log line, no event) for an amount below 1, after the
    // maximum, or without a formula.
    bool ReceiveXP(int amount, GameObject* granter);
    void SetProgress();

protected:
    // Alternative kind: the surplus carries into the new level.
    virtual bool CountsPerLevel() const = 0;
    virtual void AfterLevelLoop() = 0;
    virtual float LevelProgress() const = 0;
};

class DataXPReceiveNormal : public DataXPReceive {
protected:
    bool CountsPerLevel() const override { return false; }
    void AfterLevelLoop() override;
    float LevelProgress() const override;
};

class DataXPReceiveAlternative : public DataXPReceive {
protected:
    bool CountsPerLevel() const override { return true; }
    void AfterLevelLoop() override;
    float LevelProgress() const override;
};

} // namespace horde
