#pragma once
// The run manager: starts the run, wins it at the map's time limit, loses it
// when the hero dies with no revive left, revives the hero, and fills the bag
// of chest kinds the lucky wheel is to pay.
#include <vector>

#include "hero/PlayerBase.h"
#include "platform/Event.h"
#include "platform/Singleton.h"
#include "run/MapData.h"
#include "run/RunConfig.h"
#include "run/Status_Complete.h"
#include "spawning/RunSignals.h"

namespace horde {

// The run's hero is PlayerBase::Current(), named here when the manager is made.
// Its win event (RunEvents::OnWinGame) is declared below the run folder, so
// that the foes and pickups that listen need not include this header.
class GameplayManager : public Singleton_One_Scene<GameplayManager>, public RunEvents {
public:
    // [SECTION] What the run tells the screens above it
    // The run is over: the result screen opens, showing a win or a loss.
    static inline Event<Status_Complete> OnShowResult;
    // The hero fell with revives left (how many): the revive screen opens.
    static inline Event<int> OnOfferRevive;
    // The screen-wide blast after a revive went off: the screen flashes white.
    static inline Event<> OnBombEnemy;

    // [SECTION] Configuration (set by the scene builder)
    Handle<PlayerBase> player;
    int playerCanReviveTimeMax = 3;
    uint32_t enemyLayer = 0; // layers hit by the screen-wide blast after a revive
    int m_Max_Chest_Number = 18;
    std::vector<ChestData> m_Chest_Datas;

    // [SECTION] State
    int playerReviveTimeLeft = 0;
    float winTime = 1200;
    bool isGameOver = false;
    int currentGameTime = 0;
    int resultClockSeconds = -1; // the clock second at which the run was won or lost; -1 while playing
    std::vector<Type_Skill> playerSkills;
    std::vector<Type_Total_Item_Spin> m_List_Type_Chest;

    PlayerBase* Player() const { return player.Get(); }
    float WinTime() const { return winTime; }
    int CurrentGameTime() const { return currentGameTime; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The application quits while this run is loaded: the exit event, with the run's minutes.
    void OnApplicationQuit();

    void OnPlayerDie();
    void RevivePlayer();
    void OnPlayerCancelRevive();
    void BombEnemy();
    void Init_Random_Type_Chest();
    // The size of the next wheel opening, taken out of the bag: a draw on the
    // chest rates that passes an exhausted kind on to the next one still in
    // the bag; Total_1 once the bag is empty.
    Type_Total_Item_Spin Get_Type_Chest();

    // ⌈seconds / 60⌉ in single precision, as the analytics events count minutes.
    static int MinutesRoundedUp(int seconds);

private:
    void OnTimeChangeBySecondHandle(int time);
    void ShowWinUI();

    Subscription m_clock;
    Subscription m_heroDied;
};

} // namespace horde
