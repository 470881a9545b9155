/*
 * Runs the cycle of cages and minions, plus the totals of what the minions hit. A level-up places
 * the first cage; touching it makes CageController call OnBreakCage, which frees a minion or
 * upgrades the existing ones and then schedules the next SpawnCage. Two counters drive the limits:
 * cagesPlaced for cages set down and spawnCageTime for cages broken. Separately, the clock event
 * writes ButterFlyBullet's shared hit totals to the trace and clears them.
 */
#include "skills/SpawnMinion.h"

#include <cmath>

#include "hero/LayerUtility.h"
#include "hero/PlayerBase.h"
#include "hero/XPReceiver.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/ButterFlyBullet.h"
#include "skills/MinionBase.h"
#include "spawning/RunSignals.h"

namespace horde {

// [SECTION] CageController

void CageController::Start() {
    // Lower objects draw in front.
    if (SpriteRenderer* sprite = spriteRenderer)
        sprite->SetSortingOrder(int(std::nearbyint(transform().position().y * -100.0f)));
    // Remembered so that OnDestroy raises OnDestroyCage only for a cage that was announced; one
    // destroyed before Start stays silent on both events.
    m_announced = true;
    OnSpawnCage.Raise(&gameObject());
}

void CageController::OnTriggerEnter2D(Collider2D& other) {
    if (m_broken || !LayerUtility::CheckIsInLayer(other.layer(), playerLayer)) return;
    m_broken = true; // a second touch in the same step breaks nothing more
    // The spawner is told first, while the cage's position can still be read.
    if (SpawnMinion* spawner = spawnMinion.Get()) spawner->OnBreakCage(transform().position());
    GameObject::Destroy(&gameObject());
}

void CageController::OnDestroy() {
    if (m_announced) OnDestroyCage.Raise(&gameObject());
}

// [SECTION] SpawnMinion

void SpawnMinion::Awake() {
    Singleton_One_Scene<SpawnMinion>::Awake();
    rules = MinionTable::Global().cages;
    // These totals are static and outlive the scene, so without the reset a new run would begin
    // with hits left from the previous one.
    ButterFlyBullet::hits = 0;
    ButterFlyBullet::damageDealt = 0;
}

void SpawnMinion::Start() {
    if (!player) player = PlayerBase::Current();
    if (PlayerBase* hero = player.Get(); hero && hero->GetXPReceiver())
        m_levelUp = hero->GetXPReceiver()->OnLevelUp().Subscribe([this] { OnLevelUp(); });
    m_clock = ClockEvents::OnTimeChangeBySecond.Subscribe([this](int) { OnClockSecond(); });
}

void SpawnMinion::OnDestroy() {
    // Both callbacks capture this, so the subscriptions must not outlast the object.
    m_levelUp = {};
    m_clock = {};
    Singleton_One_Scene<SpawnMinion>::OnDestroy();
}

void SpawnMinion::OnLevelUp() {
    PlayerBase* hero = player.Get();
    // Only the first cage comes with a level; the later ones come by time.
    if (!hero || !isFirstTimeSpawnCage || hero->Level() < rules.firstAtLevel) return;
    isFirstTimeSpawnCage = false;
    SpawnCage();
}

void SpawnMinion::SpawnCage() {
    if (cagesPlaced >= rules.maxCages) return;
    // Without a cagePoint function the cage goes to the origin.
    Vector2 at = cagePoint ? cagePoint(rules.distanceFromHero) : Vector2{};
    GameObject* cage = Templates::Instantiate(minionCageTemplate, at);
    if (!cage) return;
    // Counted only once the cage exists, so a template that yields nothing does not use up one of
    // the allowed cages.
    ++cagesPlaced;
    tmpCage = cage;
    if (auto* controller = cage->GetComponent<CageController>()) controller->spawnMinion = this;
    if (Trace::Enabled()) Trace::Emit("cage_placed", {{"cage", cagesPlaced}, {"x", at.x}, {"y", at.y}});
}

void SpawnMinion::OnBreakCage(Vector2 position) {
    // Handles of destroyed minions go first, so that the emptiness test and the upgrade loop below
    // deal with living ones.
    std::erase_if(minions, [](const Handle<MinionBase>& m) { return !m; });
    std::string_view key;
    bool tell = true;
    // currentMinionNumber counts minions freed and is not lowered when one disappears. With
    // maxMinions 2, the first two freed come from this branch and later breaks go to the upgrade
    // branches.
    if (currentMinionNumber < rules.maxMinions) {
        GameObject* o = Templates::Instantiate(minionTemplate, position);
        if (auto* minion = o ? o->GetComponent<MinionBase>() : nullptr) {
            minion->player = player.Get();
            minion->UpgradeMinion();
            minions.push_back(minion);
            ++currentMinionNumber;
        }
        key = kMinionFoundKey;
    } else if (minions.empty()) {
        // No living minion is left to upgrade, so no popup is raised; the break still counts and
        // the next cage is still scheduled.
        tell = false;
    } else {
        for (const Handle<MinionBase>& m : minions)
            if (MinionBase* minion = m.Get()) minion->UpgradeMinion();
        key = kMinionUpgradeKey;
    }
    if (Trace::Enabled()) Trace::Emit("cage_broken", {{"minions", currentMinionNumber}, {"level", MinionLevel()}});
    // The popup gets the term, not its text, so it follows a language change while it is up.
    if (tell) OnUpgradeMinion.Raise(MinionLevel(), currentMinionNumber, std::string(key));
    ++spawnCageTime;
    // The delay runs from the break, not from the placing, so the next cage waits until this one
    // has been touched. With maxCages 6, breaks one to five schedule another cage; the sixth gives
    // 6 < 6 and ends the cycle.
    if (spawnCageTime < rules.maxCages) Invoke(kSpawnCage, rules.delaySeconds, &SpawnMinion::SpawnCage);
}

int SpawnMinion::MinionLevel() const {
    // Dead handles can remain in the list between breaks, so this takes the first one that still
    // resolves.
    for (const Handle<MinionBase>& m : minions)
        if (MinionBase* minion = m.Get()) return minion->CurrentLevel();
    return 0;
}

void SpawnMinion::OnClockSecond() {
    // One line per clock second in which the minions hit anything.
    if (ButterFlyBullet::hits == 0) return;
    if (Trace::Enabled())
        Trace::Emit("minion_hits", {{"hits", ButterFlyBullet::hits}, {"damage", ButterFlyBullet::damageDealt}});
    // Cleared whether or not tracing is on, so each line covers only the hits since the previous
    // clearing.
    ButterFlyBullet::hits = 0;
    ButterFlyBullet::damageDealt = 0;
}

} // namespace horde
