#pragma once
// The bomb pickup: on reaching the hero it sets off one large blast at the
// hero and then, while it has explosion points, ten rings of blasts around
// the spot, one ring every 0.1 s, radii 3 to 12, blasts an arc of stepAngle
// apart. The rings run after the bomb itself is back in its pool, so a small
// runner object of the bomb's own keeps their timers.
#include <cstdint>
#include <vector>

#include "pickups/ItemBase.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "skills/HitSet.h"

namespace horde {

class BombExplosionEffect;
class BombItem;

// Keeps a bomb's ring timers running while the bomb waits in its pool.
class BombRingRunner : public Component {
public:
    static constexpr InvokeName kSpawnBombExplosionRing{"SpawnBombExplosionRing"};
    static constexpr InvokeName kFinish{"FinishBlast"};
    Handle<BombItem> bomb;
};

class BombItem : public ItemBase {
public:
    static constexpr float kRingDelay = 0.1f;
    static constexpr float kFirstRadius = 3;
    static constexpr float kCentralScale = 2;
    static constexpr int explosionRingNumberMax = 10;

    // [SECTION] Configuration (the template)
    float bombDamage = 999;
    uint32_t targetLayer = 0;
    std::vector<Vector2> explosionPoints; // only whether it is empty matters: no points, no rings
    float stepAngle = 3.1415925f;         // arc length between neighbouring blasts of a ring

    // [SECTION] State of the last blast
    Handle<BombExplosionEffect> tmpBombFX;
    Vector2 startPosition;
    float currentRadius = kFirstRadius;
    int explosionRingNumber = 0;
    int numberBombFx = 0;
    float diameterCircle = 0;

    // What the last blast did: blasts placed, and foes (distinct objects) hurt.
    int blastsPlaced = 0;
    int foesHit = 0;

    void UseItem() override;
    void DestroyItem() override { ReleaseToItemPool(); }
    ItemType Type() const override { return ItemType::Bomb; }
    void OnDestroy() override;

    // One ring around startPosition at currentRadius; schedules the next until the tenth.
    void SpawnBombExplosionRing();

private:
    BombRingRunner* Runner();
    BombExplosionEffect* PlaceBlast(Vector2 at, float scale);
    // The trace line of the whole blast, once its last ring has struck.
    void FinishBlast();
    void NoteHit(GameObject& foe);
    Handle<BombRingRunner> m_runner;
    HitSet m_hit; // the distinct objects the blast's rings hurt
};

} // namespace horde
