/*
 * Heals the hero on a repeating timer that StartHealing sets up and HealPlayer serves.
 */
#include "skills/RubyHeartSkill.h"

#include "hero/PlayerBase.h"

namespace horde {

void RubyHeartSkill::StartHealing() {
    // Dropping the old timer first keeps an upgrade from leaving two heals running side by side.
    CancelInvoke(kHealPlayer);
    InvokeRepeating(kHealPlayer, 0, kHealPeriod, &RubyHeartSkill::HealPlayer);
}

void RubyHeartSkill::ActiveSkill() {
    isActive = true;
    StartHealing();
}

void RubyHeartSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke(kHealPlayer);
}

void RubyHeartSkill::UpgradeSkill() {
    // A refused upgrade leaves the running timer and its phase alone.
    if (!RaiseCharmLevel()) return;
    StartHealing();
}

void RubyHeartSkill::HealPlayer() {
    PlayerBase* hero = Player();
    if (!hero) return;
    float max = hero->MaxHp().Value();
    if (max <= float(hero->CurrentHp())) return;
    // Truncated the way hit damage is, float noise absorbed.
    int heal = TruncateDamage(max * CurrentPercent());
    if (heal < 1) return;
    hero->SetCurrentHp(hero->CurrentHp() + heal);
}

} // namespace horde
