// The voice pool: a voice's round trip, growing up to the cap, the drop
// window, and trimming the spare voices once the pool has gone quiet.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "services/Multi_Sound_Controller.h"
#include "services/SoundTestSupport.h"

namespace horde {
namespace {

using test::kFrame;

class PoolTest : public test::SoundFixture {
protected:
    Multi_Sound_Controller* MakePool(double clipSeconds, int minSound, int maxSound) {
        auto* pool = GameObject::Create("Pool")->AddComponent<Multi_Sound_Controller>();
        pool->m_Clip = test::Tone(clipSeconds, "pool-clip");
        pool->m_Min_Sound = minSound;
        pool->m_Max_Sound = maxSound;
        pool->m_Volume = 0.5f;
        Frame(); // Start: the first idle voices
        return pool;
    }
    static size_t Idle(const Multi_Sound_Controller* p) { return p->m_All_Audio_Waiting.size(); }
    static size_t Busy(const Multi_Sound_Controller* p) { return p->m_All_Audio_Playing.size(); }
    static size_t SourcesOn(const Multi_Sound_Controller* p) {
        std::vector<AudioSource*> all;
        p->gameObject().GetComponentsInChildren(all, true);
        return all.size();
    }
};

TEST_F(PoolTest, AVoiceIsBusyForTheClipLengthOnTheGameClock) {
    Multi_Sound_Controller* pool = MakePool(0.5, 1, 10);
    ASSERT_EQ(Idle(pool), 1u);
    AudioSource* voice = pool->m_All_Audio_Waiting.back();
    EXPECT_FLOAT_EQ(voice->volume(), 0.5f);

    auto other = test::Tone(0.2, "given");
    pool->Play_Sound(other);
    EXPECT_EQ(Idle(pool), 0u);
    ASSERT_EQ(Busy(pool), 1u);
    EXPECT_EQ(pool->m_All_Audio_Playing.front(), voice);
    EXPECT_EQ(pool->m_Time_Start_Playing.size(), 1u);
    EXPECT_TRUE(voice->isPlaying());

    // Busy by the pool's clip (0.5 s), not by the shorter clip it played.
    Run(0.4);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(Busy(pool), 1u);
    // A paused game holds the voice.
    Time::SetTimeScale(0);
    Run(1.0);
    EXPECT_EQ(Busy(pool), 1u);
    Time::SetTimeScale(1);
    Run(0.15);
    EXPECT_EQ(Busy(pool), 0u);
    ASSERT_EQ(Idle(pool), 1u);
    EXPECT_EQ(pool->m_All_Audio_Waiting.back(), voice);
    EXPECT_TRUE(pool->m_Time_Start_Playing.empty());

    // With no clip given, the pool's own plays.
    pool->Play_Sound();
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(PoolTest, SoundsInsideTheDropWindowAreDropped) {
    Multi_Sound_Controller* pool = MakePool(2.0, 3, 10);
    pool->Play_Sound();
    pool->Play_Sound();
    Run(0.05);
    pool->Play_Sound();
    EXPECT_EQ(Busy(pool), 1u); // two idle voices were there, yet only the first sound played
    EXPECT_TRUE(pool->m_Is_Timing_Spam);
    Run(0.1);
    EXPECT_FALSE(pool->m_Is_Timing_Spam);
    pool->Play_Sound();
    EXPECT_EQ(Busy(pool), 2u);
}

// With every voice busy a sound adds a voice instead of playing; at the cap it is dropped.
TEST_F(PoolTest, GrowsOneVoiceAtATimeUpToTheCap) {
    Multi_Sound_Controller* pool = MakePool(5.0, 1, 3);
    struct Step {
        size_t busy, voices;
    };
    // After each sound, 0.15 s apart (past the drop window).
    const Step steps[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 3}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("sound " + std::to_string(i + 1));
        size_t busyBefore = Busy(pool);
        pool->Play_Sound();
        EXPECT_EQ(Busy(pool), steps[i].busy);
        EXPECT_EQ(size_t(pool->VoiceCount()), steps[i].voices);
        if (Busy(pool) == busyBefore && Idle(pool) == 1) {
            EXPECT_FALSE(pool->m_All_Audio_Waiting.back()->isPlaying());
        }
        Run(0.15);
    }
    EXPECT_EQ(SourcesOn(pool), 3u);
    EXPECT_EQ(pool->count_test, 3);
}

TEST_F(PoolTest, SpareVoicesGoFiveSecondsAfterTheLastOneFreed) {
    Multi_Sound_Controller* pool = MakePool(1.0, 1, 4);
    for (int i = 0; i < 5; ++i) { // sound, grow, sound, grow, sound: three voices busy
        pool->Play_Sound();
        Run(0.12);
    }
    ASSERT_EQ(pool->VoiceCount(), 3);
    int frames = 0;
    while (Busy(pool) > 0 && frames++ < 600)
        Frame();
    ASSERT_EQ(Idle(pool), 3u);
    Run(pool->m_Time_Clear_Data - 0.1); // also past the clear Start had set up
    EXPECT_EQ(Idle(pool), 3u);
    EXPECT_EQ(SourcesOn(pool), 3u);
    Run(0.2);
    EXPECT_EQ(Idle(pool), 1u);
    EXPECT_EQ(SourcesOn(pool), 1u);
    // The one left still plays.
    pool->Play_Sound();
    EXPECT_TRUE(pool->m_All_Audio_Playing.back()->isPlaying());

    // Trimming can be switched off.
    Multi_Sound_Controller* keep = MakePool(1.0, 1, 4);
    keep->m_Is_On_Clear_Data = false;
    keep->CancelInvoke(Multi_Sound_Controller::kClear_Temp_Source);
    for (int i = 0; i < 5; ++i) {
        keep->Play_Sound();
        Run(0.12);
    }
    Run(8.0);
    EXPECT_EQ(keep->VoiceCount(), 3);
    EXPECT_EQ(Idle(keep), 3u);
}

TEST_F(PoolTest, SoundOffPlaysNothingButStillOpensTheWindow) {
    Multi_Sound_Controller* pool = MakePool(1.0, 1, 4);
    DataSaved::Set_Status_Sound(false);
    pool->Play_Sound();
    EXPECT_EQ(Busy(pool), 0u);
    EXPECT_EQ(pool->VoiceCount(), 1);
    EXPECT_TRUE(pool->m_Is_Timing_Spam);
    DataSaved::Set_Status_Sound(true);
    pool->Play_Sound(); // inside the window
    EXPECT_EQ(Busy(pool), 0u);
    Run(0.15);
    pool->Play_Sound();
    EXPECT_EQ(Busy(pool), 1u);
}

} // namespace
} // namespace horde
