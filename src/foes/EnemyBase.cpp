#include "foes/EnemyBase.h"

#include <cmath>
#include <vector>

#include "foes/EnemyFigureRenderer.h"
#include "foes/FarFoes.h"
#include "foes/IDropItem.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Profile.h"
#include "platform/tween/Tweens.h"
#include "profile/DataSaved.h"
#include "profile/FlashLimiter.h"
#include "services/SoundController.h"
#include "spawning/Pool.h"
#include "spawning/RunSignals.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

// The hero's damage receiver: the hero itself, or another component of its object.
IDamageable* FindDamageReceiver(PlayerBase* p) {
    if (!p) return nullptr;
    if (auto* d = dynamic_cast<IDamageable*>(p)) return d;
    for (auto& c : p->gameObject().Components())
        if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
    return nullptr;
}

} // namespace

// [SECTION] Life-cycle

void EnemyBase::Awake() {
    if (!_rigidbody2D) _rigidbody2D = GetComponent<Rigidbody2D>();
    if (!_collider) _collider = GetComponent<Collider2D>();
    if (!skeletonAnimation) skeletonAnimation = GetComponent<SkeletonAnimation>();
    if (!characterMeshRenderer) characterMeshRenderer = GetComponent<EnemyFigureRenderer>();
    if (!dropItem)
        for (auto& c : gameObject().Components())
            if (auto* d = dynamic_cast<IDropItem*>(c.get())) {
                dropItem = d;
                break;
            }
    // For the object's whole life, pooled or not: subscribing each time it
    // comes out of its pool would make a listener per life. A waiting enemy
    // hears it too and ignores it.
    m_winGame = RunEvents::OnWinGame.Subscribe([this] { OnWinGameHandle(); });
    // The boss's coming is heard once for every foe (see SendBackForBoss).
    static Subscription bossComing = BossScenarioEvents::OnPrepareSpawnBoss.Subscribe([] { SendBackForBoss(); });
    WarmFirstLife();
}

EnemyBase::~EnemyBase() { UnlistInPlay(); }

// [SECTION] Foes in play, in the order they came into play

void EnemyBase::ListInPlay() {
    if (m_listedInPlay) return;
    m_listedInPlay = true;
    m_prevInPlay = s_lastInPlay;
    m_nextInPlay = nullptr;
    (s_lastInPlay ? s_lastInPlay->m_nextInPlay : s_firstInPlay) = this;
    s_lastInPlay = this;
}

void EnemyBase::UnlistInPlay() {
    if (!m_listedInPlay) return;
    m_listedInPlay = false;
    (m_prevInPlay ? m_prevInPlay->m_nextInPlay : s_firstInPlay) = m_nextInPlay;
    (m_nextInPlay ? m_nextInPlay->m_prevInPlay : s_lastInPlay) = m_prevInPlay;
    m_prevInPlay = m_nextInPlay = nullptr;
}

void EnemyBase::SendBackForBoss() {
    // Every foe in play is told, in the order it came into play: the order in
    // which they go back to their pools decides which objects later waves get,
    // and so what a run does. The foes are taken down first, like the
    // listeners of an event being raised: one sent back meanwhile is not told,
    // one that comes into play meanwhile waits for the next boss.
    static std::vector<EnemyBase*> told;
    told.clear();
    for (EnemyBase* e = s_firstInPlay; e; e = e->m_nextInPlay)
        told.push_back(e);
    for (EnemyBase* e : told)
        if (e->m_listedInPlay) e->OnBossPrepareSpawnHandle();
}

void EnemyBase::WarmFirstLife() {
    // What a life asks for the first time is made with the object, so that a
    // pool made ahead of the horde hands out foes whose first life allocates
    // no more than a later one: room for the delayed calls a life keeps
    // pending at once (attack cool-down, knock-back, the release after death),
    // and the animation's track with the two entries a change of animation
    // swaps between. Init puts "idle" back before the object is handed out.
    ReserveInvocations(kPendingCallsRoom);
    if (skeletonAnimation) {
        skeletonAnimation->SetAnimation(0, moveAnimationName, true);
        skeletonAnimation->SetAnimation(0, "idle", true);
    }
}

void EnemyBase::Start() { FindPlayer(); }

void EnemyBase::OnEnable() {
    ListInPlay();
    m_playerContacts = 0;
}

void EnemyBase::OnDisable() {
    UnlistInPlay();
    m_playerContacts = 0;
    CountAlive(false);
    // Counted far no longer; the collider stays off until Init hands the foe out again.
    SetFar(false);
    // Leaving play cancels the pending delayed calls, so the two cycles they
    // close would stay open for the next life: close them here.
    isKnockBack = false;
    isAttackReady = true;
    m_playingMove = false;
}

void EnemyBase::FindPlayer() {
    PlayerBase* hero = PlayerBase::Current();
    player = hero;
    m_playerTarget = FindDamageReceiver(hero);
}

bool EnemyBase::PlayerIsDied() const {
    PlayerBase* p = player.Get();
    return !p || p->IsDied();
}

void EnemyBase::CountAlive(bool alive) {
    if (alive == m_counted) return;
    m_counted = alive;
    s_alive += alive ? 1 : -1;
    if (s_alive > s_peakAlive) s_peakAlive = s_alive;
}

// [SECTION] Pool hand-out

void EnemyBase::Init() {
    currentHp.SetBaseValue(maxHp.Value());
    Tweens::Kill(this);
    isDied = false;
    m_playingMove = false;
    m_distanceMeasured = false;
    if (_rigidbody2D) {
        _rigidbody2D->SetVelocity({});
        _rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
    }
    if (skeletonAnimation) skeletonAnimation->SetAnimation(0, "idle", true);
    // Also the collider of a foe that went back to its pool while far.
    SetFar(false);
    if (_collider) _collider->SetEnabled(true);
    if (!player.Get()) FindPlayer();
    CountAlive(true);
}

// [SECTION] Per frame

void EnemyBase::Update() {
    if (isDied) return;
    PlayerBase* p = player.Get();
    if (!p || p->IsDied()) return;
    distanceToPlayer = Vector2::Distance(transform().position(), p->transform().position());
    m_distanceMeasured = true;
    AutoDestroyByDistanceToPlayer();
    if (m_travelsFar) UpdateFar();
}

void EnemyBase::UpdateFar() {
    if (isDied || !gameObject().activeSelf() || !_collider) return;
    Rect view;
    // No camera (a test's bare scene): nothing to be far from.
    bool far = FarFoeView(view) &&
               FarFoeRules::Global().Far(m_far, DistanceOutside(view, transform().position()), distanceToPlayer);
    if (far == m_far) return;
    SetFar(far);
    _collider->SetEnabled(!far);
    ++s_farSwitches;
}

void EnemyBase::SetFar(bool far) {
    if (far == m_far) return;
    m_far = far;
    s_far += far ? 1 : -1;
}

void EnemyBase::AutoDestroyByDistanceToPlayer() {
    if (distanceToPlayer > kRecycleDistance && gameObject().activeSelf()) DestroyByPool();
}

// [SECTION] Per physics step

void EnemyBase::FixedUpdate() {
    if (m_playerContacts > 0) OnContactStep();
    if (!isKnockBack && !isDied) MoveToPlayer();
}

void EnemyBase::MoveToPlayer() {
    PlayerBase* p = player.Get();
    Vector2 self = transform().position();
    Vector2 hero = p ? p->transform().position() : self;
    if (characterMeshRenderer) characterMeshRenderer->SetFacingLeft(!(hero.x > self.x));
    // Before its first frame a foe just handed out has no distance of its own:
    // the field holds the default in a first life and the last life's in a
    // later one, and the two lives would differ by a step's walk. It measures.
    float distance = m_distanceMeasured ? distanceToPlayer : Vector2::Distance(self, hero);
    if (!p || p->IsDied() || distance <= stopMoveDistance) {
        if (_rigidbody2D) {
            _rigidbody2D->SetVelocity({});
            _rigidbody2D->SetBodyType(RigidbodyType2D::Kinematic);
        }
        return;
    }
    if (!m_playingMove && skeletonAnimation) {
        skeletonAnimation->SetAnimation(0, moveAnimationName, true);
        m_playingMove = true;
    }
    if (!_rigidbody2D) return;
    _rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
    Vector2 direction = (hero - self).Normalized();
    _rigidbody2D->SetVelocity(direction * (speed.Value() * Time::fixedDeltaTime()));
}

// [SECTION] Contact damage

void EnemyBase::OnCollisionEnter2D(Collision2D& collision) {
    PlayerBase* p = player.Get();
    if (!p || collision.gameObject().layer() != p->gameObject().layer()) return;
    // The hero's own object (or a child of it) on the hero's layer.
    ++m_playerContacts;
    OnContactStep();
}

void EnemyBase::OnCollisionExit2D(Collision2D& collision) {
    PlayerBase* p = player.Get();
    if (!p || collision.gameObject().layer() != p->gameObject().layer()) return;
    if (m_playerContacts > 0) --m_playerContacts;
}

void EnemyBase::OnContactStep() {
    if (!isAttackReady || isDied || !m_playerTarget || PlayerIsDied()) return;
    // Foes' contact damage is rounded up.
    m_playerTarget->DealDamage(CeilToInt(damage.Value()));
    isAttackReady = false;
    float rate = attackSpeed.Value();
    // A lambda of one pointer fits inside the delayed call; a member pointer would not (an allocation per touch).
    Invoke(kMakeAttackReady, rate > 0 ? 1.0f / rate : 1.0f, [this] { MakeAttackReady(); });
}

// [SECTION] Taking hits

void EnemyBase::DealDamage(int damageNumber) {
    Vector2 at = transform().position();
    OnShowDamageNumber.Raise(at, damageNumber);
    currentHp.SetBaseValue(currentHp.BaseValue() - float(damageNumber));
    if (Random::Global().Range(0.0f, 100.0f) <= kHitEffectChancePercent)
        if (Spawner* spawner = Spawner::Instance())
            if (Pool* pool = spawner->HitBloodEffect())
                if (Poolable* fx = pool->Get()) fx->transform().SetPosition(at);
    SoundController::Play_Sounds(Type_Sound::Enemy_Hit);
    if (characterMeshRenderer && FlashLimiter::TryFlash()) characterMeshRenderer->Flash();
    if (currentHp.Value() <= 0 && !isDied) DoDie();
}

void EnemyBase::KnockBack(float strength, float time) {
    if (isKnockBack) return;
    isKnockBack = true;
    PlayerBase* p = player.Get();
    Vector2 self = transform().position();
    Vector2 direction = p ? (self - p->transform().position()).Normalized() : Vector2{};
    knockBackDirection = direction;
    if (_rigidbody2D) _rigidbody2D->AddImpulse(direction * strength);
    Invoke(kStopKnockBack, time, [this] { StopKnockBack(); });
}

void EnemyBase::StopKnockBack() {
    if (_rigidbody2D) _rigidbody2D->SetVelocity({});
    isKnockBack = false;
}

// [SECTION] Death and release

void EnemyBase::DoDie() {
    isDied = true;
    CountAlive(false);
    if (dropItem) dropItem->Drop();
    if (Profile::IsOpen()) DataSaved::Increase_Sum_Enemy_Die(1, true);
    Invoke(kDestroyByPool, kDeathSeconds, [this] { DestroyByPool(); });
    if (skeletonAnimation) skeletonAnimation->SetAnimation(0, "die", false);
    m_playingMove = false;
    // The collider goes first: the body then changes type with nothing on it,
    // instead of re-sorting every contact of a foe packed in a crowd only to
    // drop them all a moment later (a screen-wide blast does this a thousand times).
    if (_collider) _collider->SetEnabled(false);
    SetFar(false); // a dead foe is not far: its collider is off for good, until Init
    if (_rigidbody2D) {
        _rigidbody2D->SetVelocity({});
        _rigidbody2D->SetBodyType(RigidbodyType2D::Kinematic);
    }
    m_playerContacts = 0;
}

void EnemyBase::ReleaseToKindPool(Pool* spawnerPool) {
    if (!gameObject().activeSelf()) return;
    Pool* own = OwnerPool();
    ReleaseToPool(own ? own : spawnerPool);
}

} // namespace horde
