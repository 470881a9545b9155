/*
 * Runs a game from set-up to result. Awake names the shared hero, resets the run's counters and
 * fills the chest bag; from then on clock seconds and the hero's death drive the flow. Reaching
 * the time limit schedules the win screen, while a death either raises a revive offer or ends the
 * run as a loss. An offer is answered by RevivePlayer, which spends a revive and blasts the
 * screen, or by OnPlayerCancelRevive, which records the loss. The chest bag is separate state,
 * emptied draw by draw.
 */
#include "run/GameplayManager.h"

#include <algorithm>
#include <cmath>

#include "foes/IBombImmune.h"
#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "profile/DataSaved.h"
#include "run/DigitalClock.h"
#include "services/AdsManager.h"
#include "services/HandleFireBase.h"
#include "services/SoundController.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {
constexpr InvokeName kShowWinUI{"ShowWinUI"};
constexpr int kBombDamage = 1500;
} // namespace

// Dividing as float keeps the fraction for the ceiling: 60 seconds give 1 minute, 61 give 2, and 0
// stays 0.
int GameplayManager::MinutesRoundedUp(int seconds) { return CeilToInt(float(seconds) / 60.0f); }

void GameplayManager::Awake() {
    Singleton_One_Scene<GameplayManager>::Awake();
    // A duplicate stops here, before it can replace the current hero or zero the counters of the
    // run in progress.
    if (isDuplicate()) return;
    PlayerBase::SetCurrent(player.Get());
    m_heroDied = PlayerBase::OnPlayerDied.Subscribe([this] { OnPlayerDie(); });
    Time::SetTargetFrameRate(60);
    isGameOver = false;
    winTime = MapData::Global().GetCurrentMapData().winTime;
    playerReviveTimeLeft = playerCanReviveTimeMax;
    DataSaved::Set_Sum_Enemy_Die(0, true);
    DataSaved::Set_Coin_In_Game(0, true);
    DamageMeter::Reset(); // the meter counts this run only
    Init_Random_Type_Chest();
    SoundController::Play_Musics(Type_Sound::Music);
}

void GameplayManager::Start() { AdsManager::showBanner(); }

void GameplayManager::OnEnable() {
    m_clock = DigitalClock::OnTimeChangeBySecond.Subscribe([this](int t) { OnTimeChangeBySecondHandle(t); });
}

void GameplayManager::OnDisable() { m_clock = {}; }

void GameplayManager::OnDestroy() {
    // Only the registered instance withdraws the hero, and only while that hero is still the
    // current one, so a successor's hero is left in place.
    if (Instance() == this) {
        if (PlayerBase::Current() == player.Get()) PlayerBase::SetCurrent(nullptr);
        m_heroDied = {};
    }
    Singleton_One_Scene<GameplayManager>::OnDestroy();
}

void GameplayManager::OnTimeChangeBySecondHandle(int time) {
    currentGameTime = time;
    // isGameOver lets this branch run once, though later ticks keep updating currentGameTime. The
    // time ShowWinUI saves after its 3 second delay can therefore be later than
    // resultClockSeconds.
    if (float(time) >= winTime && !isGameOver) {
        Invoke(kShowWinUI, 3, &GameplayManager::ShowWinUI);
        if (Spawner* spawner = Spawner::Instance(); spawner && spawner->BombItemPool()) {
            if (Poolable* bomb = spawner->BombItemPool()->Get(); bomb && player)
                bomb->transform().SetPosition(player->transform().position());
        }
        Trace::Emit("bomb", {{"reason", "win"}});
        resultClockSeconds = time;
        isGameOver = true;
    }
}

void GameplayManager::ShowWinUI() {
    OnWinGame.Raise();
    AdsManager::showIntertital(true, true);
    OnShowResult.Raise(Status_Complete::Win);
    DataSaved::Increase_Play_Game_Time(currentGameTime);
}

void GameplayManager::OnPlayerDie() {
    AdsManager::showIntertital(true, false);
    // With 3 revives at the start, the first three deaths offer 3, 2 and 1, and the fourth is the
    // loss. No result is recorded while an offer is open.
    if (playerReviveTimeLeft <= 0) {
        resultClockSeconds = currentGameTime;
        OnShowResult.Raise(Status_Complete::Lose);
        DataSaved::Increase_Play_Game_Time(currentGameTime);
    } else {
        OnOfferRevive.Raise(playerReviveTimeLeft);
    }
    // The analytics below are sent for every death, including one that is then revived.
    int map = DataSaved::Get_Loading_Map_Index();
    HandleFireBase::LogPlayerDie(map, MinutesRoundedUp(currentGameTime));
    HandleFireBase::LogPlayerDieLevel(map, player ? player->Level() : 0);
    playerSkills.clear();
    if (player) playerSkills = player->Get_All_Type_Skill();
    for (Type_Skill s : playerSkills) {
        int v = int(s);
        // Skill values 100 to 107 are buffs and are not logged; 99 or 108 would be.
        bool isBuff = v >= 100 && v <= 107;
        if (isBuff) continue;
        std::string name = Type_SkillName(s);
        HandleFireBase::LogPlayerDieSkill(map, name, player ? player->Get_Level_Skill(name) : 0);
    }
}

void GameplayManager::OnApplicationQuit() {
    HandleFireBase::LogPlayerExit(DataSaved::Get_Loading_Map_Index(), MinutesRoundedUp(currentGameTime));
}

void GameplayManager::RevivePlayer() {
    if (player) player->Revive();
    playerReviveTimeLeft -= 1;
    Trace::Emit("revived", {{"left", playerReviveTimeLeft}});
    BombEnemy();
}

void GameplayManager::BombEnemy() {
    OnBombEnemy.Raise();
    Camera* cam = Camera::main();
    if (!cam) return;
    // Opposite screen corners in world space, so the overlap query covers just what the camera
    // shows.
    Vector2 a = cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight())});
    Vector2 b = cam->ScreenToWorldPoint({0, 0});
    std::vector<Collider2D*> hits;
    Physics2D::OverlapAreaAll(a, b, enemyLayer, hits);
    // Collect first: a hit may release its object back to a pool. An object
    // with several colliders on screen is one target.
    std::vector<Handle<GameObject>> targets;
    for (Collider2D* c : hits) {
        Handle<GameObject> h(&c->gameObject());
        if (std::find(targets.begin(), targets.end(), h) == targets.end()) targets.push_back(h);
    }
    for (auto& h : targets) {
        GameObject* o = h.Get();
        // The handle is resolved only at its turn, because damage to an earlier target may already
        // have removed this object.
        if (!o) continue;
        IDamageable* receiver = nullptr;
        IBombImmune* boss = nullptr;
        // The two interfaces may sit on different components, so the scan keeps the first match of
        // each.
        for (auto& comp : o->Components()) {
            if (!receiver) receiver = dynamic_cast<IDamageable*>(comp.get());
            if (!boss) boss = dynamic_cast<IBombImmune*>(comp.get());
        }
        if (!receiver) continue;
        // A boss takes the screen-wide blast as it takes a bomb's: once, and
        // not again within its half second of immunity.
        if (boss && boss->IsImmuneWithBomb()) continue;
        receiver->DealDamage(kBombDamage);
        if (boss) boss->SetImmuneWithBomb();
    }
}

void GameplayManager::OnPlayerCancelRevive() {
    // Giving up forfeits the remaining revives along with this one.
    playerReviveTimeLeft = 0;
    resultClockSeconds = currentGameTime;
    OnShowResult.Raise(Status_Complete::Lose);
    DataSaved::Increase_Play_Game_Time(currentGameTime);
}

void GameplayManager::Init_Random_Type_Chest() {
    m_List_Type_Chest.clear();
    // The three entries are read by position: 0 for Total_1, 1 for Total_3, 2 for Total_5. With
    // fewer, the bag stays empty and each draw yields Total_1.
    if (m_Chest_Datas.size() < 3) return;
    float n = float(m_Max_Chest_Number);
    // Rates are percentages of the bag size, rounded down, so the bag can hold less than the
    // maximum: 18 chests at 60, 30 and 10 percent give 10, 5 and 1, which is 16.
    int count5 = FloorToInt(m_Chest_Datas[2].occurrenceRate * n / 100.0f);
    int count3 = FloorToInt(m_Chest_Datas[1].occurrenceRate * n / 100.0f);
    int count1 = FloorToInt(m_Chest_Datas[0].occurrenceRate * n / 100.0f);
    m_List_Type_Chest.insert(m_List_Type_Chest.end(), size_t(std::max(0, count5)), Type_Total_Item_Spin::Total_5);
    m_List_Type_Chest.insert(m_List_Type_Chest.end(), size_t(std::max(0, count3)), Type_Total_Item_Spin::Total_3);
    m_List_Type_Chest.insert(m_List_Type_Chest.end(), size_t(std::max(0, count1)), Type_Total_Item_Spin::Total_1);
}

Type_Total_Item_Spin GameplayManager::Get_Type_Chest() {
    float r = Random::Global().Range(0.0f, 100.0f);
    float before = 0;
    for (const ChestData& d : m_Chest_Datas) {
        // Rates add up to upper bounds: 60, 30 and 10 become 60, 90 and 100. A draw of 75 passes
        // the first entry and takes the second, or the third if the second has run out.
        float upTo = before + d.occurrenceRate;
        before = upTo;
        if (upTo < r) continue;
        auto it = std::ranges::find(m_List_Type_Chest, d.chestType);
        if (it == m_List_Type_Chest.end()) continue;
        m_List_Type_Chest.erase(it);
        return d.chestType;
    }
    // Reached when no entry from the drawn one onward is left in the bag; nothing is removed.
    return Type_Total_Item_Spin::Total_1;
}

} // namespace horde
