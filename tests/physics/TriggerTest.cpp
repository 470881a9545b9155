// Trigger callbacks: the layer matrix decides who meets, both sides hear of
// it, and switching things off from inside a callback is safe.
#include <algorithm>

#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {

struct MatrixCase {
    const char* name;
    int triggerLayer;
    int bodyLayer;
    bool allowAtRuntime; // SetLayerCollision(trigger, body, true) before the run
    bool meets;
};

class TriggerMatrix : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

} // namespace

TEST_P(TriggerMatrix, EventsOnlyWhenTheLayersInteract) {
    const MatrixCase& c = GetParam();
    if (c.allowAtRuntime) Physics2D::SetLayerCollision(c.triggerLayer, c.bodyLayer, true);

    GameObject* zone = Circle("zone", {0, 0}, c.triggerLayer, 1.0f, std::nullopt, /*trigger=*/true);
    Listen(zone, "zone");
    CallbackLog* muted = Listen(zone, "muted");
    muted->SetEnabled(false);
    GameObject* walker = Circle("walker", {-3, 0}, c.bodyLayer, 0.25f);
    Listen(walker, "walker");
    walker->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});

    // Half way through, the two overlap.
    Steps(30);
    ASSERT_NEAR(walker->transform().position().x, 0.0f, 0.01f);
    EXPECT_EQ(engine.Physics().ContactCount() > 0, c.meets) << "pairs that do not interact must not become contacts";
    Steps(30);

    if (!c.meets) {
        EXPECT_TRUE(log.empty()) << log.front();
        return;
    }
    for (const char* side : {"zone", "walker"}) {
        std::string self = side, other = self == "zone" ? "walker" : "zone";
        SCOPED_TRACE(self);
        EXPECT_EQ(Count(self + ".TriggerEnter(" + other + ")"), 1);
        EXPECT_EQ(Count(self + ".TriggerExit(" + other + ")"), 1);
        auto enter = std::find(log.begin(), log.end(), self + ".TriggerEnter(" + other + ")");
        auto exit = std::find(log.begin(), log.end(), self + ".TriggerExit(" + other + ")");
        EXPECT_LT(enter, exit);
    }
    // Inside for 2.5 / 5 s = 25 steps give or take one: Stay on every step after the Enter one.
    int stays = Count("zone.TriggerStay(walker)");
    EXPECT_GE(stays, 23);
    EXPECT_LE(stays, 26);
    EXPECT_EQ(Count("walker.TriggerStay(zone)"), stays);
    EXPECT_EQ(muted->Count("TriggerEnter"), 0) << "a disabled component gets no callbacks";
}

INSTANTIATE_TEST_SUITE_P(Layers, TriggerMatrix,
                         ::testing::Values(MatrixCase{"HeroZoneMeetsEnemy", kHero, kEnemy, false, true},
                                           MatrixCase{"EnemyZoneMeetsHero", kEnemy, kHero, false, true},
                                           MatrixCase{"PickupZoneIgnoresEnemy", kPickup, kEnemy, false, false},
                                           MatrixCase{"DefaultZoneIgnoresEnemy", kDefault, kEnemy, false, false},
                                           MatrixCase{"PickupEnemyAllowedAtRuntime", kPickup, kEnemy, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DeactivatingATriggerWhileTouchingTellsTheOtherSideAtOnce) {
    GameObject* zone = Circle("zone", {0, 0}, kHero, 1.0f, std::nullopt, true);
    Listen(zone, "zone");
    GameObject* enemy = Circle("enemy", {0.3f, 0}, kEnemy, 0.25f);
    Listen(enemy, "enemy");
    Steps(10);
    EXPECT_EQ(Count("enemy.TriggerEnter(zone)"), 1);
    EXPECT_EQ(Count("enemy.TriggerStay(zone)"), 9);

    zone->SetActive(false);
    EXPECT_EQ(Count("enemy.TriggerExit(zone)"), 1) << "Exit comes during SetActive, while the zone still exists";
    EXPECT_EQ(Count("zone.TriggerExit(enemy)"), 0) << "the deactivated side gets nothing";
    Steps(3);
    EXPECT_EQ(Count("enemy.TriggerStay(zone)"), 9);

    zone->SetActive(true);
    Steps(1);
    EXPECT_EQ(Count("enemy.TriggerEnter(zone)"), 2);
    EXPECT_EQ(Count("zone.TriggerEnter(enemy)"), 2);
}

TEST_F(PhysicsTest, DestroyingInsideATriggerCallbackStopsLaterCallbacksToIt) {
    // A bullet overlapping three enemies at once destroys itself on its first hit.
    GameObject* bullet = Circle("bullet", {0, 0}, kHero, 1.0f, RigidbodyType2D::Kinematic, true);
    CallbackLog* first = Listen(bullet, "bullet");
    Listen(bullet, "bullet2");
    first->onTriggerEnter = [&](Collider2D&) { GameObject::Destroy(bullet); };
    std::vector<CallbackLog*> enemies;
    for (int i = 0; i < 3; ++i) {
        GameObject* e = Circle("enemy" + std::to_string(i), Vector2{0.3f, 0}.Rotated(120.0f * float(i)), kEnemy, 0.2f);
        enemies.push_back(Listen(e, e->name()));
    }
    Handle<GameObject> bulletHandle = bullet;

    Steps(1);
    EXPECT_FALSE(bulletHandle) << "the bullet is gone after the frame";
    auto starts = [&](const std::string& prefix) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starts("bullet.TriggerEnter("), 1);
    EXPECT_EQ(starts("bullet2."), 0) << "the sibling component comes after the Destroy request";
    // Once the bullet is on its way out it is no longer met: not by the rest of
    // its first pair, nor by the other two, and no Exit follows an Enter never given.
    for (CallbackLog* e : enemies) {
        EXPECT_EQ(e->Count("TriggerEnter"), 0);
        EXPECT_EQ(e->Count("TriggerExit"), 0);
    }
    size_t before = log.size();
    Steps(5);
    EXPECT_EQ(log.size(), before);
}

TEST_F(PhysicsTest, DeactivatingInsideACallbackIsDeferredAndSafe) {
    GameObject* zone = Circle("zone", {0, 0}, kHero, 1.0f, std::nullopt, true);
    CallbackLog* zoneLog = Listen(zone, "zone");
    GameObject* enemy = Circle("enemy", {0.3f, 0}, kEnemy, 0.25f);
    CallbackLog* enemyLog = Listen(enemy, "enemy");
    enemyLog->onTriggerEnter = [&](Collider2D&) { enemy->SetActive(false); };

    Steps(1);
    // The zone heard the Enter and, once the callbacks were over and the body left, the Exit.
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    EXPECT_EQ(enemyLog->Count("TriggerExit"), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 0}, LayerMask::GetMask("Enemy")), nullptr) << "its body is out of play";
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 0);

    enemyLog->onTriggerEnter = nullptr;
    enemy->SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(enemyLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 1);
}

TEST_F(PhysicsTest, ObjectsSwitchedOffByAnEarlierCallbackMissTheirPendingEnters) {
    // Four enemies enter the zone in the same step; the zone's first Enter
    // deactivates every enemy. Only the first pair may be heard of, and no
    // Exit may come for a pair whose Enter was never delivered.
    GameObject* zone = Circle("zone", {0, 0}, kHero, 1.0f, std::nullopt, true);
    CallbackLog* zoneLog = Listen(zone, "zone");
    std::vector<GameObject*> enemies;
    std::vector<CallbackLog*> logs;
    for (int i = 0; i < 4; ++i) {
        enemies.push_back(Circle("e" + std::to_string(i), Vector2{0.4f, 0}.Rotated(90.0f * float(i)), kEnemy, 0.2f));
        logs.push_back(Listen(enemies.back(), "e" + std::to_string(i)));
    }
    zoneLog->onTriggerEnter = [&](Collider2D&) {
        for (GameObject* e : enemies)
            e->SetActive(false);
    };
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    int enemySideEvents = 0;
    for (CallbackLog* l : logs)
        enemySideEvents += l->Count("TriggerEnter") + l->Count("TriggerExit");
    EXPECT_EQ(enemySideEvents, 0) << "the zone side goes first and switches them all off before their turn";
}

TEST_F(PhysicsTest, DestroyedCollidersSayGoodbyeToWhatTheyTouched) {
    GameObject* zone = Circle("zone", {0, 0}, kHero, 1.0f, std::nullopt, true);
    Listen(zone, "zone");
    GameObject* whole = Circle("whole", {0.3f, 0}, kEnemy, 0.2f);
    GameObject* part = Circle("part", {-0.3f, 0}, kEnemy, 0.2f);
    Steps(2);
    ASSERT_EQ(Count("zone.TriggerEnter(whole)"), 1);
    ASSERT_EQ(Count("zone.TriggerEnter(part)"), 1);

    GameObject::Destroy(whole);
    GameObject::Destroy(part->GetComponent<CircleCollider2D>());
    Steps(1);
    EXPECT_EQ(Count("zone.TriggerExit(whole)"), 1);
    EXPECT_EQ(Count("zone.TriggerExit(part)"), 1);
    EXPECT_EQ(engine.Physics().TouchingPairs(), 0u);
    EXPECT_TRUE(part->GetComponent<Rigidbody2D>()->isInPlay()) << "the body stays, without a shape";
}

namespace horde {
namespace {

// A collider moved to a layer that meets the zone starts meeting it, whether
// it was re-layered in play or while its object was out of play (a pooled
// object made for one job and handed out for another).
struct RelayerCase {
    const char* name;
    bool outOfPlay;
};
class Relayering : public PhysicsTest, public ::testing::WithParamInterface<RelayerCase> {};

TEST_P(Relayering, ANewLayerTakesEffect) {
    GameObject* zone = Circle("zone", {0, 0}, kPickup, 1.0f, std::nullopt, /*trigger=*/true);
    Listen(zone, "zone");
    GameObject* body = Circle("body", {0.2f, 0}, kEnemy, 0.25f);
    Steps(3);
    ASSERT_EQ(Count("zone.TriggerEnter(body)"), 0) << "Pickup and Enemy do not meet";

    if (GetParam().outOfPlay) {
        body->SetActive(false);
        body->SetLayer(kHero);
        Steps(3); // the world goes on stepping while the body is away
        body->SetActive(true);
    } else {
        body->SetLayer(kHero);
    }
    Steps(3);
    EXPECT_EQ(Count("zone.TriggerEnter(body)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Relayering,
                         ::testing::Values(RelayerCase{"InPlay", false}, RelayerCase{"WhileOutOfPlay", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace horde
