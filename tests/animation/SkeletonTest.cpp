// The figure stand-in: tracks, queues, completion events and poses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/SkeletonAnimation.h"

using namespace horde;

namespace {
// Steps a SkeletonAnimation through engine frames and checks which entry each track plays, when
// entries complete and what pose results. SetAnimation replaces a track's entry at once, while
// AddAnimation waits for the current one. A completion reaches both the entry's own onComplete and
// the skeleton's Completed, which the fixture logs as "track:name". Tests keep the returned entry
// pointers, so they can still question an entry its track has dropped. The pose shapes are checked
// through PoseOf alone, without running frames.
constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const Figure> TestFigure() {
    auto f = std::make_shared<Figure>();
    f->name = "hero";
    f->skins = {"default", "gold"};
    f->animations = {
        {"idle", FigureMotion::Idle, 1.0f, true, 1},      {"run", FigureMotion::Run, 0.5f, true, 1},
        {"attack", FigureMotion::Attack, 0.5f, false, 1}, {"hurt", FigureMotion::Hurt, 0.25f, false, 1},
        {"die", FigureMotion::Die, 1.0f, false, 1},       {"flicker", FigureMotion::Hurt, 0.1f, true, 1},
    };
    return f;
}

class Skeleton : public ::testing::Test {
protected:
    void SetUp() override {
        object = GameObject::Create("hero");
        skel = object->AddComponent<SkeletonAnimation>(TestFigure());
        subscription = skel->Completed.Subscribe(
            [this](const TrackEntry& e) { events.push_back(std::to_string(e.track()) + ":" + e.name()); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    Engine engine;
    GameObject* object = nullptr;
    SkeletonAnimation* skel = nullptr;
    std::vector<std::string> events;
    // Declared last and so destroyed first, before the events vector its callback writes to.
    Subscription subscription;
};
} // namespace

TEST_F(Skeleton, LoopedEntriesCompleteEveryLoopAndOnceEntriesOnceThenHold) {
    int idleCompletes = 0, attackCompletes = 0;
    // A 1 s loop is 60 frames: no completion at 59, one at 60, and two more over the next 120.
    skel->SetAnimation(0, "idle", true)->onComplete = [&](TrackEntry&) { ++idleCompletes; };
    Frames(59);
    EXPECT_EQ(idleCompletes, 0);
    Frames(1);
    EXPECT_EQ(idleCompletes, 1);
    Frames(120);
    EXPECT_EQ(idleCompletes, 3);
    EXPECT_TRUE(skel->GetCurrent(0)->IsPlaying());

    TrackEntryPtr attack = skel->SetAnimation(0, "attack", false);
    attack->onComplete = [&](TrackEntry&) { ++attackCompletes; };
    Frames(29);
    EXPECT_EQ(attackCompletes, 0);
    EXPECT_FALSE(attack->IsComplete());
    Frames(1);
    EXPECT_EQ(attackCompletes, 1);
    Frames(60);
    EXPECT_EQ(attackCompletes, 1);
    EXPECT_TRUE(attack->IsComplete());
    EXPECT_EQ(skel->GetCurrent(0), attack); // holds its last pose
    EXPECT_EQ(events, (std::vector<std::string>{"0:idle", "0:idle", "0:idle", "0:attack"}));
}

TEST_F(Skeleton, CompletionsKeepUpWithTheClockOverUnevenFramesAndSpeedChanges) {
    // Frames of every length a loaded phone gives, speeds changed between them:
    // each frame the completions counted are the whole loops on the clock.
    TrackEntryPtr run = skel->SetAnimation(0, "run", true);         // 0.5 s a loop
    TrackEntryPtr flicker = skel->SetAnimation(1, "flicker", true); // 0.1 s a loop
    // The two lists have 9 and 5 entries, so their pairings repeat after 45 frames. They include a
    // frame of no length and, for run, a speed of 0, which must complete nothing. They also
    // include long frames: 0.25 s is two and a half flicker loops, so one frame has to count
    // several.
    const double frames[] = {1.0 / 60, 1.0 / 30, 0.0, 0.25, 1.0 / 144, 0.1, 0.049999, 0.5, 1.0 / 60};
    const float speeds[] = {1.0f, 2.5f, 0.0f, 1.0f, 0.3f};
    for (int i = 0; i < 600; ++i) {
        run->timeScale = speeds[i % 5];
        engine.Frame(frames[i % 9]);
        // The 1e-4 absorbs float error at a loop's edge: a track time of 0.2999999 over 0.1 gives
        // 2.999999 and still counts as 3 loops.
        for (const TrackEntryPtr& e : {run, flicker})
            ASSERT_EQ(e->completions(), int(std::floor(double(e->trackTime()) / e->duration() + 1e-4)))
                << e->name() << " after frame " << i << " at " << e->trackTime();
    }
    EXPECT_GT(run->completions(), 100);
}

TEST_F(Skeleton, QueuedAnimationsFollowInTurn) {
    std::vector<std::string> ends;
    TrackEntryPtr attack = skel->SetAnimation(0, "attack", false);
    attack->onEnd = [&](TrackEntry& e) { ends.push_back(e.name()); };
    TrackEntryPtr idle = skel->AddAnimation(0, "idle", true);
    // hurt takes over after idle's 60-frame loop plus 15 frames of delay, so 74 frames still show
    // idle and the 75th shows hurt. idle completes once in that time, since it is cut short in its
    // second loop.
    TrackEntryPtr hurt = skel->AddAnimation(0, "hurt", false, 0.25f);
    Frames(29);
    EXPECT_EQ(skel->GetCurrent(0), attack);
    Frames(1);
    EXPECT_EQ(skel->GetCurrent(0), idle);
    EXPECT_FALSE(attack->IsPlaying());
    EXPECT_EQ(ends, (std::vector<std::string>{"attack"}));
    // A looping entry hands over at the end of its loop, plus the delay.
    Frames(74);
    EXPECT_EQ(skel->GetCurrent(0), idle);
    Frames(1);
    EXPECT_EQ(skel->GetCurrent(0), hurt);
    EXPECT_NEAR(hurt->trackTime(), 0.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(events, (std::vector<std::string>{"0:attack", "0:idle", "0:hurt"}));
}

TEST_F(Skeleton, AQueuedAnimationWaitsForTheLoopUnderWayOrTheDelayAfterAHeldEnd) {
    skel->SetAnimation(0, "idle", true);
    Frames(90); // half way through the second loop
    // With 30 frames left of the second loop, hurt starts at the 30th and not before.
    TrackEntryPtr hurt = skel->AddAnimation(0, "hurt", false);
    Frames(29);
    EXPECT_NE(skel->GetCurrent(0), hurt);
    Frames(1);
    EXPECT_EQ(skel->GetCurrent(0), hurt);

    Frames(60); // hurt ended long ago, holding
    // hurt lasts 15 frames and has held for 45, so a delay counted from its end would be over
    // already. The wait of 30 frames shows it is counted from the AddAnimation call.
    TrackEntryPtr idle = skel->AddAnimation(0, "idle", true, 0.5f);
    Frames(29);
    EXPECT_EQ(skel->GetCurrent(0), hurt);
    Frames(1);
    EXPECT_EQ(skel->GetCurrent(0), idle);
}

TEST_F(Skeleton, TracksPlayTogetherAndClearApart) {
    skel->SetAnimation(0, "run", true);
    TrackEntryPtr hurt = skel->SetAnimation(1, "hurt", false);
    EXPECT_EQ(skel->trackCount(), 2);
    Frames(1);
    EXPECT_GT(skel->pose().flash, 0.9f);
    // hurt's 15 frames are over after these and its flash is gone, while run, at 16 of 30 frames,
    // has completed nothing, which is why the log holds just 1:hurt.
    Frames(15);
    EXPECT_EQ(skel->pose().flash, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"1:hurt"}));
    skel->ClearTrack(1);
    EXPECT_EQ(skel->GetCurrent(1), nullptr);
    EXPECT_NE(skel->GetCurrent(0), nullptr);
    EXPECT_FALSE(hurt->IsPlaying());
    skel->ClearTracks();
    Frames(1);
    EXPECT_EQ(skel->pose(), FigurePose{});
}

TEST_F(Skeleton, ACompletionCallbackMaySetTheNextAnimation) {
    // The callback replaces the very entry that is calling it. The new idle is current when the
    // frame returns and sits at exactly 0, so it gets none of that frame's time.
    skel->SetAnimation(0, "attack", false)->onComplete = [this](TrackEntry&) { skel->SetAnimation(0, "idle", true); };
    Frames(30);
    ASSERT_NE(skel->GetCurrent(0), nullptr);
    EXPECT_EQ(skel->GetCurrent(0)->name(), "idle");
    EXPECT_EQ(skel->GetCurrent(0)->trackTime(), 0.0f);

    // A long frame finishes three loops of a short one; the first completion
    // replaces it, and the replaced entry reports nothing more.
    int flickers = 0;
    skel->SetAnimation(0, "flicker", true)->onComplete = [&](TrackEntry&) {
        ++flickers;
        skel->SetAnimation(0, "idle", true);
    };
    engine.Frame(0.3);
    EXPECT_EQ(flickers, 1);
    EXPECT_EQ(skel->GetCurrent(0)->name(), "idle");
}

TEST_F(Skeleton, UnknownNamesAreRefusedAndLogged) {
    std::vector<std::string> errors;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    TrackEntryPtr idle = skel->SetAnimation(0, "idle", true);
    EXPECT_EQ(skel->SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(skel->AddAnimation(-1, "idle", true), nullptr);
    EXPECT_FALSE(skel->SetSkin("purple"));
    EXPECT_TRUE(skel->SetSkin("gold"));
    // Put back before the ASSERT below can return, since the sink refers to the local errors.
    Log::SetSink(std::move(previous));
    EXPECT_EQ(skel->GetCurrent(0), idle);
    EXPECT_EQ(skel->skin(), "gold");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("figure \"hero\" has no animation \"dance\""), std::string::npos) << errors[0];
}

// [SECTION] Poses

TEST_F(Skeleton, EachKindOfAnimationMovesTheSpriteItsOwnWay) {
    const FigureAnimation* idle = TestFigure()->Find("idle");
    auto fig = TestFigure();
    auto pose = [&](const char* name, double t, float lean = 0, float facing = 1) {
        const FigureAnimation* a = fig->Find(name);
        return SkeletonAnimation::PoseOf(*a, t, a->loop, lean, facing);
    };
    ASSERT_NE(idle, nullptr);
    // Idle breathes gently: up at a quarter, down at three quarters, never far.
    EXPECT_GT(pose("idle", 0.25).offset.y, 0.0f);
    EXPECT_LT(pose("idle", 0.75).offset.y, 0.0f);
    EXPECT_GT(pose("idle", 0.25).scale.y, 1.0f);
    // Run bounces higher than idle breathes, and leans into the way it goes.
    EXPECT_GT(pose("run", 0.125).offset.y, 2 * pose("idle", 0.25).offset.y);
    // A lean of 1, to the right, gives a negative tilt, and -1 a positive one.
    EXPECT_LT(pose("run", 0.1, 1.0f).tilt, -5.0f);
    EXPECT_GT(pose("run", 0.1, -1.0f).tilt, 5.0f);
    // Attack squashes first, then stretches and lunges forward, then is back to rest.
    FigurePose squash = pose("attack", 0.08), stretch = pose("attack", 0.33);
    EXPECT_GT(squash.scale.x, 1.0f);
    EXPECT_LT(squash.scale.y, 1.0f);
    EXPECT_LT(stretch.scale.x, 1.0f);
    EXPECT_GT(stretch.scale.y, 1.1f);
    EXPECT_GT(stretch.offset.x, 0.0f);
    EXPECT_LT(pose("attack", 0.33, 0, -1).offset.x, 0.0f);
    EXPECT_NEAR(pose("attack", 0.5).scale.y, 1.0f, 1e-4f);
    // Hurt flashes white and fades the flash out.
    EXPECT_NEAR(pose("hurt", 0.0).flash, 1.0f, 1e-4f);
    EXPECT_GT(pose("hurt", 0.05).flash, pose("hurt", 0.2).flash);
    EXPECT_EQ(pose("hurt", 0.25).flash, 0.0f);
    // Die tips over backwards and fades away, and stays so.
    EXPECT_EQ(pose("die", 0.2).alpha, 1.0f);
    EXPECT_NEAR(pose("die", 1.0).tilt, 90.0f, 1e-3f);
    EXPECT_NEAR(pose("die", 1.0, 0, -1).tilt, -90.0f, 1e-3f);
    EXPECT_EQ(pose("die", 1.0).alpha, 0.0f);
    // die doesn't loop, so a time past its 1 s end gives the last pose, exactly equal.
    EXPECT_EQ(pose("die", 5.0), pose("die", 1.0));
}

TEST_F(Skeleton, TheRunLeanFollowsHowTheObjectMoves) {
    skel->SetAnimation(0, "run", true);
    for (int i = 0; i < 30; ++i) {
        object->transform().Translate({4.0f / 60.0f, 0}); // the lean speed: full lean
        engine.Frame(kFrame);
    }
    EXPECT_LT(skel->pose().tilt, -10.0f);
    EXPECT_EQ(skel->facing(), 1.0f);
    // Turning round starts from a lean the other way, so half a second has to be enough to carry
    // the tilt through 0 and past 10.
    for (int i = 0; i < 30; ++i) {
        object->transform().Translate({-4.0f / 60.0f, 0});
        engine.Frame(kFrame);
    }
    EXPECT_GT(skel->pose().tilt, 10.0f);
    EXPECT_EQ(skel->facing(), -1.0f);
}
