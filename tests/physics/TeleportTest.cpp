// Bodies moved by their transform between steps: a lone trigger dropped onto a
// body must meet it whether that body sleeps or not, and a moved collider keeps
// the shape its transform gives it (only what can change it rebuilds it).
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {
struct DropCase {
    const char* name;
    bool heroAsleep; // the hero has rested long enough for Box2D to put it to sleep
};
class TeleportedTrigger : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};
} // namespace

TEST_P(TeleportedTrigger, MeetsTheBodyItLandsOnAndLeavesIt) {
    GameObject* hero = Circle("hero", {0, 0}, kHero, 0.5f);
    // A moving enemy far off keeps a body awake in the world either way.
    GameObject* enemy = Circle("enemy", {-20, 0}, kEnemy, 0.5f);
    enemy->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
    GameObject* gem = Circle("gem", {10, 0}, kPickup, 0.3f, std::nullopt, true);
    CallbackLog* heroLog = Listen(hero, "hero");
    CallbackLog* gemLog = Listen(gem, "gem");
    Steps(GetParam().heroAsleep ? 40 : 1);
    auto* body = hero->GetComponent<Rigidbody2D>();
    ASSERT_EQ(body->IsAwake(), !GetParam().heroAsleep);

    gem->transform().SetPosition({0.2f, 0});
    Steps(2);
    EXPECT_EQ(heroLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(gemLog->Count("TriggerEnter"), 1);

    gem->transform().SetPosition({10, 0});
    Steps(2);
    EXPECT_EQ(heroLog->Count("TriggerExit"), 1);
    EXPECT_EQ(gemLog->Count("TriggerExit"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeleportedTrigger,
                         ::testing::Values(DropCase{"OntoAnAwakeBody", false}, DropCase{"OntoASleepingBody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AMoveThatAlsoScalesReshapesTheCollider) {
    GameObject* gem = Circle("gem", {0, 0}, kPickup, 0.5f, std::nullopt, true);
    auto* c = gem->GetComponent<Collider2D>();
    gem->transform().SetPosition({4, 0});
    gem->transform().SetLocalScale({3, 3});
    Steps(1);
    EXPECT_NEAR(c->bounds().Center().x, 4.0f, 1e-4f);
    EXPECT_NEAR(c->bounds().width, 3.0f, 1e-3f);
    // Moved again at the same scale: the shape stays as it was built.
    gem->transform().SetPosition({-4, 0});
    Steps(1);
    EXPECT_NEAR(c->bounds().Center().x, -4.0f, 1e-4f);
    EXPECT_NEAR(c->bounds().width, 3.0f, 1e-3f);
}

namespace {
struct TurnCase {
    const char* name;
    Vector2 parentScale;
    Vector2 turnedSize; // bounds of a 1 x 0.5 box after the child turns 90 degrees
};
class TurnedUnderAScaledParent : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};
} // namespace

TEST_P(TurnedUnderAScaledParent, TheBoxTakesTheShapeOfItsNewPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalScale(GetParam().parentScale);
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->SetLayer(kWall);
    auto* box = child->AddComponent<BoxCollider2D>(Vector2{1, 0.5f});
    Steps(1);
    child->transform().SetLocalRotation(90);
    Steps(1);
    // Box2D pads polygons by a skin of 0.01 on each side.
    EXPECT_NEAR(box->bounds().width, GetParam().turnedSize.x, 0.03f);
    EXPECT_NEAR(box->bounds().height, GetParam().turnedSize.y, 0.03f);
}

// A non-uniform parent scale skews what turns below it: the turned box is no
// longer the old one turned, though its scale reads the same.
INSTANTIATE_TEST_SUITE_P(Cases, TurnedUnderAScaledParent,
                         ::testing::Values(TurnCase{"Uniform", {2, 2}, {1, 2}}, TurnCase{"Stretched", {2, 1}, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });
