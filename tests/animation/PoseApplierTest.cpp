// The pose applier: a SkeletonAnimation's pose reaching the figure's sprite
// (offset, scale, tilt, flash, alpha, facing), its resting look coming back,
// and a sprite it must not move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/animation/PoseApplier.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"

using namespace horde;

namespace {
// Plays figure animations on a root object and, after each engine frame, compares a child sprite
// with the pose the skeleton reports. The expected look combines the child's resting look with the
// pose: offset and tilt are added, scale and alpha multiplied, flash taken as it is. Further tests
// switch the applier off, let it find its own sprite, and hand it a sprite on the figure's own
// object, which it refuses.
constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const Figure> PoseFigure() {
    auto f = std::make_shared<Figure>();
    f->name = "posed";
    f->animations = {
        {"idle", FigureMotion::Idle, 1.0f, true, 1},      {"run", FigureMotion::Run, 0.5f, true, 1},
        {"attack", FigureMotion::Attack, 0.5f, false, 1}, {"hurt", FigureMotion::Hurt, 0.4f, false, 1},
        {"die", FigureMotion::Die, 0.5f, false, 1},
    };
    return f;
}

// The body's resting look, which every pose is relative to.
constexpr Vector2 kRestPosition{0, 0.25f};
// The resting scale, rotation and alpha differ from the neutral 1, 0 and 1, so an applier that
// overwrites the look instead of combining with it fails the checks.
constexpr Vector2 kRestScale{1, 1.5f};
constexpr float kRestRotation = 10;
constexpr float kRestAlpha = 0.8f;

// The root carries the skeleton and the applier, the child body the sprite. The body gets its
// resting look before the applier is added, so the look is in place whenever the applier reads it.
class PoseApplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("figure");
        root->transform().SetPosition({3, 1});
        root->transform().SetLocalScale({2, 2}); // offsets are world units: the parent's scale must not grow them
        skel = root->AddComponent<SkeletonAnimation>(PoseFigure());
        body = GameObject::Create("body", &root->transform());
        body->transform().SetLocalPosition(kRestPosition);
        body->transform().SetLocalScale(kRestScale);
        body->transform().SetLocalRotation(kRestRotation);
        sprite = body->AddComponent<SpriteRenderer>();
        sprite->SetAlpha(kRestAlpha);
        applier = root->AddComponent<PoseApplier>(sprite);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }

    Engine engine;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    SkeletonAnimation* skel = nullptr;
    SpriteRenderer* sprite = nullptr;
    PoseApplier* applier = nullptr;
};

// What the sprite should look like for a pose, from its resting look.
struct Expected {
    // world is in world space, while scale and rotation are the body's local ones.
    Vector2 world, scale;
    float rotation, flash, alpha;
};
// The offset is added after TransformPoint, so the parent's scale touches the resting position but
// not the offset. With the root at (3, 1) and scale 2, the body rests at (3, 1.5), and an offset
// of 0.1 up expects 1.6, not 1.7.
Expected For(const FigurePose& p, const Transform& parent) {
    return {parent.TransformPoint(kRestPosition) + p.offset,
            {kRestScale.x * p.scale.x, kRestScale.y * p.scale.y},
            kRestRotation + p.tilt,
            p.flash,
            kRestAlpha * p.alpha};
}
} // namespace

TEST_F(PoseApplierTest, EveryPartOfThePoseReachesTheSpriteInTheSameFrame) {
    struct Step {
        const char* animation;
        float moveX; // units per frame the figure moves meanwhile (a run leans)
        int frames;
    };
    // 40 frames of run go past its 30-frame loop, attack plays to its end, and die runs 10 frames
    // beyond its own, so its held last pose is checked too.
    const Step steps[] = {{"idle", 0, 40}, {"run", 0.08f, 40}, {"attack", 0, 30}, {"hurt", 0, 20}, {"die", 0, 40}};
    bool moved = false, scaled = false, tilted = false, flashed = false, faded = false;
    for (const Step& step : steps) {
        skel->SetAnimation(0, step.animation,
                           std::string(step.animation) == "idle" || std::string(step.animation) == "run");
        for (int i = 0; i < step.frames; ++i) {
            root->transform().Translate({step.moveX, 0});
            Frames(1);
            // Both sides are read after the same frame, so an applier working from the previous
            // frame's pose would fail wherever the pose is changing.
            const FigurePose& p = skel->pose();
            Expected e = For(p, root->transform());
            SCOPED_TRACE(std::string(step.animation) + " frame " + std::to_string(i));
            Vector2 world = body->transform().position();
            // ASSERT stops the test at the first wrong frame rather than repeating the failure
            // over the 170 frames.
            ASSERT_NEAR(world.x, e.world.x, 1e-4f);
            ASSERT_NEAR(world.y, e.world.y, 1e-4f);
            ASSERT_NEAR(body->transform().localScale().x, e.scale.x, 1e-5f);
            ASSERT_NEAR(body->transform().localScale().y, e.scale.y, 1e-5f);
            ASSERT_NEAR(body->transform().localRotation(), e.rotation, 1e-4f);
            ASSERT_NEAR(sprite->GetFloat("_FlashAmount"), e.flash, 1e-5f);
            ASSERT_NEAR(sprite->alpha(), e.alpha, 1e-5f);
            moved = moved || std::fabs(p.offset.x) + std::fabs(p.offset.y) > 0.01f;
            scaled = scaled || std::fabs(p.scale.x - 1) + std::fabs(p.scale.y - 1) > 0.01f;
            tilted = tilted || std::fabs(p.tilt) > 1;
            flashed = flashed || p.flash > 0.5f;
            faded = faded || p.alpha < 0.5f;
        }
    }
    // The steps above must have exercised every part of the pose, or the checks proved little.
    EXPECT_TRUE(moved);
    EXPECT_TRUE(scaled);
    EXPECT_TRUE(tilted);
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(faded);
    EXPECT_EQ(root->transform().localScale(), (Vector2{2, 2})) << "the figure's own object is left alone";
}

TEST_F(PoseApplierTest, DisablingPutsTheRestingLookBackAndFacingFlipsWhenAsked) {
    skel->SetAnimation(0, "hurt", false);
    Frames(2);
    ASSERT_GT(sprite->GetFloat("_FlashAmount"), 0.5f);
    // No frame runs between disabling and the checks, so the resting look has to be back when
    // SetEnabled returns.
    applier->SetEnabled(false);
    EXPECT_EQ(sprite->GetFloat("_FlashAmount"), 0.0f);
    EXPECT_FLOAT_EQ(sprite->alpha(), kRestAlpha);
    EXPECT_EQ(body->transform().localPosition(), kRestPosition);
    EXPECT_EQ(body->transform().localScale(), kRestScale);
    EXPECT_FLOAT_EQ(body->transform().localRotation(), kRestRotation);

    applier->SetEnabled(true);
    skel->SetAnimation(0, "run", true);
    for (int i = 0; i < 10; ++i) {
        root->transform().Translate({-0.1f, 0});
        Frames(1);
    }
    EXPECT_FALSE(sprite->flipX()) << "no flip unless asked";
    applier->SetFlipWithFacing(true);
    // The root stands still in this frame: the flip comes from the facing kept from the moves
    // before it.
    Frames(1);
    EXPECT_TRUE(sprite->flipX()) << "moving left faces left";
    for (int i = 0; i < 10; ++i) {
        root->transform().Translate({0.1f, 0});
        Frames(1);
    }
    EXPECT_FALSE(sprite->flipX());
}

TEST_F(PoseApplierTest, FindsTheBodyUnderTheChildrenAndRefusesTheFiguresOwnSprite) {
    // Unset, the first sprite under the children is posed.
    auto* other = GameObject::Create("other");
    auto* otherSkel = other->AddComponent<SkeletonAnimation>(PoseFigure());
    auto* child = GameObject::Create("child", &other->transform());
    auto* childSprite = child->AddComponent<SpriteRenderer>();
    other->AddComponent<PoseApplier>();
    otherSkel->SetAnimation(0, "hurt", false);
    Frames(2);
    EXPECT_GT(childSprite->GetFloat("_FlashAmount"), 0.5f);

    // A sprite on the figure's own object would fight whatever moves the figure.
    test::LogCatcher log;
    auto* flat = GameObject::Create("flat");
    flat->transform().SetPosition({5, 5});
    auto* flatSkel = flat->AddComponent<SkeletonAnimation>(PoseFigure());
    auto* own = flat->AddComponent<SpriteRenderer>();
    auto* wrong = flat->AddComponent<PoseApplier>(own);
    flatSkel->SetAnimation(0, "die", false);
    // 40 frames take the 30-frame die past its end, where the pose is tilted and faded out, so an
    // unmoved, upright and opaque sprite shows that none of it was applied. One error after all of
    // them shows the refusal is logged once, not each frame.
    Frames(40);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("must be on a child"), std::string::npos);
    EXPECT_EQ(wrong->sprite(), nullptr);
    EXPECT_EQ(flat->transform().position(), (Vector2{5, 5}));
    EXPECT_FLOAT_EQ(flat->transform().rotation(), 0);
    EXPECT_FLOAT_EQ(own->alpha(), 1);
}
