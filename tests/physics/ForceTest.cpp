// AddForce pushes for the one step that follows and is then gone without a
// trace, whatever happened to the body in between.
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

namespace {
struct ForceCase {
    const char* name;
    std::function<void(PhysicsWorld&, Rigidbody2D&)> between; // after AddForce, before the step
    float expectedSpeed;                                      // after the step, units per second
};
class ForceForOneStep : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};
} // namespace

TEST_P(ForceForOneStep, ActsOnceAndLeavesNothingBehind) {
    GameObject* o = Circle("o", {0, 0}, kEnemy, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetMass(2);
    // Sums that are not exact in floats, so that a leftover would show.
    for (float f : {0.1f, 0.7f, 1.3f, 5.9f})
        rb->AddForce({f, -f / 3});
    GetParam().between(engine.Physics(), *rb);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-5f);
    Vector2 after = rb->velocity();
    Steps(5);
    EXPECT_EQ(rb->velocity().x, after.x) << "no force is left on the body";
    EXPECT_EQ(rb->velocity().y, after.y);

    // And the next force acts as the first did.
    rb->AddForce({8, 0});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, after.x + 8.0f / 2 * Time::fixedDeltaTime(), 1e-5f);
    after = rb->velocity();
    Steps(1);
    EXPECT_EQ(rb->velocity().x, after.x);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceForOneStep,
    ::testing::Values(ForceCase{"Plain", [](PhysicsWorld&, Rigidbody2D&) {}, 8.0f / 2 * 0.02f},
                      // The fresh world's bodies still owe the forces of this step.
                      ForceCase{"AcrossARebuild", [](PhysicsWorld& w, Rigidbody2D&) { w.Rebuild(); }, 8.0f / 2 * 0.02f},
                      // Box2D drops a body's force when its type changes.
                      ForceCase{"TypeChangedAndBack",
                                [](PhysicsWorld&, Rigidbody2D& rb) {
                                    rb.SetBodyType(RigidbodyType2D::Kinematic);
                                    rb.SetBodyType(RigidbodyType2D::Dynamic);
                                },
                                0.0f}),
    [](const auto& info) { return std::string(info.param.name); });
