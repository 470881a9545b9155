// Moving the bodies into a fresh Box2D world (PhysicsWorld::Rebuild): nothing
// the game can see changes, except that pairs that part during the first step
// after it still get their Exit.
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {
struct Pressed {
    GameObject* a;
    GameObject* b;
};
} // namespace

class RebuildTest : public PhysicsTest {
protected:
    // Two enemies pushed into each other, touching from the first steps on.
    Pressed Press(const std::string& name, Vector2 at) {
        GameObject* a = Circle(name + "A", at + Vector2{-0.45f, 0}, kEnemy, 0.5f);
        GameObject* b = Circle(name + "B", at + Vector2{0.45f, 0}, kEnemy, 0.5f);
        a->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
        b->GetComponent<Rigidbody2D>()->SetVelocity({-1, 0});
        return {a, b};
    }
    PhysicsWorld& World() { return engine.Physics(); }
};

TEST_F(RebuildTest, TouchingPairsCarryOnAndPairsThatPartGetTheirExit) {
    Pressed staying = Press("stay", {0, 0});
    Pressed parting = Press("part", {10, 0});
    CallbackLog* stay = Listen(staying.a, "stay");
    CallbackLog* part = Listen(parting.a, "part");
    GameObject* hero = Circle("hero", {0, 10}, kHero, 0.5f);
    GameObject* gem = Circle("gem", {0.3f, 10}, kPickup, 0.3f, std::nullopt, true);
    CallbackLog* picker = Listen(hero, "hero");
    Steps(5);
    ASSERT_EQ(stay->Count("CollisionEnter"), 1);
    ASSERT_EQ(part->Count("CollisionEnter"), 1);
    ASSERT_EQ(picker->Count("TriggerEnter"), 1);
    // The parting pair flies apart in the last step before the rebuild; Box2D
    // would have found them apart at the start of its next step.
    parting.a->GetComponent<Rigidbody2D>()->SetVelocity({-100, 0});
    parting.b->GetComponent<Rigidbody2D>()->SetVelocity({100, 0});
    Steps(1);
    ASSERT_EQ(part->Count("CollisionExit"), 0);
    const int staysBefore = picker->Count("TriggerStay");

    auto* body = staying.a->GetComponent<Rigidbody2D>();
    body->SetMass(3);
    body->SetLinearDamping(2);
    const Vector2 position = body->position();
    const Vector2 velocity = body->velocity();
    const long rebuilds = World().Rebuilds();
    World().Rebuild();
    EXPECT_EQ(World().Rebuilds(), rebuilds + 1);
    EXPECT_EQ(body->position(), position);
    EXPECT_EQ(body->velocity(), velocity);
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_TRUE(staying.a->GetComponent<Collider2D>()->hasShape());
    EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 10}, 1u << kPickup), gem->GetComponent<Collider2D>());

    Steps(1);
    EXPECT_EQ(stay->Count("CollisionEnter"), 1) << "a pair touching through the rebuild is not met again";
    EXPECT_EQ(stay->Count("CollisionExit"), 0);
    EXPECT_EQ(part->Count("CollisionExit"), 1);
    EXPECT_EQ(picker->Count("TriggerEnter"), 1);
    EXPECT_EQ(picker->Count("TriggerExit"), 0);
    EXPECT_EQ(picker->Count("TriggerStay"), staysBefore + 1) << "the trigger pair stays, once a step";

    // And the pair that stayed still pushes: solid, and it ends as any pair does.
    staying.a->GetComponent<Rigidbody2D>()->SetVelocity({-5, 0});
    staying.b->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Steps(5);
    EXPECT_EQ(stay->Count("CollisionExit"), 1);
    EXPECT_LT(staying.a->transform().position().x, staying.b->transform().position().x);
}

TEST_F(RebuildTest, BodiesOutOfPlayComeBackAfterARebuild) {
    Pressed pair = Press("pool", {0, 0});
    CallbackLog* log = Listen(pair.a, "pool");
    Steps(3);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    pair.a->SetActive(false);
    pair.b->SetActive(false);
    EXPECT_EQ(log->Count("CollisionExit"), 0) << "an inactive object gets no callbacks";
    World().Rebuild();
    pair.a->SetActive(true);
    pair.b->SetActive(true);
    Steps(3);
    EXPECT_EQ(log->Count("CollisionEnter"), 2) << "back in play, they meet again";
    EXPECT_EQ(Physics2D::OverlapCircle(pair.a->transform().position(), 0.1f, 1u << kEnemy),
              pair.a->GetComponent<Collider2D>());
}

TEST_F(RebuildTest, TheStepRebuildsByItselfOnceACrowdHasPlayedAWhile) {
    // A few hundred bodies in play, standing apart.
    for (int i = 0; i < 300; ++i)
        Circle("foe" + std::to_string(i), {float(i % 20) * 2, float(i / 20) * 2}, kEnemy, 0.4f);
    Steps(1);
    const long atStart = World().Rebuilds(); // the bodies just made are churn enough for one
    EXPECT_GE(atStart, 1);
    Steps(110);
    EXPECT_GT(World().Rebuilds(), atStart);

    // A handful of bodies is never worth it.
    Engine small;
    Physics2D::ApplySettings(TestPhysicsSettings());
    for (int i = 0; i < 20; ++i)
        Circle("few" + std::to_string(i), {float(i) * 2, 0}, kEnemy, 0.4f);
    for (int i = 0; i < 300; ++i)
        small.Frame(Time::fixedDeltaTime());
    EXPECT_EQ(small.Physics().Rebuilds(), 0);
}

TEST_F(RebuildTest, RebuildsOneAfterAnotherWorkLikeTheFirst) {
    // From the second rebuild on the bodies go into the world the one before
    // left behind, emptied and made anew: it must filter, report and step as a
    // new one does.
    Pressed staying = Press("stay", {0, 0});
    CallbackLog* stay = Listen(staying.a, "stay");
    GameObject* hero = Circle("hero", {0, 10}, kHero, 0.5f);
    Circle("gem", {0.3f, 10}, kPickup, 0.3f, std::nullopt, true);
    Circle("ghost", {0.2f, 10}, kDefault, 0.3f, std::nullopt, true); // its layer does not meet the hero's
    CallbackLog* picker = Listen(hero, "hero");
    Steps(3);
    ASSERT_EQ(stay->Count("CollisionEnter"), 1);
    ASSERT_EQ(picker->Count("TriggerEnter"), 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int stays = picker->Count("TriggerStay");
        World().Rebuild();
        Steps(2);
        EXPECT_EQ(stay->Count("CollisionEnter"), 1);
        EXPECT_EQ(stay->Count("CollisionExit"), 0);
        EXPECT_EQ(picker->Count("TriggerEnter"), 1) << "the layer filter holds in every world";
        EXPECT_EQ(picker->Count("TriggerStay"), stays + 2);
    }
    // A pair that parts after the last rebuild still ends.
    const float before = staying.a->transform().position().x;
    staying.a->GetComponent<Rigidbody2D>()->SetVelocity({-5, 0});
    staying.b->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Steps(5);
    EXPECT_EQ(stay->Count("CollisionExit"), 1);
    EXPECT_LT(staying.a->transform().position().x, before - 5 * 5 * Time::fixedDeltaTime() * 0.9f)
        << "the bodies still move";
}
