// Overlap and ray queries: layer masks, the real shape (not its box), and an
// order that does not depend on where things are or how Box2D stores them.
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {
class Queries : public PhysicsTest {
protected:
    Collider2D* Static(const std::string& name, Vector2 at, int layer, float radius, bool trigger = false) {
        return Circle(name, at, layer, radius, std::nullopt, trigger)->GetComponent<Collider2D>();
    }
    std::vector<Collider2D*> hits;
};
} // namespace

TEST_F(Queries, OverlapCircleKeepsToTheMaskInCreationOrder) {
    // Made far-to-near, so an order by distance or by tree would differ.
    Collider2D* c1 = Static("c1", {2.5f, 0}, kEnemy, 0.3f);
    Collider2D* c2 = Static("c2", {0, 2}, kHero, 0.3f);
    Collider2D* c3 = Static("c3", {1, 0}, kEnemy, 0.3f);
    Collider2D* c4 = Static("c4", {0, -0.5f}, kPickup, 0.3f);
    Static("far", {10, 0}, kEnemy, 0.3f);

    struct Case {
        uint32_t mask;
        std::vector<Collider2D*> expected;
    };
    const Case cases[] = {
        {kAllLayers, {c1, c2, c3, c4}},
        {LayerMask::GetMask("Enemy", "Pickup"), {c1, c3, c4}},
        {LayerMask::GetMask("Hero"), {c2}},
        {LayerMask::GetMask("Wall"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2.5f, c.mask, hits), c.expected.size());
        EXPECT_EQ(hits, c.expected);
        EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.5f, c.mask), c.expected.empty() ? nullptr : c.expected[0]);
    }
    // Same answer after the bodies have been through steps.
    Steps(3);
    Physics2D::OverlapCircleAll({0, 0}, 2.5f, kAllLayers, hits);
    EXPECT_EQ(hits, (std::vector<Collider2D*>{c1, c2, c3, c4}));
}

TEST_F(Queries, MasksAndTriggersFollowTheObjectAsItIsNow) {
    Collider2D* solid = Static("solid", {0.5f, 0}, kEnemy, 0.3f);
    Collider2D* gem = Static("gem", {-0.5f, 0}, kPickup, 0.3f, /*trigger=*/true);
    Steps(1);
    const uint32_t enemies = LayerMask::GetMask("Enemy");
    const uint32_t heroes = LayerMask::GetMask("Hero");
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, kAllLayers, hits), 2u);

    // A new layer counts for queries at once, before any step has seen it.
    solid->gameObject().SetLayer(kHero);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, enemies, hits), 0u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, heroes, hits), 1u);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, enemies, hits), 0u);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, heroes), solid);

    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, kAllLayers, hits), 1u);
    EXPECT_EQ(hits, std::vector<Collider2D*>{solid});
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0}), nullptr);
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.5f, 0}), gem);
}

TEST_F(Queries, OverlapsTestTheShapeNotItsBox) {
    Collider2D* ball = Static("ball", {1, 1}, kEnemy, 1.0f);
    GameObject* diamond = GameObject::Create("diamond");
    diamond->transform().SetPosition({5, 0});
    diamond->transform().SetRotation(45);
    Collider2D* box = diamond->AddComponent<BoxCollider2D>(Vector2{1, 1});

    // Inside the ball's box, outside the ball.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.1f, 0.1f}, 0.1f, kAllLayers, hits), 0u);
    EXPECT_EQ(Physics2D::OverlapPoint({0.15f, 0.15f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0.5f}, 0.1f), ball);
    // Corner of the rotated box's bounding box, outside the diamond.
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0.6f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0.0f}), box);

    // Area [0,1]x[0,1]-style queries against a circle whose box pokes in.
    Collider2D* near =
        Static("near", {3.5f, 3.5f}, kEnemy, 0.6f); // box reaches 2.9, circle only ~3.08 along the diagonal
    EXPECT_EQ(Physics2D::OverlapAreaAll({2, 2}, {3, 3}, kAllLayers, hits), 0u);
    EXPECT_EQ(Physics2D::OverlapAreaAll({3, 2}, {2, 3.2f}, kAllLayers, hits), 1u) << "corners in any order";
    EXPECT_EQ(hits, std::vector<Collider2D*>{near});
    EXPECT_EQ(Physics2D::OverlapBoxAll({5, 0}, {0.2f, 0.2f}, 30, LayerMask::GetMask("Default"), hits), 1u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({5, 0}, {0.2f, 0.2f}, 30, LayerMask::GetMask("Enemy"), hits), 0u);
}

TEST_F(Queries, RaycastReturnsTheNearestHitAllowedByTheMask) {
    Collider2D* first = Static("first", {3, 0}, kEnemy, 0.5f);
    Collider2D* wall = GameObject::Create("wall")->AddComponent<BoxCollider2D>(Vector2{1, 4});
    wall->gameObject().SetLayer(kWall);
    wall->transform().SetPosition({6, 0});
    Collider2D* sensor = Static("sensor", {1, 0}, kPickup, 0.25f, true);
    Static("behind", {-3, 0}, kEnemy, 0.5f);
    // The wall was placed after it was made: without a step, queries still see it at the origin.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, LayerMask::GetMask("Wall")).collider, nullptr);
    Physics2D::SyncTransforms();

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20, LayerMask::GetMask("Enemy", "Wall"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, first);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, LayerMask::GetMask("Wall"));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, sensor) << "triggers count by default";
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, first);
    Physics2D::SetQueriesHitTriggers(true);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f, LayerMask::GetMask("Enemy"))) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 20)) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 20));
}
