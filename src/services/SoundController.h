#pragma once
// The game's sound player: cues routed to the main source, the pooled players
// or the music source, honouring the profile's sound and music switches (read
// fresh on every call). A persistent singleton made once by
// SoundController::Create(); its clips come from the sound bank by cue name.
//
//     SoundController::Play_Sounds(Type_Sound::Collect_Coin);
//     SoundController::Play_Musics(Type_Sound::Music);
#include <memory>
#include <string_view>

#include "platform/Event.h"
#include "platform/Singleton.h"
#include "services/Type_Sound.h"

namespace horde {

class AudioClip;
class AudioSource;
class Multi_Sound_Controller;

class SoundController : public Singleton<SoundController> {
public:
    static constexpr int kCueCount = 33; // Music .. Skill_SSA08_Bloodriver

    // [SECTION] Entry points; each does nothing while no sound player exists
    static void Play_Sounds(Type_Sound cue);
    static void Play_Sound_Clicks();
    static void Play_Musics(Type_Sound cue);
    static void Play_Musics(bool isPlay);
    static void Toggle_Music_Click();
    static void Toggle_Sound_Click();
    static void Stop_Sounds();

    // The player with its main source, its music source (on a child object,
    // so that switching music off can deactivate it) and the shared and skill
    // pools. Returns the live one when it already exists.
    static SoundController* Create();

    // The recipe name in data/sounds for a cue ("Click", "SA001_Lightning");
    // empty outside 0..32.
    static std::string_view CueName(Type_Sound cue);
    static bool IsSkillCue(Type_Sound cue);

    // [SECTION] Sources, pools and clips
    AudioSource* m_AudioSource = nullptr; // the main source
    AudioSource* m_AudioSource_Music = nullptr;
    std::shared_ptr<AudioClip> m_Clip_Music;
    std::shared_ptr<AudioClip> m_Clip_Click;
    std::shared_ptr<AudioClip> m_Clip_Win;
    std::shared_ptr<AudioClip> m_Clip_Lose;
    std::shared_ptr<AudioClip> m_Clip_Collect_Coin;
    std::shared_ptr<AudioClip> m_Clip_Collect_Exp;
    std::shared_ptr<AudioClip> m_Clip_Player_Hit;
    std::shared_ptr<AudioClip> m_Clip_Level_Up;
    std::shared_ptr<AudioClip> m_Clip_Player_Die;
    std::shared_ptr<AudioClip> m_Clip_Enemy_Hit;
    std::shared_ptr<AudioClip> m_Clip_Boss_Warning;
    std::shared_ptr<AudioClip> m_Clip_Enemy_Warning;
    std::shared_ptr<AudioClip> m_Clip_Use_Magnet;
    std::shared_ptr<AudioClip> m_Clip_Use_Bomb_Item;
    std::shared_ptr<AudioClip> m_Clip_Open_Gold_Chest;
    std::shared_ptr<AudioClip> m_Clip_Boss001_Grao;
    std::shared_ptr<AudioClip> m_Clip_Boss001_Fire;
    Multi_Sound_Controller* m_Multi_Sound_Controller = nullptr;   // the shared pool
    Multi_Sound_Controller* m_Multi_Sound_Skill_Player = nullptr; // the skill pool
    std::shared_ptr<AudioClip> m_Clip_SA001_Lightning;
    std::shared_ptr<AudioClip> m_Clip_SSA01_Lightning_Super;
    std::shared_ptr<AudioClip> m_Clip_SA002_Fireball_Shot;
    std::shared_ptr<AudioClip> m_Clip_SSA02_Bombard;
    std::shared_ptr<AudioClip> m_Clip_SA003_Dan_Thang;
    std::shared_ptr<AudioClip> m_Clip_SSA03_Repeater;
    std::shared_ptr<AudioClip> m_Clip_SA004_Aura;
    std::shared_ptr<AudioClip> m_Clip_SSA04_Aura_Super;
    std::shared_ptr<AudioClip> m_Clip_SA005_Bat_Nay;
    std::shared_ptr<AudioClip> m_Clip_SSA05_Bat_Nay_Super;
    std::shared_ptr<AudioClip> m_Clip_SA006_Boomerang;
    std::shared_ptr<AudioClip> m_Clip_SSA06_Boomerang_Super;
    std::shared_ptr<AudioClip> m_Clip_SA007_Spinner;
    std::shared_ptr<AudioClip> m_Clip_SSA07_Spinner_Super;
    std::shared_ptr<AudioClip> m_Clip_SA008_Blade;
    std::shared_ptr<AudioClip> m_Clip_SSA08_Bloodriver;

    // [SECTION] Life-cycle steps
    // Takes the clips from the sound bank and follows scene loads.
    void Awake() override;
    // Starts the music before the first frame.
    void Start() override;
    void OnDestroy() override;

    // [SECTION] Playing
    virtual void Play_Sound(Type_Sound cue);
    // Plays the cue's clip, looping, on the music source; with music off, or
    // in the loading scene, deactivates the music source instead.
    virtual void Play_Music(Type_Sound cue);
    // true: the music track as above; false: stops the music (when it is on).
    virtual void Play_Music(bool isPlay);
    virtual void Toggle_Music_OnClick();
    virtual void Toggle_Sound_OnClick();
    void Play_Sound_Click();
    virtual void Stop_Sound();
    // The cue's clip; the click's for a value outside 0..32. Null when the
    // cue's recipe is missing from the bank.
    std::shared_ptr<AudioClip> Get_AudioClip(Type_Sound cue) const;

private:
    void LoadClips();
    void StopMusicSource();
    Subscription m_SceneLoaded;
};

} // namespace horde
