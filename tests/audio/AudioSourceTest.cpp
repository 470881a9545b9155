// AudioSource: when its sounds start and end, and what stops them.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "audio/AudioTestSupport.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"

using namespace horde;
using namespace horde::test;

namespace {
class Source : public ::testing::TestWithParam<AudioMode> {
protected:
    AudioFixture f{GetParam()};
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>(std::move(clip));
    }
};
} // namespace

// Game code waits on isPlaying (a jingle, then the next screen): a silent run
// must take as long as a run with sound.
TEST_P(Source, IsPlayingEndsAfterTheClipLength) {
    auto* src = MakeSource(Tone(0.5));
    src->Play();
    f.Run(0.45);
    EXPECT_TRUE(src->isPlaying());
    f.Run(0.1);
    EXPECT_FALSE(src->isPlaying());

    // At double pitch the clip lasts half as long.
    src->SetPitch(2);
    src->Play();
    f.Run(0.2);
    EXPECT_TRUE(src->isPlaying());
    f.Run(0.1);
    EXPECT_FALSE(src->isPlaying());

    // Unscaled: a paused game does not hold sounds.
    src->SetPitch(1);
    src->Play();
    Time::SetTimeScale(0);
    f.Run(0.6);
    EXPECT_FALSE(src->isPlaying());
    Time::SetTimeScale(1);
}

TEST_P(Source, LoopingClipPlaysUntilStopped) {
    auto* src = MakeSource(Tone(0.2));
    src->SetLoop(true);
    src->Play();
    f.Run(2.0);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(Source, OneShotsCountAsPlayingAndStopWithTheSource) {
    auto* src = MakeSource(Tone(1.0));
    src->PlayOneShot(Tone(0.3));
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(src->isPlayingClip());
    f.Run(0.4);
    EXPECT_FALSE(src->isPlaying());

    src->Play();
    src->PlayOneShot(Tone(0.8));
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
}

// Deactivating, disabling or destroying the object silences what it started;
// a detached sound lives on.
TEST_P(Source, DeactivatingOrDestroyingStopsItsChannels) {
    struct Case {
        const char* what;
        void (*act)(AudioSource*);
    };
    const Case cases[] = {
        {"deactivate", [](AudioSource* s) { s->gameObject().SetActive(false); }},
        {"deactivate parent", [](AudioSource* s) { s->transform().parent()->gameObject().SetActive(false); }},
        {"disable", [](AudioSource* s) { s->SetEnabled(false); }},
        {"destroy", [](AudioSource* s) { GameObject::Destroy(&s->gameObject()); }},
        {"destroy component", [](AudioSource* s) { GameObject::Destroy(s); }},
    };
    auto clip = Tone(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = GameObject::Create("parent");
        auto* src = GameObject::Create("child", &parent->transform())->AddComponent<AudioSource>(clip);
        src->SetLoop(true);
        src->Play();
        src->PlayOneShot(clip);
        VoiceRef detached = AudioSource::PlayDetached(clip);
        ASSERT_EQ(AudioSystem::BusyChannelCount(), 3);
        c.act(src);
        f.Run(kFrame); // destroys happen at the end of the frame
        EXPECT_EQ(AudioSystem::BusyChannelCount(), 1);
        EXPECT_TRUE(AudioSystem::IsPlaying(detached));
        AudioSystem::Stop(detached);
        GameObject::Destroy(parent);
        f.Run(kFrame);
    }
}

TEST_P(Source, PlayOnAwakeSoundsOnEveryActivationAndInactiveSourcesStaySilent) {
    auto* obj = GameObject::Create("pickup");
    obj->SetActive(false);
    auto* src = obj->AddComponent<AudioSource>(Tone(0.5));
    src->SetPlayOnAwake(true);
    src->Play(); // inactive: refused
    EXPECT_FALSE(src->isPlaying());
    obj->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    obj->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    obj->SetActive(true); // a pooled object handed out again
    EXPECT_TRUE(src->isPlaying());
}

// With every channel busy the oldest one-shot gives way; looping sounds and
// music keep theirs.
TEST_P(Source, FullMixerStealsTheOldestOneShot) {
    Music::Play(Tone(1.0));
    auto* looper = MakeSource(Tone(1.0), "engine hum");
    looper->SetLoop(true);
    looper->Play();
    auto longClip = Tone(10);
    auto* src = MakeSource(longClip);
    std::vector<VoiceRef> shots;
    for (int i = 0; i < AudioSystem::kChannels - 2; ++i) {
        shots.push_back(AudioSource::PlayDetached(longClip));
        f.Run(kFrame);
    }
    ASSERT_EQ(AudioSystem::BusyChannelCount(), AudioSystem::kChannels);
    src->PlayOneShot(longClip);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(AudioSystem::IsPlaying(shots[0])); // the oldest went
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_TRUE(AudioSystem::IsPlaying(shots[i])) << i;
    EXPECT_TRUE(looper->isPlaying());
    EXPECT_TRUE(Music::IsPlaying());

    // Nothing but loops and music left to take: the new sound is dropped.
    AudioSystem::StopAll();
    Music::Play(Tone(1.0));
    std::vector<AudioSource*> loops;
    for (int i = 0; i < AudioSystem::kChannels - 1; ++i) {
        loops.push_back(MakeSource(Tone(1.0)));
        loops.back()->SetLoop(true);
        loops.back()->Play();
    }
    EXPECT_FALSE(AudioSource::PlayDetached(Tone(1.0)));
    for (auto* l : loops)
        EXPECT_TRUE(l->isPlaying());
}

TEST_P(Source, NewEngineForgetsTheOldEnginesSounds) {
    f.Run(1.0);
    VoiceRef v = AudioSource::PlayDetached(Tone(30));
    {
        Engine next; // resets the clocks, as a fresh start does
        EXPECT_FALSE(AudioSystem::IsPlaying(v));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Source, ::testing::Values(AudioMode::NoDevice, AudioMode::Dummy),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

// On the dummy device the mixer really hears the channels start and stop.
TEST(SourceOnDevice, MixerChannelsFollowTheSource) {
    AudioFixture f(AudioMode::Dummy);
    ASSERT_TRUE(AudioSystem::IsDeviceOpen());
    auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>(Tone(5));
    src->Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    src->PlayOneShot(Tone(5));
    EXPECT_EQ(Mix_Playing(-1), 2);
    src->gameObject().SetActive(false);
    EXPECT_EQ(Mix_Playing(-1), 0);
}
