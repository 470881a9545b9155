#pragma once
// What every boss's template shares, and the boss fight's own templates:
//
//   BossSpawnDanger, DangerArea, DangerArea2, DangerArea3
//                   pooled red ground circles (radius in world units = the object's x scale)
//   BossDieEffect   the pooled burst a boss leaves where it falls
//   BossBarrier     the arena of a fight: corner markers, four walls on the
//                   BossBarrier physics layer (they stop the hero, not foes or
//                   skills) and the warning marks where the walls will rise;
//                   its size is the arena record of data/bosses.json
//
// A boss's own template (in its own file) makes its object with MakeBoss,
// which gives it the body, figure, drops and stats of its record.
#include "foes/BossBase.h"
#include "foes/BossData.h"
#include "platform/GameObject.h"

namespace horde {

// The shared parts of a boss object: the Enemy layer (skills and bombs find
// it there), a kinematic body that the boss moves by position and that no
// push moves, its circle collider, its figure, a drop table per name of the
// record's drops (in order) and the record's stats.
void AddBossParts(GameObject& object, const BossRecord& record, BossBase& boss);

// An object named after the record's template with a Boss component and the shared parts.
template <class Boss> Boss* MakeBoss(const BossRecord& record) {
    auto* o = GameObject::Create(record.templateName);
    auto* boss = o->AddComponent<Boss>();
    AddBossParts(*o, record, *boss);
    return boss;
}

// The markers', the burst's and the arena's templates.
void RegisterBossFrameworkTemplates();

} // namespace horde
