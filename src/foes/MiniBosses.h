#pragma once
// The ten mini-boss kinds. Each is MiniBossBase with its own kind and pool and
// its own skill, cast when the hero comes within skill1Range:
//
//   MBS001  an aura: while casting, the hero within auraRadius is hurt every skillRate seconds
//   MBS002  a lobbed toxic bullet that leaves a puddle where the hero stood
//   MBS003  a slam: a growing ring on the ground, then a blow within slamRadius
//   MBS004  an aimed dash: an aiming line follows the hero, then a dash through it that hits once
//   MBS005  a fan of flames sweeping across the hero
//   MBS006  a charge at the hero that hits once
//   MBS007 ... MBS010  no skill: the cast only holds them still, in a wind-up pose
//
// Their pooled attacks (the slam's burst, the flames, MBS007's bullet) are in
// foes/MiniBossEffects.h; the toxic bullet and puddle in foes/MiniBossProjectiles.h.
#include <cstdint>

#include "foes/MiniBossBase.h"
#include "platform/Routine.h"
#include "spawning/Poolable.h"

namespace horde {

class EnemyMBS001 final : public MiniBossOfKind<MiniBossType::MBS001> {
public:
    static constexpr InvokeName kMakeSkillDealDamageReady{"MakeSkillDealDamageReady"};

    // [SECTION] Fields (filled by the template)
    float skillRate = 0.5f; // seconds between the aura's hits
    bool isSkillReadyDealDamage = false;
    float auraRadius = 2;           // world units
    GameObject* auraLook = nullptr; // the aura's circle, shown while casting

    void StartSkill() override;
    // The aura's hit, before the common step.
    void Update() override;
    // Contact damage only while not casting: the aura is the cast's harm.
    void OnContactStep() override;
    void MakeSkill1FinishCasting() override;
    void MakeSkillDealDamageReady() { isSkillReadyDealDamage = true; }

protected:
    void StopSkill() override;
};

class EnemyMBS002 final : public MiniBossOfKind<MiniBossType::MBS002> {
public:
    // A bullet lobbed at where the hero stands now; its puddle does the harm.
    void StartSkill() override;
};

class EnemyMBS003 final : public MiniBossOfKind<MiniBossType::MBS003> {
public:
    static constexpr InvokeName kSlam{"DealDamage"};

    // [SECTION] Fields (filled by the template)
    uint32_t playerLayer = 0;
    float slamDelay = 0.75f;         // seconds from the cast's start to the blow
    float slamRadius = 3;            // world units
    float markerGrowSeconds = 0.75f; // the ring reaches slamRadius this long after the cast's start

    void StartSkill() override;
    // The blow: the burst, and the first collider of playerLayer within
    // slamRadius is hurt (the others are not looked at).
    void Slam();

protected:
    void StopSkill() override;

private:
    Handle<Poolable> m_marker;
};

class EnemyMBS004 final : public MiniBossOfKind<MiniBossType::MBS004> {
public:
    // [SECTION] Fields (filled by the template)
    float skill1DashForce = 0; // impulse of the dash
    bool skill1HitPlayer = false;
    Transform* aimTranform = nullptr; // the aiming line; its up axis points at the hero
    Vector2 defaultAimTranformScale{2, 0};
    float aimSeconds = 0.5f; // how long the line follows the hero before the dash
    float aimLength = 9;     // the line's y scale at its full length

    void Init() override;
    void StartSkill() override;
    void MakeSkill1FinishCasting() override;
    // The dash's one hit: the first time the hero enters its trigger while casting.
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnContactStep() override;

protected:
    void StopSkill() override;

private:
    Routine Aim();
    void Dash();
    void SetDashing(bool dashing);

    RoutineId m_aim;
};

class EnemyMBS005 final : public MiniBossOfKind<MiniBossType::MBS005> {
public:
    static constexpr InvokeName kFire{"Fire"};

    // [SECTION] Fields (filled by the template)
    int currentFireNumber = 0;
    int fireNumberMax = 10;
    float fireRate = 0.1f; // seconds between flames
    Vector2 startDirection;
    float fireAngle = 30;   // degrees, the whole fan, centred on the hero
    float fireSpeed = 7;    // world units per second
    float fireLife = 0.6f;  // seconds
    float fireDelay = 0.5f; // from the cast's start to the first flame

    void StartSkill() override;
    void Fire();

protected:
    void StopSkill() override;
};

// The charge hurts the hero once, by contact, through skill1HitPlayer. The
// charge's ray that would deal 100 damage every physics step is left out on
// purpose: it would kill the hero in a few steps of any touch, and the
// contact hit already is the charge's harm.
class EnemyMBS006 final : public MiniBossOfKind<MiniBossType::MBS006> {
public:
    static constexpr InvokeName kCharge{"Charge"};

    // [SECTION] Fields (filled by the template)
    float skill1DashForce = 0; // impulse of the charge
    bool skill1HitPlayer = false;
    float chargeDelay = 0.1f; // the wind-up, from the cast's start to the charge

    void StartSkill() override;
    void Charge();
    // While casting: the charge's one hit and nothing else; otherwise the common contact damage.
    void OnContactStep() override;

protected:
    void StopSkill() override;
};

// MBS007 to MBS010 have no skill: within range the cast only holds them still
// for skill1CastTime, in the wind-up pose.
template <MiniBossType Kind> class StandingMiniBoss : public MiniBossOfKind<Kind> {
public:
    void StartSkill() override { this->PlaySkillAnimation(false); }
};

class EnemyMBS007 final : public StandingMiniBoss<MiniBossType::MBS007> {};
class EnemyMBS008 final : public StandingMiniBoss<MiniBossType::MBS008> {};
class EnemyMBS009 final : public StandingMiniBoss<MiniBossType::MBS009> {};
class EnemyMBS010 final : public StandingMiniBoss<MiniBossType::MBS010> {};

} // namespace horde
