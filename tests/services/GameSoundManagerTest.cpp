// The second player: its switches against the profile and the mixer, the
// music order, and sounds asked for through MakeSound.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "services/GameSoundManager.h"
#include "services/MakeSound.h"
#include "services/SoundTestSupport.h"

namespace horde {
namespace {

// Builds a GameSoundManager in code and compares it with the stored switches, the mixer parameters
// and the sources it plays through. MakeManager supplies the list, the pool size and the sources,
// then runs a frame, so a stored switch has to be written before it is called. The tests then act
// through the manager itself or through a separate MakeSound object, and read the outcome from
// each source's clip, mute and playing state.
class GameSoundManagerTest : public test::SoundFixture {
protected:
    GameSoundManager* MakeManager(int pooled) {
        list.musicSounds = {{test::Tone(3.0, "m0"), "first", 1},
                            {test::Tone(3.0, "m1"), "second", 1},
                            {test::Tone(3.0, "m2"), "third", 1}};
        list.gameSounds = {{test::Tone(0.5, "s0"), "pop", 0.5f}};
        // The list, pool size and sources are assigned inside this construction bracket, so the
        // manager has them before the frame below runs.
        audio.engine.BeginConstruction();
        auto* o = GameObject::Create("GameSoundManager");
        auto* m = o->AddComponent<GameSoundManager>();
        m->soundList = &list;
        m->numberSoundCanPlayAtTheSameTime = pooled;
        m->musicAudioSource = GameObject::Create("music", &o->transform())->AddComponent<AudioSource>();
        m->soundAudioSource = GameObject::Create("sound", &o->transform())->AddComponent<AudioSource>();
        audio.engine.EndConstruction();
        Frame();
        return m;
    }
    // A fixture member because the manager keeps its address: a local in MakeManager would be gone
    // on return.
    SoundListConfig list;
};

TEST_F(GameSoundManagerTest, SwitchesComeFromTheProfileDriveTheMixerAndGoBack) {
    DataSaved::Set_Status_Music(false);
    GameSoundManager* m = MakeManager(2);
    EXPECT_FALSE(GameSoundManager::isMusicOn);
    EXPECT_TRUE(GameSoundManager::isSoundOn);
    EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr("MUSIC_PARAM", 1), AudioMixer::kSilentDb);
    // The fallback of 1 differs from the expected 0, so an unset parameter could not pass.
    EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr("SOUND_PARAM", 1), 0);
    EXPECT_TRUE(m->musicAudioSource->mute());
    // A random track plays (silently, with the music off).
    ASSERT_GE(m->currentMusicSoundIndex, 0);
    // Three tracks give indexes 0 to 2. Asserted because the next line indexes with it.
    ASSERT_LT(m->currentMusicSoundIndex, 3);
    EXPECT_EQ(m->musicAudioSource->clip(), m->musicClips[m->currentMusicSoundIndex]);
    EXPECT_TRUE(m->musicAudioSource->isPlayingClip());

    m->ChangeMusicState(true);
    m->ChangeSoundState(false);
    EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr("MUSIC_PARAM", 1), 0);
    EXPECT_FLOAT_EQ(AudioMixer::GetFloatOr("SOUND_PARAM", 1), AudioMixer::kSilentDb);
    EXPECT_FALSE(m->musicAudioSource->mute());
    EXPECT_TRUE(m->soundAudioSources[0]->mute());

    // The switches are read back from the profile after the manager is gone and a frame has
    // passed.
    GameObject::Destroy(&m->gameObject());
    Frame();
    EXPECT_TRUE(DataSaved::Get_Status_Music());
    EXPECT_FALSE(DataSaved::Get_Status_Sound());
}

TEST_F(GameSoundManagerTest, NextMusicWrapsRound) {
    GameSoundManager* m = MakeManager(1);
    // Four steps over three tracks wrap from any random start: 0 goes 1, 2, 0, 1 and 2 goes 0, 1,
    // 2, 0.
    for (int i = 0; i < 4; ++i) {
        int before = m->currentMusicSoundIndex;
        m->PlayNextMusic();
        EXPECT_EQ(m->currentMusicSoundIndex, (before + 1) % 3);
        EXPECT_EQ(m->musicAudioSource->clip(), m->musicClips[m->currentMusicSoundIndex]);
    }
}

TEST_F(GameSoundManagerTest, RequestedSoundsTakeAFreePooledSourceThenTheSpare) {
    GameSoundManager* m = MakeManager(2);
    ASSERT_EQ(m->soundAudioSources.size(), 2u);
    MakeSound* maker = GameObject::Create("maker")->AddComponent<MakeSound>();
    // One second long, and no time passes between the requests, so earlier ones still hold their
    // sources.
    maker->sound = {test::Tone(1.0, "req"), "req", 0.5f};
    maker->Play();
    EXPECT_TRUE(m->soundAudioSources[0]->isPlaying());
    EXPECT_FALSE(m->soundAudioSources[1]->isPlaying());
    maker->Play();
    EXPECT_TRUE(m->soundAudioSources[1]->isPlaying());
    EXPECT_FALSE(m->soundAudioSource->isPlaying());
    maker->Play();
    EXPECT_TRUE(m->soundAudioSource->isPlaying());
    m->StopAllSounds();
    EXPECT_FALSE(m->soundAudioSources[0]->isPlaying());
    EXPECT_FALSE(m->soundAudioSource->isPlaying());

    // A disabled manager no longer listens.
    m->SetEnabled(false);
    maker->Play();
    EXPECT_FALSE(m->soundAudioSources[0]->isPlaying());
    m->SetEnabled(true);
    m->PlayOneShotSound(0);
    EXPECT_TRUE(m->soundAudioSources[0]->isPlaying());
    m->PlayOneShotSound(5); // no such sound
    // Source 0 is busy with the sound above, so a bad index that played anyway would show up here.
    EXPECT_FALSE(m->soundAudioSources[1]->isPlaying());
}

} // namespace
} // namespace horde
