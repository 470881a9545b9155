// Tweens: exact end values, eases, clocks, delays, loops, killing, and
// targets that go away while their tweens run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

using namespace horde;

namespace {
// Step length handed to engine.Frame, so times in the tests turn into whole frames: half a second
// is 30 of them.
constexpr double kFrame = 1.0 / 60.0;

// Something for value and fade tweens to write into.
struct Probe : Component {
    float f = 0;
    Vector2 v;
    Color c;
    float a = 1;
    // This getter and setter pair is what lets Tweens::Fade take a Probe directly. SetAlpha stores
    // the value as given, without clamping, so a test can see exactly what the fade wrote.
    float alpha() const { return a; }
    void SetAlpha(float x) { a = x; }
};
// Breaks the build here if Probe stops meeting the concept, so the fade tests below do not fail in
// a less obvious place.
static_assert(AlphaTarget<Probe>);

// Gives each test its own engine with a runner already installed, plus helpers that advance time
// in fixed frames. Nothing moves until Frames or Run is called, so a test can still configure a
// tween after creating it.
class Tweening : public ::testing::Test {
protected:
    void SetUp() override { TweenRunner::Install(engine); }
    // The scale is set through a static call and not on this fixture's engine, so it is put back
    // here even when a test stops early with the clock at zero.
    void TearDown() override { Time::SetTimeScale(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    // Rounds to the nearest frame because the division may land a hair below a whole number, and a
    // plain cast would then lose a frame. 0.25 s gives 15 frames, and 0.01 s gives 0.6, which
    // becomes 1.
    void Run(double seconds) { Frames(int(std::lround(seconds / kFrame))); }
    // The object comes with a Probe, which is why the tests dereference GetComponent<Probe>()
    // without checking it.
    GameObject* Make(const char* name = "o") {
        auto* o = GameObject::Create(name);
        o->AddComponent<Probe>();
        return o;
    }
    Engine engine;
};

// Flattening to a vector lets one parameterized test compare positions, colours and single floats
// with the same exact, element by element equality.
std::vector<float> Floats(Vector2 v) { return {v.x, v.y}; }
std::vector<float> Floats(Color c) { return {c.r, c.g, c.b, c.a}; }

// [SECTION] Every kind lands exactly on its end value

struct KindCase {
    // Doubles as the suffix of the generated test name, so it has to be unique in the list and
    // made of characters GoogleTest accepts.
    const char* name;
    // Creates the tween but leaves ease and callbacks to the test, which chains them onto the
    // returned handle.
    std::function<Tween(GameObject&, Probe&)> start;
    std::function<std::vector<float>(GameObject&, Probe&)> read;
    // Compared for exact equality, with no tolerance, so it must list its floats in the order that
    // read returns them.
    std::vector<float> end;
};

// GoogleTest finds this overload by argument lookup and prints the name. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

class TweenKinds : public Tweening, public ::testing::WithParamInterface<KindCase> {};

// Checks a tween at three moments: before its first frame, halfway, and after its end. The same
// body runs for every KindCase, so a new kind of tween needs just an entry in the list below.
TEST_P(TweenKinds, PassesThroughMiddleAndEndsExactly) {
    const KindCase& k = GetParam();
    // The parent sits at x = 10 so that world and local positions differ. A Move to world x = 1.5
    // means local x = -8.5, so a tween that mixed up the two spaces would miss its end value.
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0});
    GameObject* o = Make();
    o->transform().SetParent(&parent->transform());
    o->transform().SetPosition({0.3f, 0.1f});
    Probe& p = *o->GetComponent<Probe>();
    // The fades take their start from the probe and not from an argument: p.a runs from 0.9 to
    // 0.3, and p.f from 0.1 to 0.7.
    p.f = 0.1f;
    p.v = {0.1f, -0.2f};
    p.c = {0.1f, 0.2f, 0.3f, 0.4f};
    p.a = 0.9f;

    // 0.3337 s is no whole number of frames, so the last frame overshoots the end.
    int completes = 0;
    // OutBack goes past the end and comes back, so landing exactly is not a by-product of a curve
    // that creeps up to its target.
    Tween t = k.start(*o, p).SetEase(Ease::OutBack).OnComplete([&] { ++completes; });
    std::vector<float> before = k.read(*o, p);
    // 10 frames are 0.1667 s, about half the duration. OutBack is near 1.0877 there, so the Float
    // case reads about 0.1 + 0.6 * 1.0877 = 0.753: already past 0.7, yet different from both the
    // start and the end.
    Frames(10);
    std::vector<float> middle = k.read(*o, p);
    EXPECT_NE(middle, before);
    EXPECT_NE(middle, k.end);
    EXPECT_TRUE(t.IsActive());
    // 20 frames come to 0.3333 s, just short of 0.3337 s, so it is the 21st that finishes the
    // tween.
    Frames(11);
    EXPECT_EQ(k.read(*o, p), k.end);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // Further frames must neither write the value again nor repeat the completion callback.
    Frames(5);
    EXPECT_EQ(k.read(*o, p), k.end);
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKinds,
    ::testing::Values(KindCase{"MoveInWorld",
                               [](GameObject& o, Probe&) {
                                   return Tweens::Move(o.transform(), {1.5f, -2.25f}, 0.3337f);
                               },
                               [](GameObject& o, Probe&) { return Floats(o.transform().position()); },
                               {1.5f, -2.25f}},
                      KindCase{"LocalMove",
                               [](GameObject& o, Probe&) {
                                   // The target is relative to the parent, so the object ends at
                                   // world x = 10.7 while localPosition reads 0.7.
                                   return Tweens::LocalMove(o.transform(), {0.7f, 0.3f}, 0.3337f);
                               },
                               [](GameObject& o, Probe&) { return Floats(o.transform().localPosition()); },
                               {0.7f, 0.3f}},
                      KindCase{"Scale",
                               [](GameObject& o, Probe&) {
                                   return Tweens::Scale(o.transform(), {0.7f, 1.3f}, 0.3337f);
                               },
                               [](GameObject& o, Probe&) { return Floats(o.transform().localScale()); },
                               {0.7f, 1.3f}},
                      KindCase{"UniformScale",
                               [](GameObject& o, Probe&) { return Tweens::Scale(o.transform(), 0.3f, 0.3337f); },
                               [](GameObject& o, Probe&) { return Floats(o.transform().localScale()); },
                               {0.3f, 0.3f}},
                      KindCase{"Rotate",
                               [](GameObject& o, Probe&) { return Tweens::Rotate(o.transform(), 370.3f, 0.3337f); },
                               [](GameObject& o, Probe&) { return std::vector<float>{o.transform().rotation()}; },
                               {370.3f}},
                      KindCase{"Jump",
                               [](GameObject& o, Probe&) {
                                   // The arguments after the end point are hop height, number of
                                   // hops and duration. The last hop has to come down exactly on
                                   // the end point.
                                   return Tweens::Jump(o.transform(), {2.5f, 0.5f}, 1.0f, 3, 0.3337f);
                               },
                               [](GameObject& o, Probe&) { return Floats(o.transform().position()); },
                               {2.5f, 0.5f}},
                      KindCase{"Float",
                               [](GameObject&, Probe& p) {
                                   // The trailing &p ties the tween to the probe, so killing by
                                   // target or destroying the object also ends a tween that
                                   // otherwise just calls a lambda.
                                   return Tweens::Value(
                                       0.1f, 0.7f, 0.3337f, [&p](float v) { p.f = v; }, &p);
                               },
                               [](GameObject&, Probe& p) { return std::vector<float>{p.f}; },
                               {0.7f}},
                      KindCase{"Vector2",
                               [](GameObject&, Probe& p) {
                                   return Tweens::Value(
                                       Vector2{0.1f, 0.2f}, Vector2{-0.3f, 0.9f}, 0.3337f, [&p](Vector2 v) { p.v = v; },
                                       &p);
                               },
                               [](GameObject&, Probe& p) { return Floats(p.v); },
                               {-0.3f, 0.9f}},
                      KindCase{"Color",
                               [](GameObject&, Probe& p) {
                                   // Alpha is blended like the other channels; here it falls while
                                   // red, green and blue rise.
                                   return Tweens::Value(
                                       Color{0.1f, 0.2f, 0.3f, 0.4f}, Color{0.9f, 0.7f, 0.6f, 0.3f}, 0.3337f,
                                       [&p](Color c) { p.c = c; }, &p);
                               },
                               [](GameObject&, Probe& p) { return Floats(p.c); },
                               {0.9f, 0.7f, 0.6f, 0.3f}},
                      KindCase{"FadeThroughAlphaTarget",
                               [](GameObject&, Probe& p) { return Tweens::Fade(p, 0.3f, 0.3337f); },
                               [](GameObject&, Probe& p) { return std::vector<float>{p.a}; },
                               {0.3f}},
                      KindCase{"FadeThroughGetterAndSetter",
                               [](GameObject&, Probe& p) {
                                   // No start value is passed: the getter supplies it, and the
                                   // setter receives the blended result. The target has to be
                                   // named separately, since lambdas do not reveal which object
                                   // they touch.
                                   return Tweens::Fade([&p] { return p.f; }, [&p](float a) { p.f = a; }, 0.7f, 0.3337f,
                                                       &p);
                               },
                               [](GameObject&, Probe& p) { return std::vector<float>{p.f}; },
                               {0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, JumpRisesAboveTheLineBetweenLandings) {
    GameObject* o = Make();
    float highest = 0;
    // Two hops in one second take 0.5 s each, so the peaks fall at 0.25 s and 0.75 s and the
    // landings at 0.5 s and 1 s. Linear easing keeps those times evenly spaced.
    Tweens::Jump(o->transform(), {3, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, o->transform().position().y);
    });
    Run(0.25); // top of the first hop
    EXPECT_NEAR(o->transform().position().y, 2.0f, 0.05f);
    Run(0.25); // first landing, halfway along
    EXPECT_NEAR(o->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(o->transform().position().x, 1.5f, 0.05f);
    Run(0.5);
    // Covers both hops, so neither may rise above the requested height by more than the tolerance.
    EXPECT_NEAR(highest, 2.0f, 0.05f);
    EXPECT_EQ(o->transform().position(), (Vector2{3, 0}));
}

TEST_F(Tweening, FadeKeepsAlphaWithinRangeWhenTheEaseOvershoots) {
    Probe& p = *Make()->GetComponent<Probe>();
    p.a = 0.2f;
    float highest = 0;
    // Halfway through, OutBack would give 0.2 + 0.8 * 1.0877 = 1.07. The probe does not clamp, so
    // the fade itself has to limit the value before calling the setter.
    Tweens::Fade(p, 1.0f, 1.0f).SetEase(Ease::OutBack).OnUpdate([&] { highest = std::max(highest, p.a); });
    Run(1.0);
    // Exact equality shows two things at once: the limit was reached and was not exceeded.
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(p.a, 1.0f);
}

// [SECTION] Eases

TEST(Eases, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, which relies on InOutBounce being the last enumerator. An ease
    // added after it would go untested until this bound is moved.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Times outside 0 to 1 are held at the nearer end, even for curves that overshoot inside
        // the range.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // Left unset on purpose of the round trip through the name, so the ASSERT below must end
        // the test before a failed lookup lets it be read.
        Ease back;
        ASSERT_TRUE(Easing::FromName(Easing::Name(e), back));
        EXPECT_EQ(back, e);
    }
}

TEST(Eases, KnownValuesOfThePennerCurves) {
    struct Point {
        Ease ease;
        float t;
        float value;
    };
    // The values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. In and
    // Out forms mirror each other, so their values at 0.5 add up to 1, as with -0.0876975 and
    // 1.0876975 for Back. The last entry is where the first bounce arc touches 1.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.value, 1e-5f) << Easing::Name(p.ease) << " at " << p.t;
    // Back dips below zero early on and overshoots late; the others stay in range.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

// [SECTION] Clocks and delays

TEST_F(Tweening, ScaledTweensHoldAtTimeScaleZeroWhileUnscaledOnesRunOn) {
    Probe& p = *Make()->GetComponent<Probe>();
    int scaledDone = 0, unscaledDone = 0;
    float scaled = 0, unscaled = 0;
    // Keeps the handle because the test later asks about its state while the clock stands still.
    Tween s = Tweens::Value(
                  0.f, 1.f, 1.0f, [&](float v) { scaled = v; }, &p)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++scaledDone; });
    // SetUpdate(true) puts this tween on the unscaled clock; otherwise it matches the one above.
    Tweens::Value(
        0.f, 1.f, 1.0f, [&](float v) { unscaled = v; }, &p)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([&] { ++unscaledDone; });
    Run(0.5);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    Time::SetTimeScale(0);
    // Three seconds are far more than the half second the unscaled tween still needs, so it
    // finishes while the scaled one holds at 0.5.
    Run(3.0);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_EQ(scaledDone, 0);
    // A tween held by a stopped clock still counts as playing, unlike one that was paused or is
    // waiting out its delay.
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDone, 1);
    Time::SetTimeScale(1);
    // The scaled clock now stands at 0.5 + 0.4 = 0.9 s, so the frozen time was not added in. The
    // next 0.2 s carry it past its end.
    Run(0.4);
    EXPECT_EQ(scaledDone, 0);
    Run(0.2);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(unscaledDone, 1);
}

TEST_F(Tweening, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    GameObject* o = Make();
    Tween t = Tweens::Move(o->transform(), {10, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25);
    // During the delay a tween is active but not yet playing.
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Moved by something else during the delay: the tween starts from here.
    o->transform().SetPosition({4, 0});
    // 0.45 s have passed, still inside the delay, so the tween must not have written to the
    // position set above.
    Run(0.2);
    EXPECT_EQ(o->transform().position(), (Vector2{4, 0}));
    Run(0.55); // 0.5 s delay + half the move
    EXPECT_TRUE(t.IsPlaying());
    // Half of the way from 4 to 10 is 7. A start value read at creation would have given 5
    // instead.
    EXPECT_NEAR(o->transform().position().x, 7.0f, 0.02f);
    Run(0.5);
    EXPECT_EQ(o->transform().position(), (Vector2{10, 0}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, PausedTweensKeepTheirPlace) {
    Probe& p = *Make()->GetComponent<Probe>();
    Tween t = Tweens::Value(
                  0.f, 1.f, 1.0f, [&](float v) { p.f = v; }, &p)
                  .SetEase(Ease::Linear);
    Run(0.3);
    t.Pause();
    // Longer than the whole tween, so time counted during the pause would make it finish as soon
    // as it resumes.
    Run(2.0);
    EXPECT_NEAR(p.f, 0.3f, 1e-4f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // 18 frames before the pause and 42 after it make the 60 frames of the full second.
    Run(0.7);
    EXPECT_EQ(p.f, 1.0f);
}

// [SECTION] Loops

TEST_F(Tweening, LoopTypes) {
    struct LoopCase {
        const char* name;
        int loops;
        LoopType type;
        // Value 1.25 s in, on a tween from 1 to 2 that takes one second per loop.
        float atQuarterOfSecondLoop;
        float end;
    };
    // In the second loop Restart is back at 1.25, Yoyo runs down from 2 to 1.75, and Incremental
    // continues from 2 to 2.25. Yoyo ends where it began after an even number of loops and at the
    // far value after an odd one; three Incremental loops end at 1 + 3 = 4.
    const LoopCase cases[] = {
        {"restart", 3, LoopType::Restart, 1.25f, 2.0f},
        {"yoyo returns", 2, LoopType::Yoyo, 1.75f, 1.0f},
        {"yoyo odd ends away", 3, LoopType::Yoyo, 1.75f, 2.0f},
        {"incremental", 3, LoopType::Incremental, 2.25f, 4.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& p = *Make()->GetComponent<Probe>();
        int completes = 0;
        Tween t = Tweens::Value(
                      1.f, 2.f, 1.0f, [&p](float v) { p.f = v; }, &p)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completes; });
        Run(1.25);
        EXPECT_NEAR(p.f, c.atQuarterOfSecondLoop, 1e-3f);
        EXPECT_EQ(t.CompletedLoops(), 1);
        // The extra 0.01 s rounds up to one more frame. For three loops 1.76 s becomes 106 frames,
        // 181 in total against the 180 needed, so rounding in the summed time cannot leave the
        // tween short.
        Run(double(c.loops) - 1.25 + 0.01);
        EXPECT_EQ(p.f, c.end);
        EXPECT_EQ(completes, 1);
        // The handle still reports its loop count after the tween has completed.
        EXPECT_EQ(t.CompletedLoops(), c.loops);
    }
}

TEST_F(Tweening, EndlessLoopsNeverCompleteAndKillWithCompleteOnlyStopsThem) {
    Probe& p = *Make()->GetComponent<Probe>();
    int completes = 0;
    Tween t = Tweens::Value(
                  0.f, 1.f, 0.5f, [&p](float v) { p.f = v; }, &p)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completes; });
    // 10.1 s hold 20.2 loops of 0.5 s, which keeps the count of 20 well away from a loop boundary.
    Run(10.1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 20);
    float where = p.f;
    // With endless loops there is no final value to jump to, so asking for completion leaves the
    // value where it was and fires no callback.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    Run(0.5);
    EXPECT_EQ(p.f, where);
    EXPECT_EQ(completes, 0);
}

// [SECTION] Killing

TEST_F(Tweening, KillByTargetTakesTheObjectAndItsComponentsOnly) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Probe& pa = *a->GetComponent<Probe>();
    Tween moveA = Tweens::Move(a->transform(), {5, 0}, 1.0f);
    Tween valueA = Tweens::Value(
        0.f, 1.f, 1.0f, [&pa](float v) { pa.f = v; }, &pa);
    Tween moveB = Tweens::Move(b->transform(), {5, 0}, 1.0f);
    Run(0.5);
    Vector2 stoppedAt = a->transform().position();
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The count covers the tween on the transform and the one on the probe, since both targets
    // belong to this object.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(valueA.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    // Long enough for b to arrive, which shows that its tween was left alone while a stays where
    // it stopped.
    Run(1.0);
    EXPECT_EQ(a->transform().position(), stoppedAt);
    EXPECT_EQ(b->transform().position(), (Vector2{5, 0}));
    // A component as target takes only that component's tweens.
    Tween again = Tweens::Value(
        0.f, 1.f, 1.0f, [&pa](float v) { pa.f = v; }, &pa);
    Tween moveAgain = Tweens::Move(a->transform(), {0, 0}, 1.0f);
    // The move targets the transform of the same object, so it must survive a kill aimed at the
    // probe.
    EXPECT_EQ(Tweens::Kill(&pa), 1);
    EXPECT_TRUE(moveAgain.IsActive());
    EXPECT_FALSE(again.IsActive());
}

TEST_F(Tweening, KillByIdAndKillWithCompleteJumpToTheEnd) {
    GameObject* o = Make();
    int completes = 0;
    Tween t = Tweens::Move(o->transform(), {5, 5}, 1.0f).SetId("intro").SetDelay(0.5f).OnComplete([&] { ++completes; });
    Tween other = Tweens::Scale(o->transform(), 2.0f, 1.0f).SetId("pulse");
    Run(0.2); // still in its delay: the start value has not even been read
    // Completing a tween that has not started must still apply the end value and call OnComplete,
    // skipping the rest of the delay.
    EXPECT_EQ(Tweens::Kill("intro", true), 1);
    EXPECT_EQ(o->transform().position(), (Vector2{5, 5}));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::Kill("intro", true), 0);
    // The handle outlives its tween, and a further kill through it must not complete it a second
    // time.
    t.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(other.IsActive());
    // Just the "pulse" tween is left, as killing by id did not touch it although it shares the
    // object.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(Tweening, CallbacksMayKillAndStartTweensDuringTheStep) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    int bCompletes = 0, chainCompletes = 0;
    Tween chained;
    Tween tb = Tweens::Move(b->transform(), {9, 0}, 1.0f).OnComplete([&] { ++bCompletes; });
    // Declared ahead of its assignment so that the callback can refer to it. The callback runs in
    // a later frame, when ta already holds the handle.
    Tween ta;
    ta = Tweens::Move(a->transform(), {1, 0}, 0.5f).OnComplete([&] {
        ta.Kill(true); // itself, already complete: nothing happens
        tb.Kill();     // another one, later in the same step
        chained = Tweens::Move(a->transform(), {1, 1}, 0.5f).OnComplete([&] { ++chainCompletes; });
        Tweens::Kill(c); // a target whose tween comes later in the list
    });
    Tween tc = Tweens::Move(c->transform(), {0, 9}, 1.0f);
    Run(0.5);
    // Recorded after the kills, so the last checks can tell whether either object moved again.
    Vector2 bAt = b->transform().position();
    Vector2 cAt = c->transform().position();
    EXPECT_EQ(a->transform().position(), (Vector2{1, 0}));
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tc.IsActive());
    EXPECT_TRUE(chained.IsActive());
    // A tween made inside the step first moves in the next one.
    EXPECT_EQ(chained.Elapsed(), 0.0f);
    // 30 more frames are exactly the length of the chained tween, which starts at (1, 0), where
    // the first one ended.
    Run(0.5);
    EXPECT_EQ(a->transform().position(), (Vector2{1, 1}));
    EXPECT_EQ(chainCompletes, 1);
    EXPECT_EQ(bCompletes, 0);
    EXPECT_EQ(b->transform().position(), bAt);
    EXPECT_EQ(c->transform().position(), cAt);
}

// [SECTION] Targets that go away

TEST_F(Tweening, DestroyedTargetStopsWithoutCallingBack) {
    GameObject* o = Make();
    Probe* p = o->GetComponent<Probe>();
    int updates = 0, completes = 0;
    // Every callback reaches into the probe; under the sanitizer any call after
    // the object is freed would fail the run.
    Tween v = Tweens::Value(
                  0.f, 1.f, 1.0f, [p](float x) { p->f = x; }, p)
                  .OnUpdate([&, p] { updates += p->f >= 0; })
                  .OnComplete([&, p] { completes += p->f >= 0; });
    Tween m = Tweens::Move(o->transform(), {3, 3}, 1.0f).OnUpdate([&, o] { updates += o->name() == "o"; });
    Run(0.3);
    int seen = updates;
    EXPECT_GT(seen, 0);
    GameObject::Destroy(o);
    // Runs well past the one second both tweens would have needed, so a late update or completion
    // would show in the counters.
    Run(1.5);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(v.IsActive());
    EXPECT_FALSE(m.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(Tweening, RecycledObjectDropsTheTweensOfItsOldLife) {
    GameObject* o = Make();
    Probe* p = o->GetComponent<Probe>();
    int completes = 0;
    Tween move = Tweens::Move(o->transform(), {8, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tween fade = Tweens::Fade(*p, 0.f, 1.0f).OnComplete([&] { ++completes; });
    Run(0.5);
    // The object and its components stay at the same addresses, so a check for a vanished target
    // would not notice the change. The tweens have to be tied to the life they were started in.
    o->BeginNewLife();
    o->transform().SetPosition({0, 0});
    p->a = 1;
    // Both handles report inactive right away, before another frame has run.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    Tween fresh = Tweens::Move(o->transform(), {0, 2}, 0.5f);
    // Also covers the half second the old tweens had left: surviving ones would pull x towards 8
    // and alpha towards 0.
    Run(1.0);
    EXPECT_EQ(o->transform().position(), (Vector2{0, 2}));
    EXPECT_EQ(p->a, 1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(fresh.IsActive());
}

// [SECTION] Installing

TEST(TweenInstall, TheFirstTweenInstallsARunnerWhenTheHookIsFree) {
    // No Tweening fixture here, so nothing has installed a runner before the first tween is made.
    Engine engine;
    Tween t = Tweens::Value(0.f, 1.f, 0.1f, [](float) {});
    EXPECT_TRUE(t.Valid());
    ASSERT_NE(TweenRunner::Current(), nullptr);
    // Installing again returns the runner already in place, so tweens that are running are not
    // lost.
    EXPECT_EQ(&TweenRunner::Install(engine), TweenRunner::Current());
    for (int i = 0; i < 10; ++i)
        engine.Frame(kFrame);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenInstall, ATakenHookIsNotOverwritten) {
    Engine engine;
    int custom = 0;
    // Takes the hook before any tween exists, which leaves no free place for a runner.
    engine.Hooks().tweens = [&] { ++custom; };
    std::vector<std::string> errors;
    // SetSink hands back the sink it replaces. This one refers to the local errors vector, so it
    // must be removed before the test returns.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Tween t = Tweens::Value(0.f, 1.f, 0.1f, [](float) {});
    // Restored before the checks, because a failing ASSERT leaves the function at once.
    Log::SetSink(std::move(previous));
    EXPECT_FALSE(t.Valid());
    EXPECT_FALSE(t.IsActive());
    ASSERT_EQ(errors.size(), 1u);
    engine.Frame(kFrame);
    // The custom hook still runs once per frame, so the refused tween left it in place.
    EXPECT_EQ(custom, 1);
}

} // namespace
