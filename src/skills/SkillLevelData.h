#pragma once
// One level of a skill: the numbers its behaviour reads at that level.
// Every field has a getter and setter of the same name with a capital first
// letter (SizeA() / SetSizeA()).
#include <cstdint>

#include "skills/TargetType.h"

namespace horde {

struct SkillLevelData {
    float sizeA = 0;         // main size factor (radius or scale multiplier, per skill)
    float sizeB = 0;         // second size (explosion or hit radius, per skill)
    float damagePercent = 0; // per hit, percent of the hero's damage (100 = the hero's damage)
    horde::TargetType targetType = horde::TargetType::None;
    float coolDown = 0;       // seconds
    float bulletSpeed = 0;    // world units per second
    float bulletRate = 0;     // seconds between projectiles of one volley
    int32_t bulletNumber = 0; // projectiles per volley
    float duration = 0;       // seconds
    float knockBackForce = 0;

    // [SECTION] Properties
    float SizeA() const { return sizeA; }
    void SetSizeA(float v) { sizeA = v; }
    float SizeB() const { return sizeB; }
    void SetSizeB(float v) { sizeB = v; }
    float DamagePercent() const { return damagePercent; }
    void SetDamagePercent(float v) { damagePercent = v; }
    horde::TargetType TargetType() const { return targetType; }
    void SetTargetType(horde::TargetType v) { targetType = v; }
    float CoolDown() const { return coolDown; }
    void SetCoolDown(float v) { coolDown = v; }
    float BulletSpeed() const { return bulletSpeed; }
    void SetBulletSpeed(float v) { bulletSpeed = v; }
    float BulletRate() const { return bulletRate; }
    void SetBulletRate(float v) { bulletRate = v; }
    int32_t BulletNumber() const { return bulletNumber; }
    void SetBulletNumber(int32_t v) { bulletNumber = v; }
    float Duration() const { return duration; }
    void SetDuration(float v) { duration = v; }
    float KnockBackForce() const { return knockBackForce; }
    void SetKnockBackForce(float v) { knockBackForce = v; }

    bool operator==(const SkillLevelData&) const = default;
};

} // namespace horde
