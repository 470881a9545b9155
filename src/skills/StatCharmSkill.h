#pragma once
// The charms that work through one of the hero's stats: while active the
// charm holds exactly one PercentSum bonus on that stat, worth its current
// level's fraction. Being PercentSum, charm bonuses add up with each other and
// with other percent bonuses on the stat before they multiply: +20 % beside
// +10 % gives 1.3x, never 1.32x. Each charm says which stat, the sign of its
// bonus and what follows a change (a redraw, rescaling, restarting timers).
#include <memory>

#include "hero/ModifiableStat.h"
#include "skills/CharmSkill.h"

namespace horde {

class StatCharmSkill : public CharmSkill {
public:
    // [SECTION] Fields
    // The one bonus this charm has on its stat; null while inactive.
    std::shared_ptr<const StatBonus> statModifier;

    // [SECTION] Skill operations
    // Adds the current level's bonus (replacing any the charm still holds).
    void ActiveSkill() override;
    // Takes the bonus off.
    void DeactiveSkill() override;
    // Next level, and the bonus is replaced by the new level's.
    void UpgradeSkill() override;

    // The hero's stat the charm changes.
    virtual ModifiableStat& TargetStat(PlayerBase& hero) const = 0;

protected:
    // The bonus for a level's fraction: + the fraction, unless the charm lowers its stat.
    virtual float ModifierValue(float fraction) const { return fraction; }
    // What follows each change, once the stat has its new value.
    virtual void AfterActive(PlayerBase& hero) {}
    // statBefore: the stat's value before the upgrade replaced the bonus.
    virtual void AfterUpgrade(PlayerBase& hero, float statBefore) {}
    virtual void AfterDeactive(PlayerBase& hero) {}

private:
    void PutModifier(PlayerBase& hero);
    void TakeModifier(PlayerBase* hero);
};

} // namespace horde
