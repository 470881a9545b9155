#pragma once
// The base of every skill component (spells, buffs, super skills). A skill
// sits below the hero, loads its numbers from its SkillData level by level,
// and follows the common rules every skill shares:
//   hit damage   = hero Damage x skill damage / 100
//   period       = skill coolDown x hero SkillCountDown   (scaled seconds)
//   duration     = skill duration x hero SkillDuration
//   size         = skill size x hero SkillSizeA           (a scale factor)
#include <cstdint>

#include "hero/HeroParts.h"
#include "hero/ModifiableStat.h"
#include "hero/Type_Skill.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "skills/SkillData.h"

namespace horde {

class PlayerBase;

class SkillBase : public Component, public IHeroSkill {
public:
    // A skill's cooldown cycle started: the skill and the seconds until its next action.
    static inline Event<Type_Skill, float> OnSkillStartCD;

    // [SECTION] Fields
    Handle<PlayerBase> player;
    int32_t levelNumber = -1; // 0 is the first level (one star)
    bool isActive = false;
    Type_Skill type_Skill = Type_Skill::None; // set in the template
    horde::SkillData skillData;               // set in the template
    uint32_t targetLayer = 0;                 // layers it hits, set in the template
    // Base values from the level record; no modifier is ever added to them.
    ModifiableStat sizeA, sizeB, damage, coolDown, bulletRate, bulletSpeed, numberOfBullet, duration, knockBackForce;

    // [SECTION] Skill operations
    void ActiveSkill() override = 0;
    void DeactiveSkill() override = 0;
    void UpgradeSkill() override = 0;
    // The hero's cooldown multiplier changed.
    void UpdateCountDown() override = 0;
    // The hero's size multiplier changed; nothing unless a skill overrides it.
    void UpdateScale() override {}
    int LevelNumber() const override { return levelNumber; }
    Type_Skill SkillType() const override { return type_Skill; }
    // Stores the hero and the level, and loads that level.
    virtual void SetData(PlayerBase* player, int levelNumber);
    // Sets every stat's base value from the level record (zeros outside the table).
    virtual void LoadDataFromConfig(int skillLevel);

    const horde::SkillData& SkillData() const { return skillData; }
    PlayerBase* Player() const;
    // Level number + 1; 0 before the skill has a level.
    int Stars() const { return levelNumber + 1; }

    // [SECTION] The common rules
    // Hero Damage x skill damage / 100, in float.
    float HitDamage() const;
    // Converted toward zero, the way skills convert unless they say otherwise.
    int HitDamageTruncated() const;
    // Converted up, for the skills that round up.
    int HitDamageRoundedUp() const;
    // Skill coolDown x hero SkillCountDown.
    float CountDownPeriod() const;
    // Skill duration x hero SkillDuration.
    float ScaledDuration() const;
    // A size value of the skill (sizeA unless the skill says) x hero SkillSizeA.
    float ScaledSize(float sizeValue) const;
    float ScaledSize() const { return ScaledSize(sizeA.Value()); }
    // Projectiles per volley: numberOfBullet truncated.
    int VolleySize() const { return int(numberOfBullet.Value()); }

    // Float damage to whole hit points. The stats are rounded to 4 decimals, so
    // a product that should be whole can come out a hair off in float
    // (30.000002); that noise is absorbed before converting.
    static int TruncateDamage(float value);
    static int RoundUpDamage(float value);

protected:
    // The levelled skills' upgrade step: only while active and below the last
    // level, raise the level number, load the level and trace it. Returns
    // whether it did.
    bool RaiseLevel();
    void RaiseOnSkillStartCD(float seconds) { OnSkillStartCD.Raise(type_Skill, seconds); }
};

} // namespace horde
