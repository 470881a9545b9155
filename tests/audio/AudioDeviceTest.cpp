// Bringing the sound device up, and every call working without one.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "audio/AudioTestSupport.h"
#include "platform/audio/AudioSource.h"

using namespace horde;
using namespace horde::test;

namespace {

struct InitCase {
    const char* name;
    AudioConfig config;
    bool deviceOpen;
    const char* driver;
    int errorLines; // a failure is told in exactly one line; a planned silent run in none
};

class AudioInit : public ::testing::TestWithParam<InitCase> {
protected:
    void SetUp() override { Platform::Init({true}); }
    void TearDown() override {
        AudioSystem::Shutdown();
        Platform::Shutdown();
    }
};

const InitCase kInitCases[] = {
    {"HeadlessGoesStraightToDummy", {true, nullptr, "dummy"}, true, "dummy", 0},
    {"BrokenDriverFallsBackToDummy", {false, "no-such-driver", "dummy"}, true, "dummy", 1},
    {"NothingOpensRunsWithoutDevice", {false, "no-such-driver", "no-such-fallback"}, false, "", 1},
    {"HeadlessWithBrokenFallback", {true, nullptr, "no-such-fallback"}, false, "", 1},
};

} // namespace

TEST_P(AudioInit, OpensWhatItCanAndSaysSoOnce) {
    const InitCase& c = GetParam();
    LogCatcher log;
    AudioSystem::Init(c.config);
    EXPECT_EQ(AudioSystem::IsDeviceOpen(), c.deviceOpen);
    EXPECT_EQ(AudioSystem::DriverName(), c.driver);
    EXPECT_EQ(int(log.errors.size()), c.errorLines);
    // Both silent ways of running end sounds by the game clock.
    EXPECT_TRUE(AudioSystem::UsesGameClock());
    if (c.deviceOpen) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
        EXPECT_EQ(freq, 44100);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(format, AUDIO_S16SYS);
        EXPECT_EQ(Mix_AllocateChannels(-1), AudioSystem::kChannels);
    }
    // Init again replaces the first device rather than leaking it.
    AudioSystem::Init(c.config);
    EXPECT_EQ(AudioSystem::IsDeviceOpen(), c.deviceOpen);
    AudioSystem::Shutdown();
    EXPECT_FALSE(AudioSystem::IsDeviceOpen());
    AudioSystem::Shutdown(); // twice is fine
}

INSTANTIATE_TEST_SUITE_P(Paths, AudioInit, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole public surface, driven the way game code drives it, in each way
// the game can end up running: nothing may crash, and the bookkeeping must
// agree across them.
class EveryCall : public ::testing::TestWithParam<AudioMode> {};

TEST_P(EveryCall, WorksInEveryMode) {
    AudioFixture f(GetParam());
    auto clip = Tone(0.5);
    auto empty = AudioClip::FromFloat("empty", {});
    auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>(clip);

    src->SetVolume(0.7f);
    src->SetPitch(1.25f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot(clip, 0.5f);
    src->PlayOneShot(empty); // nothing to play
    src->PlayOneShot(nullptr);
    src->SetMute(true);
    src->SetMute(false);
    EXPECT_TRUE(AudioSource::PlayDetached(clip, 0.3f));
    EXPECT_FALSE(AudioSource::PlayDetached(empty));
    EXPECT_TRUE(AudioMixer::SetFloat("SfxVolume", -6));
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 3);

    Music::Play(clip, 0.2f);
    EXPECT_TRUE(Music::IsPlaying());
    f.Run(0.1);
    Music::Stop(0.2f);
    EXPECT_TRUE(Music::IsFadingOut());
    f.Run(0.3);
    EXPECT_FALSE(Music::IsPlaying());

    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    f.Run(1.0);
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
    AudioSystem::Shutdown();
    // After shutdown the same calls still work, silently.
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Music::Play(clip);
    EXPECT_TRUE(Music::IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryCall,
                         ::testing::Values(AudioMode::NoDevice, AudioMode::Dummy, AudioMode::Uninitialised),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

TEST(AudioChunks, PitchedChunkIsTheResampledClip) {
    AudioFixture f(AudioMode::Dummy);
    ASSERT_TRUE(AudioSystem::IsDeviceOpen());
    auto clip = Tone(0.2);
    Mix_Chunk* normal = clip->Chunk(1.0f);
    Mix_Chunk* high = clip->Chunk(2.0f);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(high, nullptr);
    // Stereo 16-bit: four bytes a frame.
    EXPECT_EQ(normal->alen, clip->sampleCount() * 4);
    EXPECT_EQ(high->alen, (clip->sampleCount() + 1) / 2 * 4);
    EXPECT_DOUBLE_EQ(clip->LengthAtPitch(2.0f), double((clip->sampleCount() + 1) / 2) / 44100.0);
    // Made once per pitch step, then reused.
    EXPECT_EQ(clip->Chunk(2.001f), high);
}
