// The sound player: where each cue is heard, the coin burst, the two
// switches, music and the loading scene, and the clips themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioSource.h"
#include "services/Multi_Sound_Controller.h"
#include "services/SoundController.h"
#include "services/SoundTestSupport.h"

namespace horde {
namespace {

using test::kFrame;

// Drives the sound player through its static calls and then inspects the main source, the shared
// and skill pools and the music source behind them. Most tests make a player through the fixture
// and play cues by number or name, with Settle returning it to quiet where earlier sounds would
// disturb a check. The player instance, the two switches in DataSaved and the channel count are
// shared state, so several checks take a baseline before a call and compare afterwards. Later
// tests change scenes, run with no player at all, and examine the rendered clips.
Type_Sound Cue(int v) { return static_cast<Type_Sound>(v); }

class SoundControllerTest : public test::SoundFixture {
protected:
    // Anything the player should find at startup, such as a switch turned off or a changed set of
    // recipes, has to be in place before this call, because the frame run here carries Awake and
    // Start.
    SoundController* MakePlayer() {
        SoundController* c = SoundController::Create();
        Frame(); // Awake, Start, the pools' first voices
        return c;
    }
    // Quiet again: the drop windows closed, the pools' voices idle, the main source stopped.
    void Settle(SoundController* c) {
        Run(1.0);
        c->m_AudioSource->Stop();
    }
    // Counts entries in the pool's own list, which does not prove that a voice sounds; the routing
    // test therefore also checks isPlaying on the newest entry. The pool must not be null.
    static size_t Busy(Multi_Sound_Controller* pool) { return pool->m_All_Audio_Playing.size(); }
};

// [SECTION] Routing

enum class Out { Main, Shared, SharedAndMain, Skill, Music };

// The table lists cues 0 to 32 once each, and the loop follows the table, not kCueCount, so a new
// cue is covered here only after it is added to a row.
TEST_F(SoundControllerTest, EachCueIsHeardWhereItBelongs) {
    SoundController* c = MakePlayer();
    ASSERT_NE(c, nullptr);
    std::vector<std::pair<Out, std::vector<int>>> table = {
        {Out::Music, {0}},
        {Out::Main, {1, 2, 3, 6, 7}},
        {Out::Shared, {5, 8}},
        {Out::SharedAndMain, {4, 9, 10, 11, 12, 13, 14, 15, 16}},
        {Out::Skill, {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
    };
    for (const auto& [out, cues] : table) {
        for (int v : cues) {
            SCOPED_TRACE("cue " + std::to_string(v));
            Settle(c);
            // With the music object switched off beforehand, finding it active after the call can
            // only come from the cue. Row Music must turn it on, and the other rows must leave it
            // off.
            c->m_AudioSource_Music->gameObject().SetActive(false);
            // Baselines, so the checks below measure the change. Cue 4 is SharedAndMain: the
            // shared count must rise by one, the skill count must stay, and the main source must
            // play the clip too.
            size_t shared = Busy(c->m_Multi_Sound_Controller), skill = Busy(c->m_Multi_Sound_Skill_Player);
            auto clip = c->Get_AudioClip(Cue(v));
            ASSERT_NE(clip, nullptr);

            SoundController::Play_Sounds(Cue(v));

            bool main = out == Out::Main || out == Out::SharedAndMain;
            EXPECT_EQ(c->m_AudioSource->isPlayingClip(), main);
            if (main) {
                EXPECT_EQ(c->m_AudioSource->clip(), clip);
            }
            bool toShared = out == Out::Shared || out == Out::SharedAndMain;
            EXPECT_EQ(Busy(c->m_Multi_Sound_Controller), shared + (toShared ? 1 : 0));
            if (toShared) {
                EXPECT_TRUE(c->m_Multi_Sound_Controller->m_All_Audio_Playing.back()->isPlaying());
            }
            EXPECT_EQ(Busy(c->m_Multi_Sound_Skill_Player), skill + (out == Out::Skill ? 1 : 0));
            if (out == Out::Skill) {
                EXPECT_TRUE(c->m_Multi_Sound_Skill_Player->m_All_Audio_Playing.back()->isPlaying());
            }
            EXPECT_EQ(c->m_AudioSource_Music->gameObject().activeSelf(), out == Out::Music);
            if (out == Out::Music) {
                EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
                EXPECT_EQ(c->m_AudioSource_Music->clip(), c->m_Clip_Music);
            }
        }
    }

    // A value past the last cue plays the click on the main source.
    Settle(c);
    SoundController::Play_Sounds(Cue(40));
    EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
    EXPECT_EQ(c->m_AudioSource->clip(), c->m_Clip_Click);
    // Negative values fall back to the click as well; here only the lookup is checked, nothing is
    // played.
    EXPECT_EQ(c->Get_AudioClip(Cue(-1)), c->m_Clip_Click);

    // Without the shared pool everything, skills included, goes to the main source.
    c->m_Multi_Sound_Controller = nullptr;
    for (Type_Sound cue : {Type_Sound::Collect_Exp, Type_Sound::Skill_SA008_Blade, Type_Sound::Enemy_Hit}) {
        SCOPED_TRACE(std::string(SoundController::CueName(cue)));
        Settle(c);
        // The skill pool is still present, so an unchanged count shows that the missing shared
        // pool alone sends skill cues to the main source. Busy must not be called on the shared
        // pool in this loop, since its pointer is now null.
        size_t skill = Busy(c->m_Multi_Sound_Skill_Player);
        SoundController::Play_Sounds(cue);
        EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
        EXPECT_EQ(c->m_AudioSource->clip(), c->Get_AudioClip(cue));
        EXPECT_EQ(Busy(c->m_Multi_Sound_Skill_Player), skill);
    }
}

TEST_F(SoundControllerTest, TenCoinsInOneFramePlayOnePooledSoundAndRestartTheMainSource) {
    SoundController* c = MakePlayer();
    Settle(c);
    // Taken after settling, so channels already in use, such as the music's, are not mistaken for
    // coin sounds.
    int channels = AudioSystem::BusyChannelCount();
    // No frame runs between these calls, so all ten fall into one drop window: the pool accepts
    // the first and drops nine.
    for (int i = 0; i < 10; ++i)
        SoundController::Play_Sounds(Type_Sound::Collect_Coin);
    EXPECT_EQ(Busy(c->m_Multi_Sound_Controller), 1u);
    EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
    EXPECT_EQ(c->m_AudioSource->clip(), c->m_Clip_Collect_Coin);
    // One pooled voice and the main source: the restarts replaced each other.
    EXPECT_EQ(AudioSystem::BusyChannelCount(), channels + 2);

    // A later coin starts the main source over: it sounds past the first coin's end.
    double length = c->m_Clip_Collect_Coin->length();
    // With a clip length of L, the second coin starts at 0.6 L. At 1.2 L the first would have
    // ended, but the restarted clip is only 0.6 L in; at 1.8 L it is past its end.
    Run(length * 0.6);
    SoundController::Play_Sounds(Type_Sound::Collect_Coin);
    Run(length * 0.6);
    EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
    Run(length * 0.6);
    EXPECT_FALSE(c->m_AudioSource->isPlayingClip());
}

// [SECTION] The switches

TEST_F(SoundControllerTest, SoundOffSilencesEveryCueButNotTheMusic) {
    SoundController* c = MakePlayer();
    // If the music were not already playing, the later checks that it survives the sound switch
    // would show nothing.
    ASSERT_TRUE(c->m_AudioSource_Music->isPlayingClip());
    DataSaved::Set_Status_Sound(false);
    int channels = AudioSystem::BusyChannelCount();
    // Starts at 1 because cue 0 is the music, which the sound switch does not govern.
    for (int v = 1; v < SoundController::kCueCount; ++v) {
        SoundController::Play_Sounds(Cue(v));
        Run(0.15); // past the drop window, so each pooled cue is really tried
    }
    SoundController::Play_Sound_Clicks();
    EXPECT_FALSE(c->m_AudioSource->isPlaying());
    EXPECT_EQ(Busy(c->m_Multi_Sound_Controller), 0u);
    EXPECT_EQ(Busy(c->m_Multi_Sound_Skill_Player), 0u);
    EXPECT_EQ(AudioSystem::BusyChannelCount(), channels);
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
    SoundController::Play_Musics(Type_Sound::Music);
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());

    // The switch is read on each call: the sound button turns it back on.
    SoundController::Toggle_Sound_Click();
    EXPECT_TRUE(DataSaved::Get_Status_Sound());
    SoundController::Play_Sound_Clicks();
    EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
    SoundController::Stop_Sounds();
    EXPECT_FALSE(c->m_AudioSource->isPlaying());
    SoundController::Toggle_Sound_Click();
    EXPECT_FALSE(DataSaved::Get_Status_Sound());
}

TEST_F(SoundControllerTest, MusicOffDeactivatesTheMusicSourceAndEffectsStillPlay) {
    // Set before the player exists, so this also covers a launch with the music already off.
    DataSaved::Set_Status_Music(false);
    SoundController* c = MakePlayer();
    GameObject& music = c->m_AudioSource_Music->gameObject();
    EXPECT_FALSE(music.activeSelf());
    EXPECT_FALSE(c->m_AudioSource_Music->isPlaying());
    // Both overloads are tried: a request to play must not override the switch.
    SoundController::Play_Musics(Type_Sound::Music);
    SoundController::Play_Musics(true);
    EXPECT_FALSE(music.activeSelf());
    SoundController::Play_Sounds(Type_Sound::Win);
    EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
    SoundController::Play_Sounds(Type_Sound::Skill_SA002_Fireball_Shot);
    EXPECT_EQ(Busy(c->m_Multi_Sound_Skill_Player), 1u);

    // The music button: on plays the track, off deactivates it again; the profile follows.
    SoundController::Toggle_Music_Click();
    EXPECT_TRUE(DataSaved::Get_Status_Music());
    EXPECT_TRUE(music.activeSelf());
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
    EXPECT_EQ(c->m_AudioSource_Music->clip(), c->m_Clip_Music);
    EXPECT_TRUE(c->m_AudioSource_Music->loop());
    // Half a second beyond the end means the track has wrapped once; without looping it would be
    // silent by now.
    Run(c->m_Clip_Music->length() + 0.5); // it loops
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
    SoundController::Toggle_Music_Click();
    EXPECT_FALSE(DataSaved::Get_Status_Music());
    EXPECT_FALSE(music.activeSelf());
    EXPECT_FALSE(c->m_AudioSource_Music->isPlaying());

    // Stopping by call, with the music on.
    DataSaved::Set_Status_Music(true);
    SoundController::Play_Musics(true);
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
    // The switch in the profile stays on here, so it is the false argument that deactivates the
    // object.
    SoundController::Play_Musics(false);
    EXPECT_FALSE(music.activeSelf());
}

// [SECTION] Scenes

TEST_F(SoundControllerTest, NoMusicInTheLoadingSceneAndItStartsWithTheNextScene) {
    // Both scenes call Create, and the pointer check after the second load shows that the existing
    // player is kept, not replaced.
    SceneManager::Register({0, "Loading", [] { SoundController::Create(); }, {}});
    SceneManager::Register({1, "Home", [] { SoundController::Create(); }, {}});
    SceneManager::LoadSceneImmediate(0);
    Frame();
    SoundController* c = SoundController::Instance();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(DataSaved::Get_Status_Music());
    EXPECT_FALSE(c->m_AudioSource_Music->isPlaying());
    // The switch was just asserted to be on, so the refusal comes from the loading scene, even for
    // an explicit request.
    SoundController::Play_Musics(Type_Sound::Music);
    EXPECT_FALSE(c->m_AudioSource_Music->isPlaying());
    EXPECT_FALSE(c->m_AudioSource_Music->gameObject().activeSelf());

    SceneManager::LoadScene(1);
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(SoundController::Instance(), c); // it outlived the loading scene
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
    EXPECT_EQ(c->m_AudioSource_Music->clip(), c->m_Clip_Music);
    Run(1.0);
    EXPECT_TRUE(c->m_AudioSource_Music->isPlayingClip());
}

TEST_F(SoundControllerTest, EntryPointsWithoutAPlayerDoNothing) {
    // MakePlayer is deliberately not called; the calls below must cope with a null instance.
    ASSERT_EQ(SoundController::Instance(), nullptr);
    SoundController::Play_Sounds(Type_Sound::Win);
    SoundController::Play_Sound_Clicks();
    SoundController::Play_Musics(Type_Sound::Music);
    SoundController::Play_Musics(true);
    SoundController::Toggle_Music_Click();
    SoundController::Toggle_Sound_Click();
    SoundController::Stop_Sounds();
    EXPECT_EQ(AudioSystem::BusyChannelCount(), 0);
    EXPECT_TRUE(DataSaved::Get_Status_Music()); // the toggles had no one to store them
    EXPECT_TRUE(DataSaved::Get_Status_Sound());
}

// [SECTION] Clips

TEST_F(SoundControllerTest, EveryCueHasItsOwnClip) {
    SoundController* c = MakePlayer();
    // Runs to kCueCount, so a new cue is checked without editing this test, and its clip must
    // carry the name CueName gives.
    for (int v = 0; v < SoundController::kCueCount; ++v) {
        auto clip = c->Get_AudioClip(Cue(v));
        ASSERT_NE(clip, nullptr) << SoundController::CueName(Cue(v));
        EXPECT_EQ(clip->name(), SoundController::CueName(Cue(v)));
        EXPECT_GT(clip->length(), 0.02);
    }
    double musicLength = c->m_Clip_Music->length();
    EXPECT_GE(musicLength, 8.0);
    EXPECT_LE(musicLength, 16.0);
    // Compares each pair once by starting b after a: three cues would give 0-1, 0-2 and 1-2.
    for (int a = 0; a < SoundController::kCueCount; ++a)
        for (int b = a + 1; b < SoundController::kCueCount; ++b) {
            EXPECT_TRUE(test::SoundDifferent(c->Get_AudioClip(Cue(a))->samples(), c->Get_AudioClip(Cue(b))->samples()))
                << SoundController::CueName(Cue(a)) << " sounds like " << SoundController::CueName(Cue(b));
        }
}

TEST_F(SoundControllerTest, AMissingRecipeIsNamedOnceAndItsCuePlaysNothing) {
    SoundRecipes recipes;
    // The full set must load without errors first, so the recipe erased next is the only one
    // missing.
    ASSERT_TRUE(LoadSoundRecipes(HORDE_SOURCE_DATA_DIR, recipes).empty());
    recipes.cues.erase("Win");
    SoundBank::Render(recipes);
    // Installed after rendering and before the player is made, so the single error counted is the
    // one logged while the player starts up.
    test::LogCatcher log;
    SoundController* c = MakePlayer();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("\"Win\""), std::string::npos);
    EXPECT_EQ(c->m_Clip_Win, nullptr);
    SoundController::Play_Sounds(Type_Sound::Win);
    // A known cue without a clip stays silent; it does not fall back to the click as an
    // out-of-range value does.
    EXPECT_FALSE(c->m_AudioSource->isPlaying());
    // A neighbouring cue still plays, so the gap is confined to the one missing clip.
    SoundController::Play_Sounds(Type_Sound::Lose);
    EXPECT_TRUE(c->m_AudioSource->isPlayingClip());
}

} // namespace
} // namespace horde
