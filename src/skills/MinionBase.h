#pragma once
// A minion: a small ally freed from a cage. It keeps near its follow slot
// around the hero (waiting until it lags too far, then catching up until it is
// close), and whenever a foe is within its attack range and its cooldown is
// over, it fires. Its attack numbers come from its level record; a cage after
// the last minion raises every minion one level.
//
// ButterFlyMinionController, the one kind, fires a fan of bullets from the
// Spawner's butterFlyBullet pool toward the foe nearest the hero.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "skills/MinionData.h"

namespace horde {

class Collider2D;
class GameObject;
class PlayerBase;
class SpriteRenderer;
class Transform;

class MinionBase : public Component {
public:
    enum class MinionState { None = 0, Idle = 1, MoveToPlayer = 2, Attack = 3 };
    static constexpr InvokeName kMakeAttackReady{"MakeAttackReady"};

    // [SECTION] Fields (the template fills the kind's numbers and the figure)
    Handle<PlayerBase> player;
    Handle<GameObject> followTransform; // the slot object it keeps to; the hero itself when none was free
    float distanceToPlayer = 0;
    uint32_t enemyLayer = 0;
    Transform* minionTransform = nullptr; // the figure's transform, scaled per level (a child: plain pointer)
    SpriteRenderer* figure = nullptr;
    MinionKindData kind; // movement numbers and the level records
    float moveSpeed = 7, attackDamage = 0, attackRange = 6, attackCD = 1, stopDistance = 0.2f,
          distanceToPlayerMax = 1.5f, bulletNumber = 1, bulletSpeed = 1;
    ButterFlyBulletType bulletType = ButterFlyBulletType::White;
    MinionState minionState = MinionState::None;
    bool isReadyAttack = true;
    Vector2 currentAttackDirection;

    // [SECTION] Levels
    int CurrentLevel() const { return m_currentLevel; }
    // One level up, with the next record's numbers and looks; nothing past the last record.
    void UpgradeMinion();

    // [SECTION] Life-cycle steps
    void Start() override;
    void Update() override;

protected:
    virtual void Fire() {}
    virtual void UpdateMoveToPlayer();
    void MakeAttackReady() { isReadyAttack = true; }

    std::vector<Collider2D*> m_enemyColliders; // refilled each frame, kept to spare the allocation

private:
    int32_t m_currentLevel = 0;
    float m_baseScale = 1;
};

class ButterFlyMinionController : public MinionBase {
public:
    static constexpr float kAimRange = 10;   // the foe nearest the hero within this is the aim
    static constexpr float kFanDegrees = 60; // the fan spans this, centred on the aim
    static constexpr float kBulletLifetime = 4;

    // The direction of bullet b of n: evenly from +30 to -30 degrees around the
    // aim; a single bullet goes straight along the aim.
    static Vector2 FanDirection(Vector2 aim, int b, int n);

protected:
    void Fire() override;
};

} // namespace horde
