#pragma once
// The eight common enemy kinds. Each is EnemyBase with its own kind and pool:
// it releases itself to that pool, leaves when a boss is about to come, and
// announces its death with its kind.
#include "foes/EnemyBase.h"
#include "spawning/Spawner.h"

namespace horde {

template <EnemyType Kind> class EnemyOfKind : public EnemyBase {
public:
    static constexpr EnemyType kKind = Kind;
    EnemyOfKind() { m_travelsFar = true; }
    EnemyType enemyType() const override { return Kind; }

    void DestroyByPool() override {
        if (!gameObject().activeSelf()) return;
        Spawner* spawner = Spawner::Instance();
        ReleaseToKindPool(spawner ? spawner->GetEnemyPool(Kind) : nullptr);
    }
    void OnBossPrepareSpawnHandle() override {
        if (gameObject().activeSelf()) DestroyByPool();
    }
    void DoDie() override {
        EnemyBase::DoDie();
        OnEnemyDie.Raise(Kind);
    }
};

class SCR001Enemy final : public EnemyOfKind<EnemyType::SCR001> {};
class SCR002Enemy final : public EnemyOfKind<EnemyType::SCR002> {};
class SCR003Enemy final : public EnemyOfKind<EnemyType::SCR003> {};
class SCR004Enemy final : public EnemyOfKind<EnemyType::SCR004> {};
class SCR005Enemy final : public EnemyOfKind<EnemyType::SCR005> {};
class SCR006Enemy final : public EnemyOfKind<EnemyType::SCR006> {};
class SCR007Enemy final : public EnemyOfKind<EnemyType::SCR007> {};
class SCR008Enemy final : public EnemyOfKind<EnemyType::SCR008> {};

} // namespace horde
