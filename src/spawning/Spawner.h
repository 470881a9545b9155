#pragma once
// The run scene's pool keeper: one pool per pooled kind (weapon bullets and
// effects, creeps, mini-bosses and their skills, boss skills, pickups, map
// tiles, popups and warnings), built from data/pools.json, with a read-only
// accessor per pool and look-ups by enemy, mini-boss, item kind and tile guid.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Singleton.h"
#include "spawning/EnemyType.h"
#include "spawning/ItemType.h"
#include "spawning/MiniBossType.h"
#include "spawning/Pool.h"

namespace horde {

struct PoolTable;

// Every single pool of the Spawner: X(field, Accessor). The field name is also
// the pool's key in data/pools.json, its object's name and its report name.
#define HORDE_SPAWNER_POOLS(X)                                                                                         \
    X(straightBulletPool, StraightBulletPool)                                                                          \
    X(thunderEffectPool, ThunderEffectPool)                                                                            \
    X(fireBallPool, RocketPool)                                                                                        \
    X(fireBallExplosionFXPool, RocketFXPool)                                                                           \
    X(chaosOrbPool, ChaosOrbPool)                                                                                      \
    X(boomerangPool, BoomerangPool)                                                                                    \
    X(spinnerPool, SpinnerPool)                                                                                        \
    X(magicBladePool, MagicBladePool)                                                                                  \
    X(thorsHandEffectPool, ThorsHandEffectPool)                                                                        \
    X(meteorEffectPool, MeteorEffectPool)                                                                              \
    X(sageBeamPool, SageBeamPool)                                                                                      \
    X(orbOfMadnessPool, OrbOfMadnessPool)                                                                              \
    X(kinSlayerSpinPool, KinSlayerSpinPool)                                                                            \
    X(bloodBladePool, BloodBladePool)                                                                                  \
    X(deadStarBoomerangPool, DeadStarBoomerangPool)                                                                    \
    X(enemySCR001Pool, EnemySCR001Pool)                                                                                \
    X(enemySCR002Pool, EnemySCR002Pool)                                                                                \
    X(enemySCR003Pool, EnemySCR003Pool)                                                                                \
    X(enemySCR004Pool, EnemySCR004Pool)                                                                                \
    X(enemySCR005Pool, EnemySCR005Pool)                                                                                \
    X(enemySCR006Pool, EnemySCR006Pool)                                                                                \
    X(enemySCR007Pool, EnemySCR007Pool)                                                                                \
    X(enemySCR008Pool, EnemySCR008Pool)                                                                                \
    X(enemyMBS001Pool, EnemyMBS001Pool)                                                                                \
    X(enemyMBS002Pool, EnemyMBS002Pool)                                                                                \
    X(enemyMBS002Skill1BulletPool, EnemyMBS002Skill1BulletPool)                                                        \
    X(enemyMBS002Skill1ToxicPuddlePool, EnemyMBS002Skill1ToxicPuddlePool)                                              \
    X(enemyMBS003Pool, EnemyMBS003Pool)                                                                                \
    X(enemyMBS003SkillEffectPool, EnemyMBS003SkillEffectPool)                                                          \
    X(enemyMBS004Pool, EnemyMBS004Pool)                                                                                \
    X(enemyMBS005Pool, EnemyMBS005Pool)                                                                                \
    X(enemyMBS005FirePool, EnemyMBS005FirePool)                                                                        \
    X(enemyMBS006Pool, EnemyMBS006Pool)                                                                                \
    X(enemyMBS007Pool, EnemyMBS007Pool)                                                                                \
    X(enemyMBS007BulletPool, EnemyMBS007BulletPool)                                                                    \
    X(enemyMBS008Pool, EnemyMBS008Pool)                                                                                \
    X(enemyMBS009Pool, EnemyMBS009Pool)                                                                                \
    X(enemyMBS010Pool, EnemyMBS010Pool)                                                                                \
    X(GBS001_Skill1_FireBall_Pool, GBS001_Skill1_FireBall_Pool1)                                                       \
    X(GBS001_Skill2_Fire_Pool, GBS001_Skill2_Fire_Pool1)                                                               \
    X(gb002_Skill2_LightBall_Pool, Gb002_Skill2_LightBall_Pool)                                                        \
    X(gb004_Skill1_Bullet_Pool, Gb004_Skill1_Bullet_Pool)                                                              \
    X(gb004_Skill2_Bullet_Pool, Gb004_Skill2_Bullet_Pool)                                                              \
    X(gb005_Skill1_Bullet_Pool, Gb005_Skill1_Bullet_Pool)                                                              \
    X(gb005_Skill3_Effect2_Pool, Gb005_Skill3_Effect2_Pool)                                                            \
    X(gb006_Skill3_Effect_Pool, Gb006_Skill3_Effect_Pool)                                                              \
    X(itemGreenExpSPool, ItemGreenExpSPool)                                                                            \
    X(itemGreenExpMPool, ItemGreenExpMPool)                                                                            \
    X(itemOrangeExpPool, ItemOrangeExpPool)                                                                            \
    X(itemVioletExpPool, ItemVioletExpPool)                                                                            \
    X(itemGoldChestPool, ItemGoldChestPool)                                                                            \
    X(magnetItemPool, MagnetItemPool)                                                                                  \
    X(bombItemPool, BombItemPool)                                                                                      \
    X(healItemPool, HealItemPool)                                                                                      \
    X(goldenBagItemPool, GoldenBagItemPool)                                                                            \
    X(woodChestItemPool, WoodChestItemPool)                                                                            \
    X(coinItemPool, CoinItemPool)                                                                                      \
    X(threeCoinItemPool, ThreeCoinItemPool)                                                                            \
    X(butterFlyBullet, ButterFlyBullet)                                                                                \
    X(damagePopupPool, DamagePopupPool)                                                                                \
    X(dangerArea, DangerArea)                                                                                          \
    X(dangerArea2, DangerArea2)                                                                                        \
    X(dangerArea3, DangerArea3)                                                                                        \
    X(bossSpawnDanger, BossSpawnDanger)                                                                                \
    X(hitBloodEffect, HitBloodEffect)                                                                                  \
    X(bombExplosionEffect, BombExplosionEffect)                                                                        \
    X(bossDieEffectPool, BossDieEffectPool)

class Spawner : public Singleton_One_Scene<Spawner> {
public:
    // [SECTION] Building
    // Makes a "Spawner" object under parent (top level when null) with one child
    // object per pool, each with a Pool or CreepPool set up from the table
    // (by default the one loaded from data/pools.json). Returns the scene's
    // Spawner: an existing one if the scene already had it.
    static Spawner* Build(GameObject* parent);
    static Spawner* Build(GameObject* parent, const PoolTable& table);

    // The key of every single pool in data/pools.json, in declaration order.
    static const std::vector<std::string_view>& PoolNames();
    static constexpr std::string_view kMapPoolsKey = "mapPools";

    // [SECTION] Pools
#define HORDE_SPAWNER_ACCESSOR(field, Accessor)                                                                        \
    Pool* Accessor() const { return field; }
    HORDE_SPAWNER_POOLS(HORDE_SPAWNER_ACCESSOR)
#undef HORDE_SPAWNER_ACCESSOR

    // The pool of each creep kind; nullptr for a value outside SCR001..SCR008.
    Pool* GetEnemyPool(EnemyType type) const;
    // The pool of each mini-boss kind; nullptr for a value outside MBS001..MBS010.
    Pool* GetMiniBossPool(MiniBossType type) const;
    // The pool of each pickup kind; nullptr for a value outside the list.
    Pool* GetItemPool(ItemType type) const;
    // The first map pool, in data order, whose tiles carry exactly this guid; nullptr if none.
    Pool* GetMapPoolByGUID(std::string_view guid) const;
    // A single pool by its data key ("straightBulletPool"); nullptr if unknown.
    Pool* FindPool(std::string_view name) const;

    // [SECTION] Reports
    // Each pool's largest made count so far, keyed by pool name; map pools as
    // "mapPools[i]". An empty object when there is no Spawner in the scene.
    static nlohmann::json PoolPeaks();
    // Objects each pool handed out over the run; far above the peak when reuse works.
    static nlohmann::json PoolGets();
    // While the developer overlay (F3) is up, a line "pool/<name>: <in play>/<made>"
    // per pool that has made objects, refreshed every half second of unscaled
    // time. Nothing is counted while it is hidden; the lines go with the Spawner.
    static constexpr double kOverlayInterval = 0.5;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshOverlay();
    void ClearOverlay();

    // All pools with their names, singles first, then map pools.
    std::vector<std::pair<std::string, const Pool*>> AllPools() const;
    // One figure of every pool, keyed by pool name; empty without a Spawner.
    template <class Figure> static nlohmann::json EveryPool(Figure figure);

#define HORDE_SPAWNER_FIELD(field, Accessor) Pool* field = nullptr;
    HORDE_SPAWNER_POOLS(HORDE_SPAWNER_FIELD)
#undef HORDE_SPAWNER_FIELD
    std::vector<Pool*> mapPools;
    double m_overlayNext = 0;                // unscaled time of the next refresh
    std::vector<std::string> m_overlayLines; // the line names this Spawner set
};

} // namespace horde
