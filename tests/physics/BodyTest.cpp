// Bodies and transforms: motion written back, teleports read in, shapes
// built from the transform, colliders finding their rigidbody, bad shapes.
#include "datafiles/TestFiles.h"
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {
// Checks that a physics body and its object's transform stay in step, whichever of them moves. The
// tests place objects, run a number of fixed steps, and then compare transform, rigidbody and
// overlap queries, which must agree on where the shape is. Later tests change the parts behind a
// shape: its scale, its parent, its rigidbody, and finally its dimensions. A shape that can't be
// built must leave its collider without one while the rest of the world runs on.
struct MotionCase {
    const char* name;
    RigidbodyType2D type;
    Vector2 expected; // after 1 s at velocity (2, -1)
};
class BodyMotion : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};
} // namespace

// One step is 0.02 s, so 50 steps make one second: from (1, 1) at velocity (2, -1) a body reaches
// (3, 0). Nothing else pulls on it. A static body is given the same velocity and must stay where
// it is.
TEST_P(BodyMotion, VelocityMovesTheTransform) {
    GameObject* o = Circle("o", {1, 1}, kEnemy, 0.5f, GetParam().type);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({2, -1});
    Steps(50);
    Vector2 p = o->transform().position();
    EXPECT_NEAR(p.x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(p.y, GetParam().expected.y, 1e-3f);
    // The rigidbody and the transform must report the same place after the steps.
    EXPECT_NEAR(rb->position().x, p.x, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Types, BodyMotion,
                         ::testing::Values(MotionCase{"Dynamic", RigidbodyType2D::Dynamic, {3, 0}},
                                           MotionCase{"Kinematic", RigidbodyType2D::Kinematic, {3, 0}},
                                           MotionCase{"Static", RigidbodyType2D::Static, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    GameObject* o = Circle("o", {0, 0}, kEnemy, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    // Ten steps carry the body to x = 0.2; that point is queried later to show that nothing stayed
    // behind.
    Steps(10);
    o->transform().SetPosition({10, 10});
    Steps(1);
    // 10 plus one step of 0.02 s at speed 1. Exactly 10 would mean the step lost its motion, and
    // about 0.22 that the teleport was ignored.
    EXPECT_NEAR(o->transform().position().x, 10.02f, 1e-4f) << "teleported, then one step of motion";
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f) << "a teleport keeps the velocity";
    EXPECT_EQ(Physics2D::OverlapPoint({10.02f, 10}), o->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), nullptr);

    // Moved while inactive: it comes back where the transform says, not where it left.
    o->SetActive(false);
    // An inactive object must not be found by queries, although its transform still holds the
    // position.
    EXPECT_EQ(Physics2D::OverlapPoint({10.02f, 10}), nullptr);
    o->transform().SetPosition({-5, 0});
    o->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), o->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({10.02f, 10}), nullptr);
}

// The mover ends with its right edge at 2.0 while the enemy's left edge began at 1.5, so the enemy
// has to give way.
TEST_F(PhysicsTest, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
    GameObject* mover = Circle("mover", {0, 0}, kHero, 0.5f, RigidbodyType2D::Kinematic);
    GameObject* enemy = Circle("enemy", {2, 0}, kEnemy, 0.5f);
    auto* rb = mover->GetComponent<Rigidbody2D>();
    rb->MovePosition({1.5f, 0});
    Steps(1);
    EXPECT_NEAR(mover->transform().position().x, 1.5f, 1e-4f);
    // Getting there in one step takes a speed of 1.5 / 0.02 = 75. That speed must not remain in
    // the velocity, or the next step would carry the mover on.
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    Steps(1);
    EXPECT_NEAR(mover->transform().position().x, 1.5f, 1e-4f) << "no leftover motion";
    EXPECT_GT(enemy->transform().position().x, 2.0f) << "the sweep pushed the enemy out of the way";
}

TEST_F(PhysicsTest, ScaleAndParentsShapeTheColliders) {
    GameObject* box = GameObject::Create("box");
    box->transform().SetLocalScale({2, 3});
    box->AddComponent<BoxCollider2D>(Vector2{1, 1});
    Rect b = box->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.width, 2.0f, 0.03f); // Box2D pads polygons by a skin of 0.01
    EXPECT_NEAR(b.height, 3.0f, 0.03f);

    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetLocalScale({2, 3});
    // A circle can't be stretched into an ellipse, so the larger factor counts: 0.5 * 3 = 1.5
    // radius, 3 wide. The offset uses its own axis: 1 * 2 = 2.
    ball->AddComponent<CircleCollider2D>(0.5f)->SetOffset({1, 0});
    Rect c = ball->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(c.width, 3.0f, 1e-4f) << "a circle takes the larger scale";
    EXPECT_NEAR(c.Center().x, 2.0f, 1e-4f) << "the offset is scaled too";

    // A collider on a child rides on the parent's rigidbody.
    GameObject* parent = Circle("parent", {5, 0}, kEnemy, 0.5f);
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    // The child has no rigidbody of its own, so its collider attaches to the one on the parent.
    auto* childCollider = child->AddComponent<CircleCollider2D>(0.25f);
    auto* rb = parent->GetComponent<Rigidbody2D>();
    EXPECT_EQ(childCollider->attachedRigidbody(), rb);
    EXPECT_NEAR(childCollider->bounds().Center().x, 6.0f, 1e-4f);
    rb->SetVelocity({0, 2});
    // 25 steps are half a second, so speed 2 lifts both parent and child by 1.
    Steps(25);
    EXPECT_NEAR(child->transform().position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(childCollider->bounds().Center().y, 1.0f, 1e-3f);

    // Moving the child alone moves its shape on the body.
    child->transform().SetLocalPosition({-1, 0});
    Steps(1);
    // The parent is still at x = 5, since it only moves upward, and the child now sits 1 to its
    // left.
    EXPECT_NEAR(childCollider->bounds().Center().x, 4.0f, 1e-3f);

    // Growing the object grows the shape at the next step.
    parent->transform().SetLocalScale({2, 2});
    Steps(1);
    EXPECT_NEAR(parent->GetComponent<Collider2D>()->bounds().width, 2.0f, 1e-3f);
}

// The collider is made once and stays the same object throughout; only the body under it changes,
// from static to the rigidbody's and back.
TEST_F(PhysicsTest, ACollidersBodyFollowsItsRigidbodyComingAndGoing) {
    GameObject* o = GameObject::Create("o");
    o->SetLayer(kEnemy);
    auto* c = o->AddComponent<CircleCollider2D>(0.5f);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_TRUE(c->hasShape()) << "a lone collider gets a static body";

    auto* rb = o->AddComponent<Rigidbody2D>();
    EXPECT_EQ(c->attachedRigidbody(), rb);
    rb->SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), c);

    GameObject::Destroy(rb);
    // The checks after the destroy wait for one step before looking at the collider again.
    Steps(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_TRUE(c->hasShape());
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), c);
    // One body in all: the collider's new static one. A count of 2 would mean the destroyed
    // rigidbody left its body in the world.
    EXPECT_EQ(engine.Physics().BodiesInPlay(), 1u);
}

namespace {
// Each case builds one collider that can't have a shape and names a piece of text the error must
// contain, so the message has to state the right reason.
struct BadShapeCase {
    const char* name;
    std::function<Collider2D*(GameObject*)> make;
    const char* logged; // part of the error line
};
class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadShapeCase> {};
} // namespace

TEST_P(BadShapes, AreLoggedAndLeftOutWithoutStoppingTheGame) {
    // Created before the collider, so that an error logged while the component is being added is
    // caught too.
    LogCatcher logs;
    GameObject* o = GameObject::Create("broken");
    o->SetLayer(kEnemy);
    o->AddComponent<Rigidbody2D>();
    Collider2D* c = GetParam().make(o);
    GameObject* fine = Circle("fine", {0, 0}, kEnemy, 0.5f);
    // Several steps, because a retry on each of them would log the same error again.
    Steps(5);

    EXPECT_FALSE(c->hasShape());
    ASSERT_EQ(logs.errors.size(), 1u) << "logged once, not every step";
    EXPECT_NE(logs.errors[0].find("'broken'"), std::string::npos) << logs.errors[0];
    EXPECT_NE(logs.errors[0].find(GetParam().logged), std::string::npos) << logs.errors[0];
    // Both objects sit at the origin, so a shape left over from the broken one would appear in
    // this list beside the good one.
    std::vector<Collider2D*> hits;
    Physics2D::OverlapCircleAll({0, 0}, 0.1f, kAllLayers, hits);
    EXPECT_EQ(hits, std::vector<Collider2D*>{fine->GetComponent<Collider2D>()});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapes,
    ::testing::Values(BadShapeCase{"ZeroRadius", [](GameObject* o) { return o->AddComponent<CircleCollider2D>(0.0f); },
                                   "CircleCollider2D"},
                      BadShapeCase{"NegativeRadius",
                                   [](GameObject* o) { return o->AddComponent<CircleCollider2D>(-1.0f); }, "radius"},
                      BadShapeCase{"ScaledToNothing",
                                   [](GameObject* o) {
                                       // The scale is set before the collider is added, so the
                                       // radius is already 0.5 * 0 = 0 when the shape is first
                                       // built.
                                       o->transform().SetLocalScale({0, 0});
                                       return o->AddComponent<CircleCollider2D>(0.5f);
                                   },
                                   "radius"},
                      BadShapeCase{"FlatBox",
                                   [](GameObject* o) {
                                       return o->AddComponent<BoxCollider2D>(Vector2{0, 1});
                                   },
                                   "BoxCollider2D"},
                      BadShapeCase{"TwoPoints",
                                   [](GameObject* o) {
                                       return o->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}});
                                   },
                                   "needs at least 3"},
                      BadShapeCase{
                          "PointsOnALine",
                          [](GameObject* o) {
                              // Three points are enough by count, but they enclose no area, so
                              // they fail for a different reason than the two points above.
                              return o->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}});
                          },
                          "not on one line"},
                      BadShapeCase{"NineCorners",
                                   [](GameObject* o) {
                                       // Nine corners 40 degrees apart on a unit circle form a
                                       // proper convex ring, so only the count is wrong: Box2D
                                       // polygons take up to eight.
                                       std::vector<Vector2> ring;
                                       for (int i = 0; i < 9; ++i)
                                           ring.push_back(Vector2{1, 0}.Rotated(40.0f * float(i)));
                                       return o->AddComponent<PolygonCollider2D>(ring);
                                   },
                                   "at most 8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FixingABadShapePutsTheColliderBack) {
    LogCatcher logs;
    GameObject* o = GameObject::Create("o");
    auto* c = o->AddComponent<CircleCollider2D>(0.0f);
    ASSERT_FALSE(c->hasShape());
    // The shape must be back at once; no step runs between the new radius and the checks.
    c->SetRadius(0.5f);
    EXPECT_TRUE(c->hasShape());
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0}), c);
    // Added without points, so it has nothing to build from until SetPoints.
    auto* poly = GameObject::Create("p")->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}}); // concave point inside: hull is the triangle
    EXPECT_TRUE(poly->hasShape());
    // The hull covers the points where y is at most x: (0.9, 0.5) lies inside it and (0.1, 0.5)
    // outside, though both are within the bounding box.
    EXPECT_TRUE(poly->OverlapPoint({0.9f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({0.1f, 0.5f}));
}
