#pragma once
// The cages and the minions they free. Once the hero reaches the level the
// data names (5), a cage is placed away from the hero; touching it frees a
// minion, and the next cage comes a set time (40 s) after. The first cages
// (two) free a minion each; every later one raises all minions one level; no
// more than six cages come in a run. Each break tells the HUD, which shows the
// popup, through OnUpgradeMinion (level, count, and the term of what happened).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Singleton.h"
#include "skills/MinionData.h"

namespace horde {

class GameObject;
class MinionBase;
class PlayerBase;
class SpawnMinion;
class SpriteRenderer;

class CageController : public Component {
public:
    // The HUD's off-screen pointer shows the way to a cage while it stands.
    static inline Event<GameObject*> OnSpawnCage;
    static inline Event<GameObject*> OnDestroyCage;

    // [SECTION] Fields (the template fills these)
    uint32_t playerLayer = 0;
    SpriteRenderer* spriteRenderer = nullptr;
    Handle<SpawnMinion> spawnMinion;

    void SetReferecences(SpawnMinion* spawner) { spawnMinion = spawner; }

    // [SECTION] Life-cycle steps
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnDestroy() override;

private:
    bool m_broken = false;
    bool m_announced = false;
};

class SpawnMinion : public Singleton_One_Scene<SpawnMinion> {
public:
    static constexpr InvokeName kSpawnCage{"SpawnCage"};
    // Level of the first minion, number of minions, the translated message.
    static inline Event<int, int, std::string> OnUpgradeMinion;

    // [SECTION] Fields
    std::string minionCageTemplate = "MinionCage";
    std::string minionTemplate = "ButterFlyMinion";
    // Where a cage goes, given its distance from the hero; the run scene
    // points this at the spawn screen (toward an edge where foes may come).
    std::function<Vector2(float distance)> cagePoint;
    CageRules rules; // from data/minions.json unless a test sets them
    Handle<GameObject> tmpCage;
    int32_t currentMinionNumber = 0;
    std::vector<Handle<MinionBase>> minions;
    Handle<PlayerBase> player;
    bool isFirstTimeSpawnCage = true;
    int32_t spawnCageTime = 0; // cages broken so far
    int32_t cagesPlaced = 0;

    // [SECTION] Cages
    void SpawnCage();
    // A cage at `position` was touched.
    void OnBreakCage(Vector2 position);
    // Level of the first minion (0 before any), for the report.
    int MinionLevel() const;

    // [SECTION] Life-cycle steps
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelUp();
    void OnClockSecond();
    Subscription m_levelUp, m_clock;
};

} // namespace horde
