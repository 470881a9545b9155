#include "foes/MiniBossBase.h"

#include "foes/EnemyFigureRenderer.h"
#include "platform/GameObject.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

namespace horde {

namespace {

constexpr float kHaloCastScale = 1.3f; // the ring swells while a cast holds the mini-boss
constexpr float kHaloSwellSeconds = 0.15f;

} // namespace

// [SECTION] Pool hand-out

void MiniBossBase::Init() {
    if (!player.Get()) FindPlayer();
    PlayerBase* hero = player.Get();
    // The hero's level when it comes, so one brought late in a run is tougher.
    maxHp.SetBaseValue(hpScaleValue * float(hero ? hero->Level() : 1));
    isSkill1Ready = true;
    isSkillCasting = false;
    if (halo) {
        Tweens::Kill(&halo->gameObject());
        halo->SetLocalScale({1, 1});
        halo->gameObject().SetActive(true);
    }
    EnemyBase::Init();
}

// [SECTION] Leaving play

void MiniBossBase::OnBossPrepareSpawnHandle() {
    if (gameObject().activeSelf()) DestroyByPool();
}

void MiniBossBase::OnDisable() {
    EnemyBase::OnDisable();
    StopSkill();
    // Leaving play cancels the delayed ends of a cast: close the cycle here,
    // or the next life would stand still forever.
    isSkill1Ready = true;
    isSkillCasting = false;
}

// [SECTION] Steps

void MiniBossBase::Update() {
    if (isSkillCasting) return;
    EnemyBase::Update();
    if (isDied || !isSkill1Ready || PlayerIsDied()) return;
    if (distanceToPlayer <= skill1Range) CastSkill1();
}

void MiniBossBase::FixedUpdate() {
    if (touchingPlayer()) OnContactStep();
    if (isSkillCasting || isKnockBack || isDied) return;
    MoveToPlayer();
}

// [SECTION] The skill

void MiniBossBase::CastSkill1() {
    isSkill1Ready = false;
    isSkillCasting = true;
    Invoke(kMakeSkill1Ready, skill1CD + skill1CastTime, &MiniBossBase::MakeSkill1Ready);
    Invoke(kMakeSkill1FinishCasting, skill1CastTime, &MiniBossBase::MakeSkill1FinishCasting);
    // The walk sets the velocity every step and the physics step leaves it
    // alone while casting: without this the cast would glide on at walking pace.
    Stand();
    if (halo) Tweens::Scale(*halo, kHaloCastScale, kHaloSwellSeconds);
    OnMiniBossCastSkill.Raise(miniBossType());
    StartSkill();
}

void MiniBossBase::MakeSkill1FinishCasting() {
    isSkillCasting = false;
    if (halo) Tweens::Scale(*halo, 1, kHaloSwellSeconds);
    // The walk's animation is started only when walking begins, and the skill's replaced it.
    if (!isDied && skeletonAnimation) skeletonAnimation->SetAnimation(0, moveAnimationName, true);
}

void MiniBossBase::DoDie() {
    StopSkill();
    EnemyBase::DoDie();
    if (halo) halo->gameObject().SetActive(false);
    OnMiniBossDie.Raise(miniBossType());
}

// [SECTION] Helpers for the kinds

void MiniBossBase::PlaySkillAnimation(bool loop) {
    if (skeletonAnimation) skeletonAnimation->SetAnimation(0, skillAnimationName, loop);
}

bool MiniBossBase::IsHeroObject(const GameObject& other) const {
    PlayerBase* hero = player.Get();
    return hero && other.layer() == hero->gameObject().layer();
}

void MiniBossBase::Stand() {
    if (_rigidbody2D) _rigidbody2D->SetVelocity({});
    FaceHero();
}

void MiniBossBase::FaceHero() {
    if (PlayerBase* hero = player.Get(); hero && characterMeshRenderer)
        characterMeshRenderer->SetFacingLeft(!(hero->transform().position().x > transform().position().x));
}

Vector2 MiniBossBase::DirectionToHero() const {
    PlayerBase* hero = player.Get();
    return hero ? (hero->transform().position() - transform().position()).Normalized() : Vector2{};
}

void MiniBossBase::HurtHero(int amount) {
    if (PlayerBase* hero = player.Get(); hero && !hero->IsDied()) hero->DealDamage(amount);
}

} // namespace horde
