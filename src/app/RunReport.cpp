#include "app/RunReport.h"

#include <cmath>

#include "foes/EnemyRunStats.h"
#include "foes/MiniBossRunStats.h"
#include "hero/DamageMeter.h" // screens
#include "pickups/PickupMerger.h"
#include "pickups/PickupStats.h" // pickups
#include "platform/GameObject.h"
#include "platform/Trace.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "run/GameplayManager.h"
#include "scenarios/SpawnBossByScenario.h" // foes: the boss fights
#include "screens/UI_Select_Skill.h"       // offers
#include "skills/SkillSystem.h"            // skills
#include "skills/SpawnMinion.h"            // minions
#include "spawning/Spawner.h"

namespace horde {

void FillRunReport() {
    if (auto* m = GameplayManager::Instance())
        Report::Set("clock_seconds", m->resultClockSeconds >= 0 ? m->resultClockSeconds : m->CurrentGameTime());
    // [SECTION] Foes: kills by kind, the largest horde, pool peaks
    Report::Set("kills_by_type", EnemyRunStats::KillsByType());
    Report::Set("max_alive", EnemyRunStats::MaxAlive());
    Report::Set("far_foes", EnemyRunStats::FarFoes());
    Report::Set("minibosses_killed", MiniBossRunStats::KillsByType());
    { // screens: the damage meter, each source's total this run
        nlohmann::json damage = nlohmann::json::object();
        for (const auto& [source, total] : DamageMeter::Sorted())
            damage[source] = total;
        Report::Set("damage_by_skill", damage);
    }
    Report::Set("pool_peaks", Spawner::PoolPeaks());
    Report::Set("pool_gets", Spawner::PoolGets());
    // The boss fights: who came, who fell, and the game time spent fighting (the clock stands still then)
    Report::Set("bosses_spawned", SpawnBossByScenario::BossesSpawned());
    Report::Set("bosses_killed", SpawnBossByScenario::BossesKilled());
    Report::Set("fight_seconds", std::round(SpawnBossByScenario::FightSeconds() * 1000.0) / 1000.0);
    if (nlohmann::json open = SpawnBossByScenario::OpenFight(); !open.is_null()) Report::Set("boss_fight_open", open);
    // hero: its level, health and where it stands
    if (PlayerBase* hero = PlayerBase::Current()) {
        Vector2 at = hero->transform().position();
        Report::Set("level", hero->Level());
        Report::Set("hero_hp", hero->CurrentHp());
        Report::Set("hero_position", nlohmann::json::array({at.x, at.y}));
    }
    // [SECTION] Skills: what the hero holds at the end, and the flares fired and landed
    if (auto* skills = SkillSystem::Instance()) {
        Report::Set("skills", skills->ReportSkills());
        Report::Set("flares_fired", skills->flaresFired);
        Report::Set("flare_hits", skills->flareHits);
    }
    // [SECTION] Minions: how many were freed and their level (0 before the first)
    if (auto* minions = SpawnMinion::Instance())
        Report::Set("minions", {{"count", minions->currentMinionNumber},
                                {"level", minions->MinionLevel()},
                                {"cages_placed", minions->cagesPlaced},
                                {"cages_broken", minions->spawnCageTime}});
    // [SECTION] Pickups: what the hero collected, by kind
    Report::Set("pickups", PickupStats::TotalsJson());
    Report::Set("pickups_on_ground", PickupMerger::ReportJson()); // the most lying at once, and the merges
    // offers: level-up openings dealt
    if (auto* offers = UI_Select_Skill::Current()) Report::Set("offers_dealt", offers->openingsDealt);
    if (!Profile::IsOpen()) return;
    Report::Set("kills", DataSaved::Get_Sum_Enemy_Die());
    Report::Set("run_coins", DataSaved::Get_Coin_In_Game());
    Report::Set("bank_coins", DataSaved::Get_Sum_Coin());
    Report::Set("best_time", DataSaved::Get_Highest_Time_Score());
}

} // namespace horde
