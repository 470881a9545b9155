/*
 * Sets off the bomb's central blast and drives the rings that follow it. UseItem places the first
 * blast and starts a chain of timers on the runner; SpawnBombExplosionRing places one ring, then
 * schedules either the next ring or FinishBlast. Blasts report their hits through NoteHit, and
 * FinishBlast writes the totals to the trace. The centre, radius and ring number carry over from
 * call to call, so UseItem resets them before the first timer can fire.
 */
#include "pickups/BombItem.h"

#include <algorithm>
#include <cmath>

#include "hero/PlayerBase.h"
#include "pickups/BombExplosionEffect.h"
#include "platform/GameObject.h"
#include "platform/Trace.h"
#include "services/SoundController.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {
constexpr float kCirclePi = 3.1415927f; // as the ring sizes are counted
// The last ring's blasts strike kDamageDelay after they are placed.
constexpr float kFinishDelay = BombExplosionEffect::kDamageDelay + 0.05f;
} // namespace

void BombItem::UseItem() {
    PlayerBase* hero = Hero();
    Vector2 at = hero ? hero->transform().position() : transform().position();
    m_hit.Clear();
    blastsPlaced = 0;
    foesHit = 0;
    BombRingRunner* runner = Runner();
    // A reused bomb may still have rings due from its last use; they would run on the state reset
    // here.
    runner->CancelInvoke();
    tmpBombFX = PlaceBlast(at, kCentralScale);
    startPosition = at;
    currentRadius = kFirstRadius;
    explosionRingNumber = 0;
    if (!explosionPoints.empty())
        runner->Invoke(BombRingRunner::kSpawnBombExplosionRing, kRingDelay, [this] { SpawnBombExplosionRing(); });
    else
        runner->Invoke(BombRingRunner::kFinish, kFinishDelay, [this] { FinishBlast(); });
    SoundController::Play_Sounds(Type_Sound::Use_Bomb_Item);
}

void BombItem::SpawnBombExplosionRing() {
    // This is the circumference. With the default stepAngle, radius 3 gives 6 blasts and radius 12
    // gives 24; a stepAngle of 0 or less gives none.
    diameterCircle = currentRadius * 2 * kCirclePi;
    numberBombFx = stepAngle > 0 ? FloorToInt(diameterCircle / stepAngle) : 0;
    for (int i = 0; i < numberBombFx; ++i) {
        float degrees = float(i) * 360.0f / float(numberBombFx);
        tmpBombFX = PlaceBlast(startPosition + Vector2{0, 1}.Rotated(degrees) * currentRadius, 1);
    }
    explosionRingNumber += 1;
    currentRadius += 1;
    BombRingRunner* runner = Runner();
    // The number has already been raised, so after the tenth ring it is 10, the test 10 <= 9 fails
    // and the chain ends.
    if (explosionRingNumber <= explosionRingNumberMax - 1)
        runner->Invoke(BombRingRunner::kSpawnBombExplosionRing, kRingDelay, [this] { SpawnBombExplosionRing(); });
    else
        runner->Invoke(BombRingRunner::kFinish, kFinishDelay, [this] { FinishBlast(); });
}

BombExplosionEffect* BombItem::PlaceBlast(Vector2 at, float scale) {
    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->BombExplosionEffect() : nullptr;
    auto* fx = pool ? pool->GetAs<BombExplosionEffect>() : nullptr;
    if (!fx) return nullptr;
    fx->transform().SetPosition(at);
    fx->transform().SetLocalScale({scale, scale});
    // A blast can outlast the bomb, so it holds a handle, which comes back null once the bomb is
    // destroyed.
    Handle<BombItem> self(this);
    fx->onHit = [self](GameObject& foe) {
        if (BombItem* bomb = self.Get()) bomb->NoteHit(foe);
    };
    fx->SetData(CeilToInt(bombDamage), targetLayer);
    ++blastsPlaced;
    return fx;
}

void BombItem::NoteHit(GameObject& foe) {
    // A foe hurt by several rings is in the set once, so foesHit counts foes and not hits.
    m_hit.Insert(&foe);
    foesHit = m_hit.Size();
}

void BombItem::FinishBlast() {
    if (!Trace::Enabled()) return;
    Trace::Emit("bomb", {{"reason", "blast"},
                         {"foes_hit", foesHit},
                         {"blasts", blastsPlaced},
                         {"at", nlohmann::json::array({startPosition.x, startPosition.y})}});
}

BombRingRunner* BombItem::Runner() {
    if (BombRingRunner* r = m_runner.Get()) return r;
    auto* r = GameObject::Create("BombRings")->AddComponent<BombRingRunner>();
    r->bomb = this;
    m_runner = r;
    return r;
}

void BombItem::OnDestroy() {
    // The runner is not a child of the bomb, and its timers capture the bomb's raw pointer, so it
    // must not outlive the bomb.
    if (BombRingRunner* r = m_runner.Get()) GameObject::Destroy(&r->gameObject());
}

} // namespace horde
