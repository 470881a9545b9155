#pragma once
// The common enemies of the horde: pooled creatures that walk straight at the
// hero, hurt it by touching it, die when their health runs out, leave a drop
// and go back to their pool. EnemyBase holds everything they share (health,
// chasing, contact damage, knock-back, death, recycling); each kind
// (SCR001Enemy ... SCR008Enemy, in foes/Enemies.h) only names its kind and pool.
// Mini-bosses derive from it too and override several steps.
//
// Cost: thousands can be alive. A common foe well off screen walks without its
// collider, so the crowd out of sight costs the physics almost nothing (see
// foes/FarFoes.h). Components are found once (Awake/Start), the
// hero's position is read straight from its transform, and a frame does one
// distance and a physics step one velocity set per enemy; nothing allocates
// per frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hero/IDamageable.h"
#include "hero/ModifiableStat.h"
#include "hero/PlayerBase.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "spawning/EnemyType.h"
#include "spawning/Poolable.h"

namespace horde {

class Collider2D;
class EnemyFigureRenderer;
class IDropItem;
class Pool;
class Rigidbody2D;
class SkeletonAnimation;

class EnemyBase : public Poolable, public IDamageable {
public:
    static constexpr InvokeName kMakeAttackReady{"MakeAttackReady"};
    static constexpr InvokeName kStopKnockBack{"StopKnockBack"};
    static constexpr InvokeName kDestroyByPool{"DestroyByPool"};
    static constexpr float kRecycleDistance = 30; // units behind the hero
    static constexpr float kHitEffectChancePercent = 30;
    static constexpr float kDeathSeconds = 1; // the "die" animation before the release
    // Delayed calls a common enemy can have pending at once: the attack
    // cool-down, the knock-back's end and the release after death, and one spare.
    static constexpr size_t kPendingCallsRoom = 4;

    // [SECTION] Static events
    // Raised once per death of a common enemy, with its kind.
    static inline Event<EnemyType> OnEnemyDie;
    // Every hit: where the floating damage number goes and how much it shows
    // (the HUD's DamagePopup follows it).
    static inline Event<Vector2, int> OnShowDamageNumber;

    // [SECTION] Fields
    Handle<PlayerBase> player;  // the hero, taken before the first frame
    float distanceToPlayer = 0; // refreshed every frame
    bool isDied = false;
    EnemyFigureRenderer* characterMeshRenderer = nullptr;
    Rigidbody2D* _rigidbody2D = nullptr;
    SkeletonAnimation* skeletonAnimation = nullptr;
    Collider2D* _collider = nullptr;
    IDropItem* dropItem = nullptr; // the drop table on the same object, if any
    ModifiableStat maxHp, currentHp, speed, damage, attackSpeed, attackRange;
    float hpScaleValue = 1; // mini-bosses only
    float stopMoveDistance = 0.2f;
    std::string idleAnimationName = "idle"; // mini-bosses only
    std::string moveAnimationName = "walk";
    bool isAttackReady = true;
    bool isKnockBack = false;
    Vector2 knockBackDirection;

    virtual EnemyType enemyType() const = 0;

    // [SECTION] Pool hand-out
    // Full health, standing, dynamic body, collider on; "idle" on track 0.
    void Init() override;

    // [SECTION] Damage (IDamageable)
    void DealDamage(int damageNumber) override;
    void KnockBack(float strength, float time) override;

    // [SECTION] Leaving play
    // Back to the pool without dying; nothing when already inactive.
    virtual void DestroyByPool() = 0;
    virtual void OnBossPrepareSpawnHandle() = 0;
    void OnWinGameHandle() { DestroyByPool(); }

    ~EnemyBase() override;

    // [SECTION] Steps
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    virtual void AutoDestroyByDistanceToPlayer();
    void FixedUpdate() override;
    // The contact step, run every physics step while touching the hero.
    virtual void OnContactStep();
    virtual void DoDie();

    void OnCollisionEnter2D(Collision2D& collision) override;
    void OnCollisionExit2D(Collision2D& collision) override;

    void MakeAttackReady() { isAttackReady = true; }
    void StopKnockBack();

    // [SECTION] Counts for the run report
    // Enemies handed out and not yet dead or released, now and at most so far.
    static int AliveCount() { return s_alive; }
    static int PeakAliveCount() { return s_peakAlive; }
    static void ResetPeakAliveCount() { s_peakAlive = s_alive; }
    // Foes alive and travelling without their collider now, and the switches
    // either way so far (the report's measure of what the far rule does).
    static int FarCount() { return s_far; }
    static long FarSwitches() { return s_farSwitches; }
    static void ResetFarSwitches() { s_farSwitches = 0; }

    bool touchingPlayer() const { return m_playerContacts > 0; }
    // Travelling well off screen without its collider (see foes/FarFoes.h).
    bool isFar() const { return m_far; }

protected:
    // Common foes may travel far off screen without their collider; the
    // mini-bosses, few and with skills of their own, never do.
    bool m_travelsFar = false;

    // Releases to the kind's pool in the Spawner, or to the pool that made it.
    void ReleaseToKindPool(Pool* spawnerPool);
    void FindPlayer();
    bool PlayerIsDied() const;
    void MoveToPlayer();

private:
    void CountAlive(bool alive);
    // Makes, with the object, what its first life would otherwise make lazily.
    void WarmFirstLife();
    // Takes the collider away well off screen and gives it back on the way in.
    void UpdateFar();
    void SetFar(bool far);
    // The foes enabled now, linked through themselves in the order they were
    // enabled; a list with no room to grow, so coming into play allocates nothing.
    void ListInPlay();
    void UnlistInPlay();
    // A boss is coming: every foe in play goes back to its pool.
    static void SendBackForBoss();

    IDamageable* m_playerTarget = nullptr; // the hero's damage receiver
    Subscription m_winGame;                // for the object's whole life, pooled or not
    int m_playerContacts = 0;
    bool m_playingMove = false;
    bool m_distanceMeasured = false; // distanceToPlayer is this life's
    bool m_counted = false;
    bool m_far = false; // the collider is off because the foe is far off screen

    static inline int s_alive = 0;
    static inline int s_peakAlive = 0;
    static inline int s_far = 0;
    static inline long s_farSwitches = 0;
    EnemyBase* m_prevInPlay = nullptr;
    EnemyBase* m_nextInPlay = nullptr;
    bool m_listedInPlay = false;
    static inline EnemyBase* s_firstInPlay = nullptr;
    static inline EnemyBase* s_lastInPlay = nullptr;
};

} // namespace horde
