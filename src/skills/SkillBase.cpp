/*
 * Supplies what the skills have in common: loading a level's numbers into their stats, raising the
 * level, and combining those stats with the hero's. SetData comes first, since it stores the hero
 * and the level that the rest reads. The hero is looked up anew for each calculation, and the
 * formulas have a fallback for when there is none.
 */
#include "skills/SkillBase.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "hero/PlayerBase.h"
#include "platform/Trace.h"

namespace horde {

// [SECTION] Data

void SkillBase::SetData(PlayerBase* hero, int level) {
    player = hero;
    levelNumber = level;
    LoadDataFromConfig(level);
}

void SkillBase::LoadDataFromConfig(int skillLevel) {
    SkillLevelData d = skillData.GetLevelSkillData(skillLevel);
    sizeA.SetBaseValue(d.SizeA());
    sizeB.SetBaseValue(d.SizeB());
    damage.SetBaseValue(d.DamagePercent());
    coolDown.SetBaseValue(d.CoolDown());
    bulletRate.SetBaseValue(d.BulletRate());
    numberOfBullet.SetBaseValue(float(d.BulletNumber()));
    bulletSpeed.SetBaseValue(d.BulletSpeed());
    duration.SetBaseValue(d.Duration());
    knockBackForce.SetBaseValue(d.KnockBackForce());
}

PlayerBase* SkillBase::Player() const { return player.Get(); }

bool SkillBase::RaiseLevel() {
    // The level is itself the index, so 6 records allow levels up to 5. The cast to int keeps an
    // empty list at -1, which refuses the upgrade; unsigned arithmetic would wrap to a huge limit.
    if (!isActive || levelNumber >= int(skillData.skillLevelDatas.size()) - 1) return false;
    ++levelNumber;
    LoadDataFromConfig(levelNumber);
    if (Trace::Enabled()) Trace::Emit("skill_upgraded", {{"skill", Type_SkillName(type_Skill)}, {"level", Stars()}});
    return true;
}

// [SECTION] The common rules

float SkillBase::HitDamage() const {
    PlayerBase* hero = Player();
    float heroDamage = hero ? hero->Damage().Value() : 0.0f;
    return heroDamage * damage.Value() / 100.0f;
}

int SkillBase::TruncateDamage(float value) { return TruncToInt(value); }

int SkillBase::RoundUpDamage(float value) { return CeilToInt(value); }

int SkillBase::HitDamageTruncated() const { return TruncateDamage(HitDamage()); }
int SkillBase::HitDamageRoundedUp() const { return RoundUpDamage(HitDamage()); }

float SkillBase::CountDownPeriod() const {
    PlayerBase* hero = Player();
    return coolDown.Value() * (hero ? hero->SkillCountDown().Value() : 1.0f);
}

float SkillBase::ScaledDuration() const {
    PlayerBase* hero = Player();
    return duration.Value() * (hero ? hero->SkillDuration().Value() : 1.0f);
}

float SkillBase::ScaledSize(float sizeValue) const {
    PlayerBase* hero = Player();
    return sizeValue * (hero ? hero->SkillSizeA().Value() : 1.0f);
}

} // namespace horde
