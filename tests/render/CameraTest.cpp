// Cameras: world, screen and viewport conversions at phone and desktop aspects,
// and the follow camera's dead zone and shake.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"

namespace horde {
namespace {

// Checks the camera's conversions and the follow camera's motion by arithmetic on positions, with
// nothing drawn. The conversion test runs once for each screen shape and compares known points
// first, then random points sent through one conversion and back. The follow tests share a rig
// that holds a camera and a target: a test moves the target, calls Step with a time in seconds,
// and reads the camera object's position. Step is called by hand, so the elapsed time is exact and
// no real clock is involved.
struct Aspect {
    const char* name;
    int width, height;
};

class CameraConversions : public ::testing::TestWithParam<Aspect> {};

TEST_P(CameraConversions, EdgesCentreAndRoundTrips) {
    const Aspect a = GetParam();
    Engine engine;
    auto* go = GameObject::Create("Camera");
    // Off the origin on purpose: a conversion that forgot the camera's position would still pass
    // at (0, 0).
    go->transform().SetPosition({3.5f, -2.0f});
    auto* cam = go->AddComponent<Camera>();
    cam->SetPixelSize(a.width, a.height);
    // The size is half the visible height, so 12 units are visible from top to bottom. At
    // 1920x1080 halfW is 6 * 1920 / 1080, about 10.67; at 1080x1920 it is 3.375.
    cam->SetOrthographicSize(6);
    const float W = float(a.width), H = float(a.height);
    const float halfW = 6.0f * W / H;

    // The camera's position is the centre of the screen; y up in the world is y down on screen.
    Vector2 c = cam->WorldToScreenPoint({3.5f, -2.0f});
    EXPECT_NEAR(c.x, W / 2, 1e-3);
    EXPECT_NEAR(c.y, H / 2, 1e-3);
    Vector2 topRight = cam->WorldToScreenPoint({3.5f + halfW, -2.0f + 6});
    EXPECT_NEAR(topRight.x, W, 1e-2);
    EXPECT_NEAR(topRight.y, 0, 1e-2);
    Vector2 bottomLeftWorld = cam->ScreenToWorldPoint({0, H});
    EXPECT_NEAR(bottomLeftWorld.x, 3.5f - halfW, 1e-4);
    EXPECT_NEAR(bottomLeftWorld.y, -8.0f, 1e-4);

    // Viewport: (0,0) bottom-left, (1,1) top-right of the visible world.
    Vector2 v00 = cam->ViewportToWorldPoint({0, 0});
    EXPECT_NEAR(v00.x, 3.5f - halfW, 1e-4);
    EXPECT_NEAR(v00.y, -8.0f, 1e-4);
    Vector2 v11 = cam->WorldToViewportPoint({3.5f + halfW, 4.0f});
    EXPECT_NEAR(v11.x, 1, 1e-5);
    EXPECT_NEAR(v11.y, 1, 1e-5);
    // Viewport y counts up and screen y counts down, so 0.75 of the way up is a quarter of the
    // height from the top.
    Vector2 s = cam->ViewportToScreenPoint({0.25f, 0.75f});
    EXPECT_NEAR(s.x, W * 0.25f, 1e-3);
    EXPECT_NEAR(s.y, H * 0.25f, 1e-3);

    Rect visible = cam->VisibleWorldRect();
    EXPECT_NEAR(visible.height, 12, 1e-4);
    EXPECT_NEAR(visible.width / visible.height, W / H, 1e-4);

    // The fixed seed gives the same points on each run, so a failure can be repeated.
    Random rng(7);
    for (int i = 0; i < 50; ++i) {
        Vector2 w{rng.Range(-40.0f, 40.0f), rng.Range(-40.0f, 40.0f)};
        Vector2 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-3);
        EXPECT_NEAR(back.y, w.y, 1e-3);
        Vector2 vp = cam->ScreenToViewportPoint(cam->WorldToScreenPoint(w));
        Vector2 direct = cam->WorldToViewportPoint(w);
        EXPECT_NEAR(vp.x, direct.x, 1e-4);
        EXPECT_NEAR(vp.y, direct.y, 1e-4);
        Vector2 sp{rng.Range(0.0f, W), rng.Range(0.0f, H)};
        Vector2 sBack = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(sp));
        // Looser than the world checks because this is in pixels: at 1080x2400 a world unit is 200
        // pixels, and a rounding error in world units grows by that factor.
        EXPECT_NEAR(sBack.x, sp.x, 2e-2);
        EXPECT_NEAR(sBack.y, sp.y, 2e-2);
    }
}

// The last argument turns each aspect's name into part of the test's name, where punctuation is
// not allowed, hence 16x9 and not 16:9.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraConversions,
                         ::testing::Values(Aspect{"16x9", 1920, 1080}, Aspect{"9x16", 1080, 1920},
                                           Aspect{"9x20", 1080, 2400}, Aspect{"4x3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = GameObject::Create("A")->AddComponent<Camera>();
    auto* tagged = GameObject::Create("B");
    tagged->SetTag("MainCamera");
    auto* second = tagged->AddComponent<Camera>();
    // The tagged camera wins although it was created second. Once it is disabled, the untagged one
    // takes over.
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
}

// Members are initialised in the order they are declared, so the engine must stay first, ahead of
// the objects created in it. The zero smoothing time lets one Step make the whole move, which the
// exact checks rely on.
struct FollowRig {
    Engine engine;
    GameObject* camObject = GameObject::Create("Camera");
    Camera* camera = camObject->AddComponent<Camera>();
    FollowCamera* follow = camObject->AddComponent<FollowCamera>();
    GameObject* target = GameObject::Create("Hero");
    FollowRig() {
        follow->SetTarget(target);
        follow->SetDeadZone(Rect{-1, -0.5f, 2, 1});
        follow->SetSmoothTime(0);
    }
};

TEST(FollowCamera, DeadZoneHoldsTheCameraUntilTheTargetLeavesIt) {
    FollowRig rig;
    // Inside the zone: nothing moves, however the target wanders.
    for (Vector2 p : {Vector2{0.9f, 0.4f}, Vector2{-0.9f, -0.4f}, Vector2{0.5f, 0}, Vector2{-1, 0.5f}}) {
        rig.target->transform().SetPosition(p);
        rig.follow->Step(1.0f / 60);
        EXPECT_EQ(rig.camObject->transform().position(), Vector2(0, 0)) << p.x << ", " << p.y;
    }
    // Leaving it drags the camera just enough to keep the target on the zone's edge.
    rig.target->transform().SetPosition({3, -2});
    rig.follow->Step(1.0f / 60);
    Vector2 cam = rig.camObject->transform().position();
    // The zone reaches 1 to the right and 0.5 down from the camera: 3 - 1 = 2 and -2 + 0.5 = -1.5.
    // It now spans x 1 to 3 and y -2 to -1.
    EXPECT_NEAR(cam.x, 2.0f, 1e-5);
    EXPECT_NEAR(cam.y, -1.5f, 1e-5);
    // Coming back inside the shifted zone leaves it there.
    rig.target->transform().SetPosition({2.5f, -1.5f});
    rig.follow->Step(1.0f / 60);
    EXPECT_EQ(rig.camObject->transform().position(), cam);
}

TEST(FollowCamera, SmoothingClosesTheGapGradually) {
    FollowRig rig;
    rig.follow->SetSmoothTime(0.2f);
    // With an empty zone the camera heads for the target itself, so it should end at 10 and not at
    // the edge of a zone.
    rig.follow->SetDeadZone(Rect{0, 0, 0, 0});
    rig.target->transform().SetPosition({10, 0});
    rig.follow->Step(0.1f);
    float x1 = rig.camObject->transform().position().x;
    EXPECT_GT(x1, 0.5f);
    EXPECT_LT(x1, 9.5f);
    for (int i = 0; i < 60; ++i)
        rig.follow->Step(0.1f);
    EXPECT_NEAR(rig.camObject->transform().position().x, 10, 1e-3);
    rig.follow->SetOrthographicSize(11);
    EXPECT_FLOAT_EQ(rig.camera->orthographicSize(), 11);
}

TEST(FollowCamera, ShakeStaysWithinItsAmplitudeAndEnds) {
    FollowRig rig;
    rig.follow->Shake(0.5f, 20, 0.4f);
    float largest = 0;
    // Twenty steps of 0.01 make 0.2 s, half of the 0.4 s shake. The 40 steps further down bring
    // the total to 0.6 s, well past its end.
    for (int i = 0; i < 20; ++i) {
        rig.follow->Step(0.01f);
        Vector2 off = rig.follow->shakeOffset();
        EXPECT_LE(std::fabs(off.x), 0.5f + 1e-4);
        EXPECT_LE(std::fabs(off.y), 0.5f + 1e-4);
        largest = std::max(largest, off.Magnitude());
        EXPECT_EQ(rig.camObject->transform().position(), off); // focus stays at the origin
    }
    // Without this a shake that never moved the camera would pass the limits above.
    EXPECT_GT(largest, 0.05f);
    for (int i = 0; i < 40; ++i)
        rig.follow->Step(0.01f);
    EXPECT_FALSE(rig.follow->isShaking());
    EXPECT_EQ(rig.follow->shakeOffset(), Vector2(0, 0));
    EXPECT_EQ(rig.camObject->transform().position(), Vector2(0, 0));
}

} // namespace
} // namespace horde
