/*
 * Runs two skills from the animator states: an aim and a dash repeated until skill1Count reaches
 * three, and a light ball thrown once at a set point of its animation. Aiming turns the parent of
 * the aim sprite, and StartDash reads its direction from that parent's up axis, so the boss dashes
 * where the line last pointed. The movement is a coroutine held in m_dash, which a new dash or the
 * boss's death stops. A thrown ball steers itself and schedules its own return to the pool.
 */
#include "foes/GBS002.h"

#include <algorithm>
#include <cmath>

#include "hero/LayerUtility.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

// Aims and dashes in one skill 1; the graph (data/animators/boss_gbs002.json)
// returns from the dash to the aim while "skill1Count" is below it.
constexpr int kDashes = 3;

} // namespace

// [SECTION] Boss

void BossGBS002::CastSkill() {
    // Each aim casts again: only the wait after the last dash counts.
    CancelInvoke(kMakeCastSkillReady);
    BossBase::CastSkill();
}

void BossGBS002::Update() { m_hpTrace.Tick(*this); }

Transform* BossGBS002::AimLine() const { return skill1AimSprite ? skill1AimSprite->transform().parent() : nullptr; }

void BossGBS002::AimAtPlayer() {
    Transform* line = AimLine();
    PlayerBase* hero = player.Get();
    if (!line || !hero) return;
    Vector2 to = hero->Center() - line->position();
    // The up axis has to point at the hero, hence the 90 degrees: a hero straight to the right is
    // at angle 0, and a rotation of -90 turns up to the right. A hero almost on the pivot gives no
    // usable direction, so the line keeps its last one.
    if (to.SqrMagnitude() > 1e-10f) line->SetRotation(to.AngleDeg() - 90);
}

// Only the length changes, by the part left unclipped: a value of 0.25 shows three quarters of
// skill1AimLength.
void BossGBS002::SetClipUp(float value) {
    tmpClipUpValue = value;
    if (!skill1AimSprite) return;
    // Cut from the top: the line grows out of the boss toward the hero.
    skill1AimSprite->SetSize({skill1AimSprite->size().x, numbers.skill1AimLength * (1 - Clamp01(value))});
}

void BossGBS002::StartAim() {
    AimAtPlayer();
    // Clipped away before it is shown, so the last aim's full line does not flash up.
    SetClipUp(1);
    if (Transform* line = AimLine()) line->gameObject().SetActive(true);
    // A tween left from an earlier aim would write the same clip value against the new one.
    Tweens::Kill(this);
    Tweens::Value(
        1.0f, 0.0f, numbers.skill1AimSeconds, [this](float v) { SetClipUp(v); }, this);
}

void BossGBS002::StartDash() {
    Transform* line = AimLine();
    Vector2 start = transform().position();
    // Without a line the dash goes level toward the side the boss faces.
    Vector2 direction = line ? line->up() : Vector2{isFlip ? -1.0f : 1.0f, 0};
    if (line) line->gameObject().SetActive(false);
    // The end point is settled once, before the boss moves; Dash does not look for walls on the
    // way.
    m_dashTarget =
        start + direction * StopBeforeWall(*this, start, direction, numbers.skill1DashDistance, skill1StopLayer);
    // Two dashes at once would both set the position each frame.
    if (m_dash) StopCoroutine(m_dash);
    m_dash = StartCoroutine(Dash(start, m_dashTarget, numbers.skill1DashSeconds));
}

// The position follows from the share of time gone by, not from added steps, so the frame rate
// does not change the path: 0.1 s into a 0.4 s dash is a quarter of the way. With seconds at 0 the
// boss goes straight to the target.
Routine BossGBS002::Dash(Vector2 start, Vector2 target, float seconds) {
    float t = 0;
    while (t < seconds) {
        transform().SetPosition(start + (target - start) * std::min(1.0f, t / seconds));
        t += Time::deltaTime();
        co_await NextFrame();
    }
    // The loop ends once t reaches seconds, so its last step falls short of the target.
    transform().SetPosition(target);
}

BossGBS002_Skill2_Effect* BossGBS002::FireLightBall() {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->Gb002_Skill2_LightBall_Pool() : nullptr;
    auto* ball = pool ? pool->GetAs<BossGBS002_Skill2_Effect>() : nullptr;
    if (!ball) return nullptr;
    Vector2 from = skill2FirePoint ? skill2FirePoint->position() : transform().position();
    ball->transform().SetPosition(from);
    if (PlayerBase* hero = player.Get()) ball->transform().SetRotation((hero->Center() - from).AngleDeg() - 90);
    ball->turnRate = numbers.skill2BallTurnRate;
    ball->cd = numbers.skill2BallHitCd;
    ball->SetData(CeilToInt(Skill2Damage()), skill2Target, numbers.skill2BallLife, numbers.skill2BallSpeed);
    return ball;
}

// Stopping the coroutine keeps a boss killed in mid-dash from sliding on, and one killed while
// aiming does not leave its line on show.
void BossGBS002::DoDie() {
    BossBase::DoDie();
    if (m_dash) StopCoroutine(m_dash);
    if (Transform* line = AimLine()) line->gameObject().SetActive(false);
}

// [SECTION] Light ball

void BossGBS002_Skill2_Effect::SetData(int damageValue, uint32_t target, float life, float speed) {
    damage = damageValue;
    targetLayer = target;
    moveSpeed = speed;
    player = PlayerBase::Current();
    Invoke(kDestroyByPool, life, &BossGBS002_Skill2_Effect::DestroyByPool);
}

// A ball released during its hit pause would otherwise come out of the pool unable to hurt.
void BossGBS002_Skill2_Effect::Init() { isReadyDealDamge = true; }

void BossGBS002_Skill2_Effect::Update() {
    float dt = Time::deltaTime();
    transform().Translate(transform().up() * (moveSpeed * dt));
    PlayerBase* hero = player.Get();
    if (!hero) return;
    directToPlayer = (hero->Center() - transform().position()).Normalized();
    // Exactly on the hero's centre there is no direction to turn to, so the ball keeps its
    // heading.
    if (directToPlayer.SqrMagnitude() == 0) return;
    zAngle = directToPlayer.AngleDeg() - 90;
    desiredRotation = zAngle;
    float now = transform().rotation();
    // Turns the short way round, by no more than this frame's share: at 90 degrees a second and a
    // 0.02 s frame, 1.8 degrees of a 40 degree gap. A hero who sidesteps can so make the ball
    // swing wide.
    float turn = std::clamp(DeltaAngle(now, desiredRotation), -turnRate * dt, turnRate * dt);
    transform().SetRotation(now + turn);
}

void BossGBS002_Skill2_Effect::OnTriggerStay2D(Collider2D& other) {
    if (!isReadyDealDamge || !LayerUtility::CheckIsInLayer(other.layer(), targetLayer)) return;
    auto* target = other.gameObject().GetComponent<IDamageable>();
    if (!target) return;
    target->DealDamage(damage);
    // One flag serves the whole ball, so of two targets touching it only one is hurt per cd. It
    // drops only after real damage; touching something that takes none costs no pause.
    isReadyDealDamge = false;
    Invoke(kMakeReadyDealDamage, cd, &BossGBS002_Skill2_Effect::MakeReadyDealDamage);
}

void BossGBS002_Skill2_Effect::DestroyByPool() {
    if (gameObject().activeSelf()) ReleaseToPool();
}

// [SECTION] Animator states

void BossGBS002_Skill1_Start::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS002>(animator);
    if (!boss) return;
    boss->CastSkill();
    // The count is still 0 only at the first aim, so three dashes are traced as one skill.
    if (animator.GetInteger("skill1Count") == 0) TraceBossSkill(*boss, "skill1");
    boss->StartAim();
}

void BossGBS002_Skill1_Start::OnStateUpdate(Animator&, float) {
    if (!boss) return;
    boss->AimAtPlayer();
    boss->LookAtPlayer();
}

void BossGBS002_Skill1_Start::OnStateExit(Animator& animator) {
    // Counted on leaving the aim, so the dash that follows already sees its own number, 1 to 3.
    animator.SetInteger("skill1Count", animator.GetInteger("skill1Count") + 1);
}

void BossGBS002_Skill1_End::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS002>(animator);
    if (boss) boss->StartDash();
}

void BossGBS002_Skill1_End::OnStateExit(Animator& animator) {
    // After dashes 1 and 2 the boss goes back to aiming, still in the same cast; only the third
    // ends it.
    if (boss && animator.GetInteger("skill1Count") >= kDashes) boss->OnEndCastSkill();
}

void BossGBS002_Skill2::OnStateEnter(Animator& animator) {
    boss = FindBoss<BossGBS002>(animator);
    if (!boss) return;
    boss->CastSkill();
    TraceBossSkill(*boss, "skill2");
    isFirst = true;
}

void BossGBS002_Skill2::OnStateUpdate(Animator&, float normalizedTime) {
    // Throws on the first update past kFireAt, and isFirst keeps later updates from throwing
    // again.
    if (!boss || !isFirst || normalizedTime <= kFireAt) return;
    isFirst = false;
    boss->FireLightBall();
}

void BossGBS002_Skill2::OnStateExit(Animator&) {
    if (boss) boss->OnEndCastSkill();
}

void AddBossGBS002States(Animator& animator) {
    animator.AddBehaviour<BossIdleState>("idle", std::vector<int>{1, 1, 2, 2}, "skill1Count");
    animator.AddBehaviour<BossRunState>("run");
    animator.AddBehaviour<BossGBS002_Skill1_Start>("skill1Start");
    animator.AddBehaviour<BossGBS002_Skill1_End>("skill1End");
    animator.AddBehaviour<BossGBS002_Skill2>("skill2");
}

} // namespace horde
