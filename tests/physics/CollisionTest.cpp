// Collision callbacks between bodies, and the layer matrix for solid contacts.
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

TEST_F(PhysicsTest, TwoDynamicBodiesGetEnterAndExitFromTheirOwnSide) {
    GameObject* left = Circle("left", {-2, 0}, kEnemy, 0.5f);
    GameObject* right = Circle("right", {2, 0}, kEnemy, 0.5f);
    CallbackLog* l = Listen(left, "left");
    CallbackLog* r = Listen(right, "right");
    auto* lb = left->GetComponent<Rigidbody2D>();
    auto* rb = right->GetComponent<Rigidbody2D>();
    lb->SetVelocity({2, 0});
    rb->SetVelocity({-2, 0});

    Steps(50);
    ASSERT_EQ(l->enters.size(), 1u);
    ASSERT_EQ(r->enters.size(), 1u);
    const Collision2D& seenByLeft = l->enters[0];
    EXPECT_EQ(seenByLeft.collider, right->GetComponent<Collider2D>());
    EXPECT_EQ(seenByLeft.otherCollider, left->GetComponent<Collider2D>());
    EXPECT_EQ(seenByLeft.rigidbody, rb);
    EXPECT_EQ(&seenByLeft.gameObject(), right);
    EXPECT_NEAR(seenByLeft.point.x, 0.0f, 0.05f);
    EXPECT_NEAR(seenByLeft.normal.x, 1.0f, 1e-4f) << "from the receiver toward the other";
    EXPECT_NEAR(seenByLeft.relativeVelocity.x, -4.0f, 1e-3f) << "the other's velocity minus ours, before impact";
    const Collision2D& seenByRight = r->enters[0];
    EXPECT_EQ(seenByRight.collider, left->GetComponent<Collider2D>());
    EXPECT_NEAR(seenByRight.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByRight.relativeVelocity.x, 4.0f, 1e-3f);
    // Solid: they stopped each other instead of passing through.
    EXPECT_LT(left->transform().position().x, right->transform().position().x);
    EXPECT_TRUE(l->exits.empty());

    lb->SetVelocity({-3, 0});
    rb->SetVelocity({3, 0});
    Steps(5);
    ASSERT_EQ(l->exits.size(), 1u);
    ASSERT_EQ(r->exits.size(), 1u);
    EXPECT_EQ(l->exits[0].collider, right->GetComponent<Collider2D>());
    EXPECT_EQ(Count("left.CollisionEnter(right)"), 1);
    EXPECT_EQ(Count("right.CollisionExit(left)"), 1);
}

namespace {
struct SolidCase {
    const char* name;
    int layerA, layerB;
    bool collide;
};
class SolidMatrix : public PhysicsTest, public ::testing::WithParamInterface<SolidCase> {};
} // namespace

TEST_P(SolidMatrix, BodiesPushOrPassByTheMatrix) {
    const SolidCase& c = GetParam();
    GameObject* a = Circle("a", {-2, 0}, c.layerA, 0.4f);
    GameObject* b = Circle("b", {2, 0}, c.layerB, 0.4f);
    Listen(a, "a");
    a->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    b->GetComponent<Rigidbody2D>()->SetVelocity({-4, 0});
    Steps(50);
    EXPECT_EQ(a->transform().position().x < b->transform().position().x, c.collide);
    EXPECT_EQ(Count("a.CollisionEnter(b)"), c.collide ? 1 : 0);
    if (!c.collide) {
        EXPECT_EQ(engine.Physics().ContactCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, SolidMatrix,
                         ::testing::Values(SolidCase{"EnemiesPushEachOther", kEnemy, kEnemy, true},
                                           SolidCase{"HeroPushesEnemy", kHero, kEnemy, true},
                                           SolidCase{"HeroesPassThrough", kHero, kHero, false},
                                           SolidCase{"PickupPassesEnemy", kPickup, kEnemy, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChangingTheMatrixEndsAndRestartsLiveContacts) {
    GameObject* hero = Circle("hero", {0, 0}, kHero, 0.5f);
    GameObject* enemy = Circle("enemy", {0.8f, 0}, kEnemy, 0.5f);
    Listen(hero, "hero");
    Steps(2);
    ASSERT_EQ(Count("hero.CollisionEnter(enemy)"), 1);

    Physics2D::SetLayerCollision(kEnemy, kHero, false);
    EXPECT_FALSE(Physics2D::GetLayerCollision(kHero, kEnemy)) << "the matrix is symmetric";
    Steps(1);
    EXPECT_EQ(Count("hero.CollisionExit(enemy)"), 1);
    EXPECT_EQ(engine.Physics().ContactCount(), 0);

    hero->transform().SetPosition({0, 0});
    enemy->transform().SetPosition({0.8f, 0});
    Physics2D::SetLayerCollision(kHero, kEnemy, true);
    Steps(2);
    EXPECT_EQ(Count("hero.CollisionEnter(enemy)"), 2);
}
