#include "skills/StatCharmSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

// [SECTION] The one modifier

void StatCharmSkill::TakeModifier(PlayerBase* hero) {
    if (statModifier && hero) TargetStat(*hero).RemoveModifier(statModifier);
    statModifier.reset();
}

void StatCharmSkill::PutModifier(PlayerBase& hero) {
    TakeModifier(&hero);
    statModifier = std::make_shared<StatBonus>(ModifierValue(CurrentPercent()), StatBonusKind::PercentSum);
    TargetStat(hero).AddModifier(statModifier);
}

// [SECTION] Skill operations

void StatCharmSkill::ActiveSkill() {
    isActive = true;
    PlayerBase* hero = Player();
    if (!hero) return;
    // Activated twice without a deactivation in between (a revive of a hero
    // that did not die) the charm must still hold a single bonus.
    PutModifier(*hero);
    AfterActive(*hero);
}

void StatCharmSkill::DeactiveSkill() {
    isActive = false;
    PlayerBase* hero = Player();
    TakeModifier(hero);
    if (hero) AfterDeactive(*hero);
}

void StatCharmSkill::UpgradeSkill() {
    if (!RaiseCharmLevel()) return;
    PlayerBase* hero = Player();
    if (!hero) return;
    float before = TargetStat(*hero).Value();
    PutModifier(*hero);
    AfterUpgrade(*hero, before);
}

} // namespace horde
