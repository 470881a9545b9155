// AudioMixer: decibel parameters and what they do to playing sounds.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <limits>

#include "audio/AudioTestSupport.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"

using namespace horde;
using namespace horde::test;

// Follows a volume from the decibel formula up to the level SDL_mixer reports for a channel. The
// first two tests call the static conversion and parameter functions and need no device. The other
// two open the dummy device through AudioFixture and compare Mix_Volume with a hand-worked level,
// scaled by MIX_MAX_VOLUME and rounded. Parameters are static state that outlives a test, so they
// are reset by the test itself or by the fixture.
TEST(MixerMaths, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
        float tolerance;
    };
    // Gain is 10^(db/20), so -6 gives 10^-0.3 = 0.5012. From -80 down the result is exactly 0,
    // while -79.9 still gives a small gain: the floor is a cut, not rounding. NaN must come out as
    // silence too.
    const Case cases[] = {
        {0, 1, 0},           {-6, 0.5012f, 1e-3f},        {-20, 0.1f, 1e-5f},
        {-40, 0.01f, 1e-6f}, {6, 1.9953f, 1e-3f},         {-80, 0, 0},
        {-200, 0, 0},        {-79.9f, 1.0116e-4f, 1e-6f}, {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.gain, c.tolerance);
        // Rows with gain 0 cannot be turned back: -80, -200 and NaN all end there.
        if (c.gain > 0) {
            EXPECT_NEAR(AudioMixer::LinearToDb(c.gain), c.db, 0.01f);
        }
    }
    EXPECT_EQ(AudioMixer::LinearToDb(0), -80);
}

TEST(MixerParameters, StoreClampAndRefuse) {
    AudioMixer::Reset();
    float v = 99;
    for (auto name : {AudioMixer::kMaster, AudioMixer::kMusic, AudioMixer::kSfx}) {
        ASSERT_TRUE(AudioMixer::GetFloat(name, v)) << name;
        EXPECT_EQ(v, 0);
    }
    EXPECT_FALSE(AudioMixer::GetFloat("DuckVolume", v));
    EXPECT_TRUE(AudioMixer::SetFloat("DuckVolume", -12)); // the game's own parameter
    EXPECT_EQ(AudioMixer::GetFloatOr("DuckVolume", 0), -12);
    // Out-of-range values are accepted and clamped to -80..20. NaN is refused instead, and the
    // stored 20 survives it.
    EXPECT_TRUE(AudioMixer::SetFloat("MusicVolume", -500));
    EXPECT_EQ(AudioMixer::GetFloatOr("MusicVolume", 0), -80);
    EXPECT_TRUE(AudioMixer::SetFloat("MusicVolume", 100));
    EXPECT_EQ(AudioMixer::GetFloatOr("MusicVolume", 0), 20);
    EXPECT_FALSE(AudioMixer::SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(AudioMixer::GetFloatOr("MusicVolume", 0), 20);
    // Reset returns the built-in parameters to 0 dB and removes names the game added. The fallback
    // of 1 would show up if MusicVolume had been removed as well.
    AudioMixer::Reset();
    EXPECT_EQ(AudioMixer::GetFloatOr("MusicVolume", 1), 0);
    EXPECT_FALSE(AudioMixer::GetFloat("DuckVolume", v));
}

// effective = volume * gain(master) * gain(group), applied to channels already
// playing, and pushed to the real mixer when there is one.
TEST(MixerOnDevice, ParametersReachPlayingChannels) {
    AudioFixture f(AudioMode::Dummy);
    ASSERT_TRUE(AudioSystem::IsDeviceOpen());
    auto* sfx = GameObject::Create("sfx")->AddComponent<AudioSource>(Tone(5));
    sfx->SetVolume(0.8f);
    sfx->Play();
    auto* musicSrc = GameObject::Create("radio")->AddComponent<AudioSource>(Tone(5));
    musicSrc->SetGroup(AudioGroup::Music);
    musicSrc->Play();
    VoiceRef shot = AudioSource::PlayDetached(Tone(5), 0.5f);

    auto channelVolume = [](int ch) { return Mix_Volume(ch, -1); };
    // Find the channels through the mixer's own view of what plays: the
    // source, the music-group source, the detached one-shot, in that order.
    std::vector<int> playing;
    // Scanning upwards gives starting order only as long as new sounds take the lowest free
    // channel.
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
        if (Mix_Playing(ch)) playing.push_back(ch);
    ASSERT_EQ(playing.size(), 3u);

    struct Step {
        const char* param;
        float db;
        float sfxLevel, musicLevel, shotLevel;
    };
    // Rows build on each other, since each sets one parameter and the rest keep their values. At
    // MasterVolume -6 the SfxVolume is still -6, so the gains multiply to 0.5012 * 0.5012 =
    // 0.2512.
    const Step steps[] = {
        {"SfxVolume", 0, 0.8f, 1.0f, 0.5f},
        {"SfxVolume", -6, 0.8f * 0.5012f, 1.0f, 0.5f * 0.5012f},
        {"MusicVolume", -20, 0.8f * 0.5012f, 0.1f, 0.5f * 0.5012f},
        {"MasterVolume", -6, 0.8f * 0.2512f, 0.1f * 0.5012f, 0.5f * 0.2512f},
        {"MasterVolume", -80, 0, 0, 0},
        {"MasterVolume", 0, 0.8f * 0.5012f, 0.1f, 0.5f * 0.5012f},
        {"SfxVolume", 20, 1.0f, 0.1f, 1.0f}, // boosted past full: held at full
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.param) + " " + std::to_string(s.db));
        // No frame runs between the change and the checks, so SetFloat itself must update the
        // channels.
        ASSERT_TRUE(AudioMixer::SetFloat(s.param, s.db));
        EXPECT_NEAR(AudioSystem::EffectiveVolume(shot), s.shotLevel, 1e-3f);
        EXPECT_EQ(channelVolume(shot.channel), int(std::lround(s.shotLevel * MIX_MAX_VOLUME)));
        EXPECT_EQ(channelVolume(playing[0]), int(std::lround(s.sfxLevel * MIX_MAX_VOLUME)));
        EXPECT_EQ(channelVolume(playing[1]), int(std::lround(s.musicLevel * MIX_MAX_VOLUME)));
    }

    // Mute and the source's own volume multiply in the same way.
    AudioMixer::Reset();
    sfx->SetMute(true);
    EXPECT_EQ(channelVolume(playing[0]), 0);
    sfx->SetMute(false);
    sfx->SetVolume(0.25f);
    EXPECT_EQ(channelVolume(playing[0]), int(std::lround(0.25f * MIX_MAX_VOLUME)));
}

TEST(MusicFades, FollowTheUnscaledClockAndTheMusicGroup) {
    AudioFixture f(AudioMode::Dummy);
    auto track = Tone(0.5, "loop");
    Music::Play(track, 1.0f);
    EXPECT_NEAR(Music::Fade(), 0, 1e-6);
    f.Run(0.5);
    EXPECT_NEAR(Music::Fade(), 0.5, 0.02);
    // Compared with the actual fade, not 0.5, because frame steps may leave it slightly off.
    EXPECT_EQ(Mix_Volume(AudioSystem::kMusicChannel, -1), int(std::lround(Music::Fade() * MIX_MAX_VOLUME)));
    f.Run(0.6);
    EXPECT_FLOAT_EQ(Music::Fade(), 1);
    EXPECT_TRUE(Music::IsPlaying()); // looping past its 0.5 s length

    AudioMixer::SetFloat("MusicVolume", -6);
    EXPECT_EQ(Mix_Volume(AudioSystem::kMusicChannel, -1), int(std::lround(0.5012f * MIX_MAX_VOLUME)));
    AudioMixer::SetFloat("SfxVolume", -80); // another group: music unaffected
    EXPECT_EQ(Mix_Volume(AudioSystem::kMusicChannel, -1), int(std::lround(0.5012f * MIX_MAX_VOLUME)));

    Time::SetTimeScale(0); // paused game: the fade still runs
    Music::Stop(0.4f);
    f.Run(0.2);
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_NEAR(Music::Fade(), 0.5, 0.05);
    // The fade turns round at about 0.5, and 0.25 s is enough to finish the 0.2 s rise.
    Music::Play(track, 0.2f); // the same track again: back up, not restarted
    EXPECT_FALSE(Music::IsFadingOut());
    f.Run(0.25);
    EXPECT_FLOAT_EQ(Music::Fade(), 1);
    Music::Stop(0.4f);
    f.Run(0.45);
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_EQ(Music::Clip(), nullptr);
    EXPECT_EQ(Mix_Playing(AudioSystem::kMusicChannel), 0);
    Time::SetTimeScale(1);
}
