/*
 * Turns a cue into a clip and sends it to the main source, the shared pool, the skill pool or the
 * looping music source. Create wires the sources and pools before Awake, which loads the clips and
 * subscribes to scene loads; Start then begins the music. The static functions forward to the live
 * instance, whose playing methods read the switches in DataSaved again on each call. One table,
 * indexed by cue number, supplies both the recipe name used at loading and the field read at
 * playing.
 */
#include "services/SoundController.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "profile/DataSaved.h"
#include "services/Multi_Sound_Controller.h"

namespace horde {
namespace {

using ClipField = std::shared_ptr<AudioClip> SoundController::*;

// One row per cue, in Type_Sound order: the recipe's name and the field that holds its clip.
struct CueRow {
    std::string_view name;
    // A pointer to member, so loading and lookup reach the clip by table position, whatever order
    // the header declares the fields in.
    ClipField field;
};
// The row position is the cue's number: Collect_Coin is 4, so row 4 must hold its name and field.
// An extra row fails to compile, but a forgotten one leaves a blank name and a null member pointer
// at the end.
const std::array<CueRow, SoundController::kCueCount>& CueTable() {
    static const std::array<CueRow, SoundController::kCueCount> table{{
        {"Music", &SoundController::m_Clip_Music},
        {"Click", &SoundController::m_Clip_Click},
        {"Win", &SoundController::m_Clip_Win},
        {"Lose", &SoundController::m_Clip_Lose},
        {"Collect_Coin", &SoundController::m_Clip_Collect_Coin},
        {"Collect_Exp", &SoundController::m_Clip_Collect_Exp},
        {"Level_Up", &SoundController::m_Clip_Level_Up},
        {"Player_Die", &SoundController::m_Clip_Player_Die},
        {"Player_Hit", &SoundController::m_Clip_Player_Hit},
        {"Enemy_Hit", &SoundController::m_Clip_Enemy_Hit},
        {"Boss_Warning", &SoundController::m_Clip_Boss_Warning},
        {"Enemy_Warning", &SoundController::m_Clip_Enemy_Warning},
        {"Use_Magnet", &SoundController::m_Clip_Use_Magnet},
        {"Use_Bomb_Item", &SoundController::m_Clip_Use_Bomb_Item},
        {"Open_Gold_Chest", &SoundController::m_Clip_Open_Gold_Chest},
        {"Boss001_Grao", &SoundController::m_Clip_Boss001_Grao},
        {"Boss001_Fire", &SoundController::m_Clip_Boss001_Fire},
        {"SA001_Lightning", &SoundController::m_Clip_SA001_Lightning},
        {"SSA01_Lightning_Super", &SoundController::m_Clip_SSA01_Lightning_Super},
        {"SA002_Fireball_Shot", &SoundController::m_Clip_SA002_Fireball_Shot},
        {"SSA02_Bombard", &SoundController::m_Clip_SSA02_Bombard},
        {"SA003_Dan_Thang", &SoundController::m_Clip_SA003_Dan_Thang},
        {"SSA03_Repeater", &SoundController::m_Clip_SSA03_Repeater},
        {"SA004_Aura", &SoundController::m_Clip_SA004_Aura},
        {"SSA04_Aura_Super", &SoundController::m_Clip_SSA04_Aura_Super},
        {"SA005_Bat_Nay", &SoundController::m_Clip_SA005_Bat_Nay},
        {"SSA05_Bat_Nay_Super", &SoundController::m_Clip_SSA05_Bat_Nay_Super},
        {"SA006_Boomerang", &SoundController::m_Clip_SA006_Boomerang},
        {"SSA06_Boomerang_Super", &SoundController::m_Clip_SSA06_Boomerang_Super},
        {"SA007_Spinner", &SoundController::m_Clip_SA007_Spinner},
        {"SSA07_Spinner_Super", &SoundController::m_Clip_SSA07_Spinner_Super},
        {"SA008_Blade", &SoundController::m_Clip_SA008_Blade},
        {"SSA08_Bloodriver", &SoundController::m_Clip_SSA08_Bloodriver},
    }};
    return table;
}

bool InRange(Type_Sound cue) { return int(cue) >= 0 && int(cue) < SoundController::kCueCount; }

// Cues the shared pool plays before the main source restarts with them too.
bool IsSharedThenMain(Type_Sound cue) {
    // Collect_Coin stands alone at 4; the range runs from Enemy_Hit at 9 to Boss001_Fire at 16, so
    // a cue inserted between them joins this routing.
    int v = int(cue);
    return cue == Type_Sound::Collect_Coin || (v >= int(Type_Sound::Enemy_Hit) && v <= int(Type_Sound::Boss001_Fire));
}

} // namespace

// [SECTION] Entry points

void SoundController::Play_Sounds(Type_Sound cue) {
    if (auto* s = Instance()) s->Play_Sound(cue);
}
void SoundController::Play_Sound_Clicks() {
    if (auto* s = Instance()) s->Play_Sound_Click();
}
void SoundController::Play_Musics(Type_Sound cue) {
    if (auto* s = Instance()) s->Play_Music(cue);
}
void SoundController::Play_Musics(bool isPlay) {
    if (auto* s = Instance()) s->Play_Music(isPlay);
}
void SoundController::Toggle_Music_Click() {
    if (auto* s = Instance()) s->Toggle_Music_OnClick();
}
void SoundController::Toggle_Sound_Click() {
    if (auto* s = Instance()) s->Toggle_Sound_OnClick();
}
void SoundController::Stop_Sounds() {
    if (auto* s = Instance()) s->Stop_Sound();
}

SoundController* SoundController::Create() {
    if (SoundController* live = Instance()) return live;
    // Built as one piece so that Awake sees the sources and pools already wired.
    Engine& engine = Engine::Current();
    engine.BeginConstruction();
    GameObject* root = GameObject::Create("SoundController");
    auto* main = root->AddComponent<AudioSource>();
    auto* music = GameObject::Create("Music", &root->transform())->AddComponent<AudioSource>();
    music->SetGroup(AudioGroup::Music);
    music->SetLoop(true);
    auto* shared =
        GameObject::Create("Multi_Sound_Controller", &root->transform())->AddComponent<Multi_Sound_Controller>();
    auto* skills =
        GameObject::Create("Multi_Sound_Skill_Player", &root->transform())->AddComponent<Multi_Sound_Controller>();
    auto* controller = root->AddComponent<SoundController>();
    controller->m_AudioSource = main;
    controller->m_AudioSource_Music = music;
    controller->m_Multi_Sound_Controller = shared;
    controller->m_Multi_Sound_Skill_Player = skills;
    engine.EndConstruction();
    return controller;
}

std::string_view SoundController::CueName(Type_Sound cue) {
    return InRange(cue) ? CueTable()[std::size_t(cue)].name : std::string_view();
}

bool SoundController::IsSkillCue(Type_Sound cue) {
    return int(cue) >= int(Type_Sound::Skill_SA001_Lightning) && int(cue) <= int(Type_Sound::Skill_SSA08_Bloodriver);
}

// [SECTION] Life-cycle steps

void SoundController::Awake() {
    Singleton<SoundController>::Awake();
    if (Instance() != this) return; // a second copy: its object is on its way out
    LoadClips();
    // The player is made in the first scene and outlives it: each later scene
    // gets its music from here.
    m_SceneLoaded = SceneManager::OnSceneLoaded.Subscribe([this](int) { Play_Music(Type_Sound::Music); });
}

void SoundController::Start() {
    if (Instance() == this) Play_Music(Type_Sound::Music);
}

// The subscription's callback holds a raw pointer to this player, so it has to be dropped before
// the object goes.
void SoundController::OnDestroy() { m_SceneLoaded.Reset(); }

// Asks the bank for its name lists first, so a missing recipe is logged here and leaves a null
// clip that Play_Sound skips, while the remaining cues still load. Row 0, the music, is looked up
// among the tracks; the other rows are looked up among the cues.
void SoundController::LoadClips() {
    std::vector<std::string> cues = SoundBank::CueNames();
    std::vector<std::string> tracks = SoundBank::TrackNames();
    auto has = [](const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (std::size_t i = 0; i < CueTable().size(); ++i) {
        const CueRow& row = CueTable()[i];
        bool isMusic = i == std::size_t(Type_Sound::Music);
        if (!has(isMusic ? tracks : cues, row.name)) {
            Log::Error("sound: no recipe \"" + std::string(row.name) + "\" in data/sounds; that cue plays nothing");
            this->*row.field = nullptr;
            continue;
        }
        this->*row.field = isMusic ? SoundBank::Music(row.name) : SoundBank::Cue(row.name);
    }
    // A pool's own clip times its voices: the sound it plays most.
    if (m_Multi_Sound_Controller && !m_Multi_Sound_Controller->m_Clip)
        m_Multi_Sound_Controller->m_Clip = m_Clip_Collect_Exp;
    // Like the shared pool, this one keeps a clip that was set beforehand. Both assignments come
    // after the loop because they copy fields it fills.
    if (m_Multi_Sound_Skill_Player && !m_Multi_Sound_Skill_Player->m_Clip)
        m_Multi_Sound_Skill_Player->m_Clip = m_Clip_SA001_Lightning;
}

// [SECTION] Playing

void SoundController::Play_Sound(Type_Sound cue) {
    // The music cue belongs to the music source and its switch.
    if (cue == Type_Sound::Music) {
        Play_Music(cue);
        return;
    }
    if (!DataSaved::Get_Status_Sound() || !m_AudioSource) return;
    // A number outside the table comes back as the click, so a cue value of 40 passes the pool
    // branches below and sounds on the main source.
    std::shared_ptr<AudioClip> clip = Get_AudioClip(cue);
    if (!clip) return; // its recipe is missing (logged at Awake)
    // The skill branch also sits under the shared pool's check: without that pool, skill cues go
    // to the main source too. With both pools, SA001_Lightning (17) ends at the skill pool,
    // Player_Hit (8) ends at the shared pool, Boss_Warning (10) plays on the shared pool and then
    // the main source, and Win (2) plays on the main source alone.
    if (m_Multi_Sound_Controller) {
        if (IsSkillCue(cue) && m_Multi_Sound_Skill_Player) {
            m_Multi_Sound_Skill_Player->Play_Sound(clip);
            return;
        }
        if (cue == Type_Sound::Collect_Exp || cue == Type_Sound::Player_Hit) {
            m_Multi_Sound_Controller->Play_Sound(clip);
            return;
        }
        // The clip is passed without a move here because the main source still needs it below.
        if (IsSharedThenMain(cue)) m_Multi_Sound_Controller->Play_Sound(clip);
    }
    m_AudioSource->Stop();
    m_AudioSource->SetClip(std::move(clip));
    m_AudioSource->Play();
}

void SoundController::Play_Music(Type_Sound cue) {
    if (!m_AudioSource_Music) return;
    // Never during the loading scene.
    if (!DataSaved::Get_Status_Music() || SceneManager::ActiveSceneIndex() == 0) {
        StopMusicSource();
        return;
    }
    // StopMusicSource switches the whole object off, so it must be made active again before Play.
    m_AudioSource_Music->gameObject().SetActive(true);
    m_AudioSource_Music->SetClip(Get_AudioClip(cue));
    m_AudioSource_Music->SetLoop(true);
    m_AudioSource_Music->Play();
}

// With the switch off, false changes nothing. True still goes through the cue overload, which
// checks the switch and the scene itself.
void SoundController::Play_Music(bool isPlay) {
    if (isPlay)
        Play_Music(Type_Sound::Music);
    else if (DataSaved::Get_Status_Music())
        StopMusicSource();
}

void SoundController::Toggle_Music_OnClick() {
    bool wasOn = DataSaved::Get_Status_Music();
    // Stored before playing, because Play_Music rereads the switch and would stop the source if it
    // still said off.
    DataSaved::Set_Status_Music(!wasOn);
    if (wasOn)
        StopMusicSource();
    else
        Play_Music(Type_Sound::Music);
}

// Flips the stored switch and leaves sounds already playing alone. Stop_Sound acts only while the
// switch is on, so a caller who wants the main source silent at once has to call it before this.
void SoundController::Toggle_Sound_OnClick() { DataSaved::Set_Status_Sound(!DataSaved::Get_Status_Sound()); }

void SoundController::Play_Sound_Click() { Play_Sound(Type_Sound::Click); }

void SoundController::Stop_Sound() {
    // Reaches just the main source; voices already running in the two pools are not touched.
    if (DataSaved::Get_Status_Sound() && m_AudioSource) m_AudioSource->Stop();
}

std::shared_ptr<AudioClip> SoundController::Get_AudioClip(Type_Sound cue) const {
    if (!InRange(cue)) return m_Clip_Click;
    return this->*CueTable()[std::size_t(cue)].field;
}

void SoundController::StopMusicSource() {
    if (m_AudioSource_Music) m_AudioSource_Music->gameObject().SetActive(false);
}

} // namespace horde
