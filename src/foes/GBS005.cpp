/*
 * Drives a boss that either pours out a stream of bullets or makes the ground erupt under the
 * hero. Both skill states freeze the animator at a set moment, do their work against the game
 * clock while the speed is 0, then set it back to 1; that speed doubles as the flag for which
 * phase the state is in. A finished flag keeps the pose from freezing a second time. The eruption
 * outlives its state: StartEruption fixes the point, EndEruption sets a timer, and Erupt strikes
 * that point later.
 */
#include "foes/GBS005.h"

#include <vector>

#include "foes/DangerMarkers.h"
#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/tween/Tweens.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

// The clock of the game runs in steps; a wait of exactly the interval must
// not slip a frame on rounding.
constexpr double kTimeSlack = 1e-6;

// Returns null without a spawner or pool; each caller then goes without that bullet or effect.
template <class T> T* TakeFrom(Pool* (Spawner::*pool)() const) {
    Spawner* spawner = Spawner::Instance();
    Pool* p = spawner ? (spawner->*pool)() : nullptr;
    return p ? p->GetAs<T>() : nullptr;
}

} // namespace

// [SECTION] Bullet

void BossGBS005_Skill1_Bullet::SetData(int damageValue, float speed, Vector2 direction, uint32_t layers,
                                       float timeLife) {
    damage = damageValue;
    moveSpeed = speed;
    // The caller passes the whole vector to the hero, so without this a far hero would draw faster
    // bullets: (3, 4) becomes (0.6, 0.8).
    moveDirection = direction.Normalized();
    targetLayer = layers;
    if (moveDirection.SqrMagnitude() > 0) transform().SetRotation(moveDirection.AngleDeg());
    // Ends bullets that meet nothing, including one with a zero direction, which stays where it
    // was placed.
    Invoke(kDestroyByPool, timeLife, &BossGBS005_Skill1_Bullet::DestroyByPool);
}

void BossGBS005_Skill1_Bullet::Update() {
    float step = moveSpeed * Time::deltaTime();
    if (step <= 0 || moveDirection.SqrMagnitude() == 0) return;
    // The walls are static and the bullet a kinematic trigger, which the
    // physics step never brings together: the bullet looks for the wall itself.
    if (mapBoundLayer != 0 && Physics2D::Raycast(transform().position(), moveDirection, step + radius, mapBoundLayer)) {
        DestroyByPool();
        // Once released the bullet belongs to the pool, so it must not be moved any further in
        // this frame.
        return;
    }
    transform().Translate(moveDirection * step);
}

void BossGBS005_Skill1_Bullet::OnTriggerEnter2D(Collider2D& other) {
    if (LayerUtility::CheckIsInLayer(other.layer(), targetLayer)) {
        if (auto* target = other.gameObject().GetComponent<IDamageable>()) target->DealDamage(damage);
        // Spent on the first contact with the target layer, even if that object cannot take
        // damage.
        DestroyByPool();
    } else if (LayerUtility::CheckIsInLayer(other.layer(), mapBoundLayer)) {
        DestroyByPool();
    }
}

void BossGBS005_Skill1_Bullet::DestroyByPool() {
    // The life timer, the wall ray and a trigger contact can each ask for the release; the active
    // test lets only the first one through.
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] Eruption effect

void BossGBS005_Skill3_Effect2::Init() {
    if (effect) effect->Play();
}

void BossGBS005_Skill3_Effect2::SetTimeLife(float time) {
    // Whoever takes the effect from the pool must call this, as nothing else in the class sends it
    // back.
    Invoke(kDestroyByPool, time, &BossGBS005_Skill3_Effect2::DestroyByPool);
}

void BossGBS005_Skill3_Effect2::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] Boss

void BossGBS005::Update() { m_hpTrace.Tick(*this); }

BossGBS005_Skill1_Bullet* BossGBS005::FireSkill1Bullet() {
    auto* bullet = TakeFrom<BossGBS005_Skill1_Bullet>(&Spawner::Gb005_Skill1_Bullet_Pool);
    if (!bullet) return nullptr;
    Vector2 from = firePoint ? firePoint->position() : transform().position();
    PlayerBase* hero = player.Get();
    // Aims afresh for each bullet, so the stream follows a moving hero. Without one it aims a unit
    // to the side the boss faces.
    Vector2 to = hero ? hero->Center() : from + Vector2{isFlip ? -1.0f : 1.0f, 0};
    bullet->transform().SetPosition(from);
    // The skill's number acts as a percentage of the attack damage, rounded up: 50 with an attack
    // of 25 gives 12.5, so 13.
    bullet->SetData(CeilToInt(Skill1Damage() * AttackDamage() / 100), numbers.skill1BulletSpeed, to - from, playerLayer,
                    numbers.skill1BulletLife);
    tmpBullet = bullet;
    return bullet;
}

void BossGBS005::StartEruption() {
    if (skill3Effect) skill3Effect->Play();
    PlayerBase* hero = player.Get();
    // The point is fixed now and not updated afterwards; the marker, the burst and the hit test
    // all use it, so the hero can get away.
    targetPoint = hero ? hero->transform().position() : transform().position();
    // Forgets the last marker first, so that an empty pool does not leave a handle to an old one.
    dangerArea = nullptr;
    auto* marker = TakeFrom<DangerMarker>(&Spawner::DangerArea);
    if (!marker) return;
    dangerArea = marker;
    marker->transform().SetPosition(targetPoint);
    marker->transform().SetLocalScale({0, 0});
    marker->SetTimeLife(numbers.skill3MarkerGrowth);
    // Growth and lifetime are equal, so the ring reaches its full size just as it runs out. Its
    // final scale is the same number that Erupt uses as its radius.
    Tweens::Scale(marker->transform(), numbers.skill3Radius, numbers.skill3MarkerGrowth);
}

void BossGBS005::EndEruption() {
    if (skill3Effect) skill3Effect->Stop();
    // The blow hangs on a timer and not on the animator, so it comes even after the state has been
    // left.
    Invoke(kErupt, numbers.skill3EruptDelay, &BossGBS005::Erupt);
}

void BossGBS005::Erupt() {
    if (skill3Effect2) skill3Effect2->Play();
    if (auto* burst = TakeFrom<BossGBS005_Skill3_Effect2>(&Spawner::Gb005_Skill3_Effect2_Pool)) {
        burst->transform().SetPosition(targetPoint);
        burst->SetTimeLife(numbers.skill3EffectLife);
    }
    std::vector<Collider2D*> hits;
    Physics2D::SyncTransforms();
    // The query only answers whether the player layer is inside the circle. The damage then goes
    // to the hero once, however many colliders were found, and a miss still shows the effects
    // above.
    if (Physics2D::OverlapCircleAll(targetPoint, numbers.skill3Radius, playerLayer, hits) == 0) return;
    if (PlayerBase* hero = player.Get()) hero->DealDamage(CeilToInt(Skill3Damage()));
}

void BossGBS005::DoDie() {
    BossBase::DoDie();
    // A held pose must not hold the fall too; an eruption under way still comes.
    SetAnimatorSpeed(1);
    if (skill3Effect) skill3Effect->Stop();
}

// [SECTION] Animator states

void BossGBS005_Skill1::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS005>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill1");
    // Both clocks start together, so the first interval runs during the wind-up. With a hold at
    // 0.5 s and an interval of 0.2 s, it is long over when the pose freezes.
    startTime = lastBulletTime = Time::timeAsDouble();
    bulletCount = 0;
    isFinishFire = false;
}

void BossGBS005_Skill1::OnStateUpdate(Animator& animator, float) {
    if (!boss) return;
    double now = Time::timeAsDouble();
    const BossGBS005Numbers& n = boss->numbers;
    // The time test stays true for the rest of the state, so without isFinishFire the pose would
    // freeze again right after the last bullet.
    if (now - startTime > n.skill1HoldAt && animator.speed() != 0 && !isFinishFire) {
        boss->SetAnimatorSpeed(0); // the pose holds while it pours
        return;
    }
    if (now - lastBulletTime >= n.skill1Interval - kTimeSlack && animator.speed() == 0) {
        boss->FireSkill1Bullet();
        // Counts from this frame and not from when the bullet was due, so a slow frame delays the
        // stream instead of releasing several bullets at once.
        lastBulletTime = now;
        ++bulletCount;
        if (bulletCount >= int(n.skill1BulletCount)) {
            boss->SetAnimatorSpeed(1);
            isFinishFire = true;
        }
    }
}

void BossGBS005_Skill1::OnStateExit(Animator&) {
    if (!boss) return;
    // The state may be left while the pose is held; a speed still at 0 would freeze whatever state
    // comes next.
    boss->SetAnimatorSpeed(1);
    boss->OnEndCastSkill();
}

void BossGBS005_Skill3::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS005>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill3");
    startTime = Time::timeAsDouble();
    isFinishSkill = false;
}

void BossGBS005_Skill3::OnStateUpdate(Animator& animator, float) {
    if (!boss) return;
    double since = Time::timeAsDouble() - startTime;
    const BossGBS005Numbers& n = boss->numbers;
    // Only one branch runs in a frame. If a long frame passes both times at once, the speed is
    // still not 0, so the eruption starts now and ends in the next frame.
    if (since > n.skill3HoldAt && animator.speed() != 0 && !isFinishSkill) {
        boss->SetAnimatorSpeed(0);
        boss->StartEruption();
    } else if (since >= n.skill3EruptAt - kTimeSlack && animator.speed() == 0) {
        boss->EndEruption();
        boss->SetAnimatorSpeed(1);
        // Needed because the speed is 1 again and the hold time is long past: the first branch
        // would otherwise start a second eruption.
        isFinishSkill = true;
    }
}

void BossGBS005_Skill3::OnStateExit(Animator&) {
    if (!boss) return;
    boss->SetAnimatorSpeed(1);
    boss->OnEndCastSkill();
}

void AddBossGBS005States(Animator& animator) {
    // Its idle draws 1 or 2; the second is the eruption, on the trigger "skill3".
    animator.AddBehaviour<BossIdleState>(
        "idle", std::vector<int>{1, 1, 2, 2}, std::string{},
        [](Animator& a, int choice) { a.SetTrigger(choice == 1 ? "skill1" : "skill3"); });
    animator.AddBehaviour<BossRunState>("run");
    animator.AddBehaviour<BossGBS005_Skill1>("skill1");
    animator.AddBehaviour<BossGBS005_Skill3>("skill3");
}

} // namespace horde
