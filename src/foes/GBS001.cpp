/*
 * Runs the boss's skills from its animator states: entering a state starts a skill, an update past
 * a set normalised time fires its blow or throw once, and leaving it ends the cast. Markers,
 * fireballs and flames come from the Spawner's pools, and a piece that cannot be had is skipped
 * while the rest goes on. The fire rain keeps its markers in dangerAreas, which both the fireballs
 * and the later blasts read, so StartFireRain has to come first. The blasts and the flames run on
 * Invoke timers, not on the animation's time.
 */
#include "foes/GBS001.h"

#include <vector>

#include "foes/CameraShaker.h"
#include "foes/DangerMarkers.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/tween/Tweens.h"
#include "services/SoundController.h"
#include "skills/FireBallExplosionEffect.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

constexpr float kStompAt = 0.2f;     // normalised time of the blow in the stomp state
constexpr float kFireBallsAt = 0.5f; // normalised time the fire rain's fireballs are thrown
constexpr float kFireBallJumpHeight = 3;
constexpr float kFireBallFlight = 0.5f;
constexpr float kStompMarkerSeconds = 2;
constexpr float kStompMarkerGrowth = 1;
constexpr float kFlameGrowth = 0.5f;
constexpr float kFlameEndScale = 3;

// The pool is named by a pointer to the Spawner's getter, so one helper serves the markers,
// fireballs and flames. The result is null without a spawner or a pool, and callers must check it.
Poolable* TakeFrom(Pool* (Spawner::*pool)() const) {
    Spawner* spawner = Spawner::Instance();
    Pool* p = spawner ? (spawner->*pool)() : nullptr;
    return p ? p->Get() : nullptr;
}

// A marker times itself out and goes back to its own pool.
void GiveMarkerLife(Poolable& marker, float seconds) {
    if (auto* danger = dynamic_cast<DangerMarker*>(&marker)) danger->SetTimeLife(seconds);
}

// The first collider of the query that takes hits, as the blows of this boss strike one target.
IDamageable* FirstDamageable(Vector2 centre, float radius, uint32_t layers) {
    std::vector<Collider2D*> hits;
    // Transforms set earlier in the frame have to reach the physics world first, or the query
    // could test old positions.
    Physics2D::SyncTransforms();
    if (Physics2D::OverlapCircleAll(centre, radius, layers, hits) == 0) return nullptr;
    return hits.front()->gameObject().GetComponent<IDamageable>();
}

} // namespace

// [SECTION] Boss

void BossGBS001::CastSkill() {
    // A skill chained onto another starts its own wait: the readiness the
    // previous one scheduled must not cut the pause after this one short.
    CancelInvoke(kMakeCastSkillReady);
    BossBase::CastSkill();
}

void BossGBS001::Update() { m_hpTrace.Tick(*this); }

// Shared by the ring and the blow, so the warning and the hit use the same centre; without the
// effect it is the boss's own position.
Vector2 BossGBS001::StompCentre() const {
    return skill3Effect ? skill3Effect->transform().position() : transform().position();
}

void BossGBS001::ShowStompMarker() {
    Poolable* marker = TakeFrom(&Spawner::DangerArea2);
    if (!marker) return;
    marker->transform().SetPosition(StompCentre());
    // A reused marker may still have its last scale, so it starts from 0. It then grows for one
    // second and stands at full size for the second one of its life.
    marker->transform().SetLocalScale({0, 0});
    Tweens::Scale(marker->transform(), skill3Range, kStompMarkerGrowth);
    GiveMarkerLife(*marker, kStompMarkerSeconds);
}

void BossGBS001::Stomp() {
    if (auto* shaker = CameraShaker::Instance()) shaker->ShakeCamera(skill1ShakeValue, skill1ShakeTime);
    if (skill3Effect) skill3Effect->Play();
    SoundController::Play_Sounds(Type_Sound::Boss001_Grao);
    // A fraction of damage is rounded up here, 12.3 to 13, while the fire rain's blasts cut it
    // down to 12.
    if (IDamageable* target = FirstDamageable(StompCentre(), skill3Range, playerLayer))
        target->DealDamage(CeilToInt(Skill3Damage()));
}

void BossGBS001::StartFireRain() {
    PlayerBase* hero = player.Get();
    Vector2 around = hero ? hero->transform().position() : transform().position();
    for (auto& slot : dangerAreas) {
        // Emptied first, so a slot whose marker cannot be taken does not keep one from the last
        // rain; it gets neither fireball nor blast.
        slot = nullptr;
        Poolable* marker = TakeFrom(&Spawner::DangerArea2);
        if (!marker) continue;
        // The offset is at most skill1RainRadius long. The centre is read once at the cast, so the
        // markers do not follow a hero who walks away.
        marker->transform().SetPosition(around + Random::Global().InsideUnitCircle() * numbers.skill1RainRadius);
        marker->transform().SetLocalScale({numbers.skill1MarkerScale, numbers.skill1MarkerScale});
        slot = marker;
        GiveMarkerLife(*marker, numbers.skill1BombDelay);
    }
    Invoke(kSkill1SpawnBombs, numbers.skill1BombDelay, &BossGBS001::Skill1SpawnBombs);
}

void BossGBS001::LaunchFireBalls() {
    Vector2 from = firePoint ? firePoint->position() : transform().position();
    for (auto& slot : dangerAreas) {
        Poolable* marker = slot.Get();
        if (!marker) continue;
        // Without a ball of this type the marker is passed over here, but its blast still comes,
        // since Skill1SpawnBombs looks only at the markers.
        auto* ball = dynamic_cast<BossGBS001_Skill1_FireBall*>(TakeFrom(&Spawner::GBS001_Skill1_FireBall_Pool1));
        if (!ball) continue;
        ball->transform().SetPosition(from);
        // The callback runs half a second later, when the ball may be gone, so it keeps a handle
        // and looks it up again instead of holding the raw pointer.
        Handle<BossGBS001_Skill1_FireBall> held(ball);
        Tweens::Jump(ball->transform(), marker->transform().position(), kFireBallJumpHeight, 1, kFireBallFlight)
            .OnComplete([held] {
                if (auto* b = held.Get()) b->DestroyByPool();
            });
    }
}

void BossGBS001::Skill1SpawnBombs() {
    for (auto& slot : dangerAreas) {
        Poolable* marker = slot.Get();
        if (!marker) continue;
        Vector2 at = marker->transform().position();
        // The scale given to the markers is also the radius of the blast, for its effect and for
        // its hit query. Each marker queries on its own, so a hero inside two overlapping circles
        // is dealt damage by both.
        float radius = numbers.skill1MarkerScale;
        FireBallExplosionEffect::Spawn(at, radius);
        if (IDamageable* target = FirstDamageable(at, radius, skill1TargetLayer))
            target->DealDamage(TruncToInt(Skill1Damage()));
    }
}

void BossGBS001::StartBreath() {
    currentFireCount = 0;
    LookAtPlayer();
    if (skill2Effect) skill2Effect->Play();
    SoundController::Play_Sounds(Type_Sound::Boss001_Fire);
    Invoke(kSpawnSkill2Fire, numbers.skill2FireDelay, &BossGBS001::SpawnSkill2Fire);
}

void BossGBS001::SpawnSkill2Fire() {
    // Death ends the chain here: no flame is thrown and no further call is scheduled.
    if (isDied) return;
    auto* flame = dynamic_cast<BossGBS001_Skill2_Fire*>(TakeFrom(&Spawner::GBS001_Skill2_Fire_Pool1));
    if (flame) {
        Vector2 from = firePoint ? firePoint->position() : transform().position();
        PlayerBase* hero = player.Get();
        // With no hero to aim at, the flame goes level toward the side the boss faces, left when
        // isFlip is set.
        Vector2 to = hero ? hero->Center() : from + Vector2{isFlip ? -1.0f : 1.0f, 0};
        // The angle is measured from firePoint even when the flame starts at firePointSkill2, so
        // its path runs parallel to the aim and not exactly through the hero's centre.
        flame->transform().SetPosition(firePointSkill2 ? firePointSkill2->position() : from);
        flame->transform().SetRotation((to - from).AngleDeg());
        // Must be set before SetData, which schedules the flame's release with it.
        flame->life = numbers.skill2FireLife;
        // The skill's damage is split over the flames and each share rounded up: 25 over 10 flames
        // is 3 each, 30 if all of them hit.
        flame->SetData(CeilToInt(Skill2Damage() / numbers.skill2FireCount), playerLayer, numbers.skill2FireSpeed);
    }
    // Counted even when no flame could be taken, so an empty pool cannot prolong the breath.
    ++currentFireCount;
    if (currentFireCount < int(numbers.skill2FireCount))
        Invoke(kSpawnSkill2Fire, numbers.skill2FireInterval, &BossGBS001::SpawnSkill2Fire);
}

// [SECTION] Projectiles

void BossGBS001_Skill1_FireBall::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

void BossGBS001_Skill2_Fire::SetData(int damageValue, uint32_t target, float speed) {
    damage = damageValue;
    targetLayer = target;
    moveSpeed = speed;
    Invoke(kDestroyByPool, life, &BossGBS001_Skill2_Fire::DestroyByPool);
}

// The last use left the scale at up to 3, so it goes back to 1 before growing again.
void BossGBS001_Skill2_Fire::Init() {
    transform().SetLocalScale({1, 1});
    Tweens::Scale(transform(), kFlameEndScale, kFlameGrowth);
}

// Flies straight along the rotation set at its launch; only the next flame takes a fresh aim.
void BossGBS001_Skill2_Fire::Update() { transform().Translate(transform().right() * (moveSpeed * Time::deltaTime())); }

void BossGBS001_Skill2_Fire::OnTriggerEnter2D(Collider2D& other) {
    if (!LayerUtility::CheckIsInLayer(other.layer(), targetLayer)) return;
    // A hit does not release the flame, so it flies on and can burn others until its life ends.
    if (auto* target = other.gameObject().GetComponent<IDamageable>()) target->DealDamage(damage);
}

void BossGBS001_Skill2_Fire::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] Animator states

void BossGBS001_StartSkill3::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS001>(animator);
    if (boss) boss->ShowStompMarker();
}

void BossGBS001_Skill3::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS001>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill3");
    // The same behaviour object serves the state again and again, so the flag is armed anew on
    // each entry.
    isFirst = true;
}

void BossGBS001_Skill3::OnStateUpdate(Animator&, float normalizedTime) {
    // The blow falls on the first update past the mark: nothing at 0.19, the stomp at 0.21, and
    // later updates return because isFirst is down.
    if (!boss || !isFirst || normalizedTime <= kStompAt) return;
    isFirst = false;
    boss->Stomp();
}

void BossGBS001_Skill3::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

void BossGBS001_Skill1::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS001>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill1");
    boss->StartFireRain();
    isFirst = true;
}

void BossGBS001_Skill1::OnStateUpdate(Animator&, float normalizedTime) {
    if (!boss || !isFirst || normalizedTime <= kFireBallsAt) return;
    isFirst = false;
    boss->LaunchFireBalls();
}

void BossGBS001_Skill1::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

void BossGBS001_Skill2::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS001>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill2");
    boss->StartBreath();
}

void BossGBS001_Skill2::OnStateExit(Animator&) {
    // Ends the cast without cancelling a flame still waiting on its timer.
    if (boss) boss->OnEndCastSkill();
}

void AddBossGBS001States(Animator& animator) {
    // The idle state always chooses the stomp; what follows it is drawn with it.
    animator.AddBehaviour<BossIdleState>("idle", std::vector<int>{1, 1, 2, 2}, std::string{},
                                         [](Animator& a, int next) {
                                             // Set before the trigger, so the choice is already in
                                             // place when the graph starts to move.
                                             a.SetInteger("followUp", next);
                                             a.SetTrigger("skill3");
                                         });
    animator.AddBehaviour<BossRunState>("run");
    animator.AddBehaviour<BossGBS001_StartSkill3>("startSkill3");
    animator.AddBehaviour<BossGBS001_Skill3>("skill3");
    animator.AddBehaviour<BossGBS001_Skill1>("skill1");
    animator.AddBehaviour<BossGBS001_Skill2>("skill2");
}

} // namespace horde
