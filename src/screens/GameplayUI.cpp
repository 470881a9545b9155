// The run's HUD: what it follows and what it does.
#include "screens/GameplayUI.h"

#include "foes/BossEvents.h"
#include "foes/EnemyBase.h"
#include "hero/PlayerBase.h"
#include "hero/XPReceiver.h"
#include "pickups/Pickups.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/input/Joystick.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/Widgets.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnByScenario.h"
#include "screens/DamagePopup.h"
#include "screens/HudReadouts.h"
#include "screens/RunScreens.h"
#include "screens/UI_Settings.h"
#include "services/AdNetwork.h" // the app going to the background
#include "services/SoundController.h"
#include "skills/SpawnMinion.h" // minions

namespace horde {

// [SECTION] Life-cycle

void GameplayUI::Awake() {
    Singleton_One_Scene<GameplayUI>::Awake();
    if (Instance() != this) return;
    GameplayTime::setJoystickActive = [this](bool on) { Set_Active_JoyStick(on); };
}

void GameplayUI::Start() {
    if (Instance() != this) return;
    m_subs.push_back(BossEvents::OnBossSpawn.Subscribe([this] { OnBossSpawn(); }));
    m_subs.push_back(BossEvents::OnBossDie.Subscribe([this] { OnBossDie(); }));
    m_subs.push_back(BossEvents::OnBossHpChange.Subscribe([this](float c, float m) { UpdateBossHealthBar(c, m); }));
    m_subs.push_back(SpawnBossByScenario::OnWarningBoss.Subscribe([this] { OnWarningBoss(); }));
    // A fight can end without a boss having come (none could be made): the warning goes then at the latest.
    m_subs.push_back(BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] { HideBossWarning(); }));
    m_subs.push_back(SpawnByScenario::OnEnemyWarning.Subscribe([this](float s) { ShowEnemyWarningScreen(s); }));
    m_subs.push_back(GameplayManager::OnShowResult.Subscribe([this](Status_Complete status) {
        if (m_UI_Win_Lose) m_UI_Win_Lose->Open_UI(status);
    }));
    m_subs.push_back(GameplayManager::OnOfferRevive.Subscribe([this](int left) {
        if (m_UI_Revive) m_UI_Revive->Open_UI(left);
    }));
    m_subs.push_back(GameplayManager::OnBombEnemy.Subscribe([this] { ShowFlashEffect(); }));
    m_subs.push_back(Joystick::OnPauseRequest.Subscribe([this] { OnPauseRequest(); }));
    m_subs.push_back(AppStateEvents::OnAppStateChanged.Subscribe([this](bool foreground) {
        if (!foreground) OnFocusLost();
    }));
    m_subs.push_back(PlayerBase::OnPlayerHurt.Subscribe([this](int) {
        if (hurtVignette) hurtVignette->Show();
    }));
    m_subs.push_back(
        EnemyBase::OnShowDamageNumber.Subscribe([](Vector2 at, int amount) { DamagePopup::Create(at, amount); }));
    GoldenChestItem::onCollectChest = [this] { On_Collect_Chest(); };
    // Minions: each broken cage tells what it freed or raised.
    m_subs.push_back(SpawnMinion::OnUpgradeMinion.Subscribe([this](int level, int count, const std::string& text) {
        if (!m_UI_Minion) return;
        m_UI_Minion->SetData(level, count, text);
        m_UI_Minion->Open_UI();
    }));
    if (bossHealthBarSlider) bossHealthBarSlider->gameObject().SetActive(false);
    BindPlayer();
    UpdateExpBar();
}

void GameplayUI::Update() {
    // The hero may come after the HUD (or be replaced): follow whichever is the run's.
    BindPlayer();
}

void GameplayUI::OnDestroy() {
    if (Instance() == this) {
        GameplayTime::setJoystickActive = {};
        GoldenChestItem::onCollectChest = {};
        Joystick::SetEnabled(true);
    }
    m_subs.clear();
    m_xpSubs.clear();
    Singleton_One_Scene<GameplayUI>::OnDestroy();
}

void GameplayUI::BindPlayer() {
    if (!playerXP)
        if (PlayerBase* hero = PlayerBase::Current()) playerXP = hero->GetXPReceiver();
    if (playerXP == m_boundXP) return;
    m_xpSubs.clear();
    m_boundXP = playerXP;
    if (!playerXP) return;
    m_xpSubs.push_back(playerXP->OnLevelUp().Subscribe([this] { On_Level_Up(); }));
    m_xpSubs.push_back(playerXP->OnXPChanged().Subscribe([this] { UpdateExpBar(); }));
    UpdateExpBar();
}

// [SECTION] Level and experience

int GameplayUI::Get_Current_Player() const {
    if (playerXP) return playerXP->Level();
    if (PlayerBase* hero = PlayerBase::Current()) return hero->Level();
    return 1;
}

void GameplayUI::UpdateExpBar() {
    if (levelNumberText) {
        // Bound once; each change of level (or of language) composes the label again.
        if (auto* bound = levelNumberText->gameObject().GetComponent<ui::LocalizedText>())
            bound->Refresh();
        else
            ui::BindText(levelNumberText, [this] {
                return Localization::Translate("hud/level") + " " + std::to_string(Get_Current_Player());
            });
    }
    if (xpSlider) xpSlider->SetValue(playerXP ? playerXP->Progress() : 0, false);
}

// [SECTION] Queued screens

void GameplayUI::On_Level_Up() {
    ++m_Sum_Level_Waiting;
    CancelInvoke(kOpenLevelUp);
    Invoke(kOpenLevelUp, kQueueDelay, &GameplayUI::On_Ready_Open_Level_Complete);
    UpdateExpBar();
}

void GameplayUI::On_Ready_Open_Level_Complete() {
    SoundController::Play_Sounds(Type_Sound::Level_Up);
    PlayerBase* hero = PlayerBase::Current();
    if (hero && hero->IsDied()) return; // kept for the next level-up
    if (!m_UI_Select_Skill) return;     // no screen in this scene: the count waits
    int count = m_Sum_Level_Waiting;
    m_Sum_Level_Waiting = 0;
    Trace::Emit("level_up_screen", {{"count", count}});
    m_UI_Select_Skill->Open_UI(count);
}

void GameplayUI::On_Collect_Chest() {
    ++m_Sum_Lucky_Wheel_Waiting;
    CancelInvoke(kOpenLuckyWheel);
    Invoke(kOpenLuckyWheel, kQueueDelay, &GameplayUI::On_Ready_Open_Lucky_Wheel);
}

void GameplayUI::On_Ready_Open_Lucky_Wheel() {
    PlayerBase* hero = PlayerBase::Current();
    if (hero && hero->IsDied()) return;
    if (!m_UI_Lucky_Wheel) return;
    int count = m_Sum_Lucky_Wheel_Waiting;
    m_Sum_Lucky_Wheel_Waiting = 0;
    m_UI_Lucky_Wheel->Open_UI(count);
}

// [SECTION] Warnings and the boss

void GameplayUI::ShowEnemyWarningScreen(float time) {
    if (warningEnemyScreen) warningEnemyScreen->SetActive(true);
    if (warningScreen) warningScreen->SetActive(true);
    CancelInvoke(kHideEnemyWarning);
    Invoke(kHideEnemyWarning, time, &GameplayUI::HideEnemyWarningScreen);
}

void GameplayUI::HideEnemyWarningScreen() {
    if (warningEnemyScreen) warningEnemyScreen->SetActive(false);
    if (warningScreen) warningScreen->SetActive(false);
}

void GameplayUI::OnWarningBoss() {
    if (warningBoss) warningBoss->SetActive(true);
    // The warning comes every second until the boss: the swell marks its first
    // second, the overlay's own pulse the rest.
    bool wasShowing = warningScreen && warningScreen->activeSelf();
    if (warningScreen) warningScreen->SetActive(true);
    if (warningScreenEffect && !wasShowing) warningScreenEffect->ShowEffect();
}

void GameplayUI::OnBossSpawn() {
    if (bossHealthBarSlider) {
        bossHealthBarSlider->gameObject().SetActive(true);
        bossHealthBarSlider->SetValue(1, false);
    }
    HideBossWarning();
}

void GameplayUI::HideBossWarning() {
    if (warningBoss) warningBoss->SetActive(false);
    if (warningScreen) warningScreen->SetActive(false);
}

void GameplayUI::OnBossDie() {
    if (bossHealthBarSlider) bossHealthBarSlider->gameObject().SetActive(false);
}

void GameplayUI::UpdateBossHealthBar(float currentHp, float maxHp) {
    if (maxHp == 0 || !bossHealthBarSlider) return;
    bossHealthBarSlider->SetValue(currentHp / maxHp, false);
}

// [SECTION] Buttons, joystick, flash

void GameplayUI::OnPauseButtonClick() {
    SoundController::Play_Sound_Clicks();
    if (m_UI_Pause) m_UI_Pause->Open_UI();
}

void GameplayUI::OnPauseRequest() {
    if (m_UI_Pause && m_UI_Pause->isOpen()) {
        // Pressed again: back out of the settings first, then resume, as the screens' own buttons do.
        if (UI_Settings* settings = m_UI_Pause->OpenSettings())
            settings->_Btn_Close_OnClick();
        else
            m_UI_Pause->_Btn_Close_OnClick();
        return;
    }
    if (IsOtherScreenUp()) return;
    OnPauseButtonClick();
}

void GameplayUI::OnFocusLost() {
    // A call comes in or the player switches away: the run must not go on
    // unseen. Over another screen play is already held, so nothing opens.
    if (!m_UI_Pause || m_UI_Pause->isOpen() || IsOtherScreenUp()) return;
    Trace::Emit("pause_on_focus_lost");
    m_UI_Pause->Open_UI();
}

bool GameplayUI::IsOtherScreenUp() const {
    // Screens that pause play stop game time; the level-up, wheel and minion
    // screens, which need not, are open while their object is on. A screen
    // sharing the HUD's own object (bare test scenes) is judged by the time
    // alone. The time, not the pause switch's flag: leaving a run from a
    // screen sets the time back but not the flag.
    if (Time::timeScale() <= 0) return true;
    if (PlayerBase* hero = PlayerBase::Current(); hero && hero->IsDied()) return true;
    if (m_UI_Revive && m_UI_Revive->isOpen()) return true;
    if (m_UI_Win_Lose && m_UI_Win_Lose->isOpen()) return true;
    for (const Base_UI* screen :
         std::initializer_list<const Base_UI*>{m_UI_Select_Skill, m_UI_Lucky_Wheel, m_UI_Minion})
        if (screen && &screen->gameObject() != &gameObject() && screen->gameObject().activeInHierarchy()) return true;
    return false;
}

void GameplayUI::Set_Active_JoyStick(bool isActive) {
    m_joystick = isActive;
    if (m_Obj_Joystick) m_Obj_Joystick->SetActive(isActive);
    // A screen over the run also ends a steer in progress.
    Joystick::SetEnabled(isActive);
}

void GameplayUI::ShowFlashEffect() {
    ++m_flashes;
    if (flashScreenEffect) flashScreenEffect->ShowEffect();
}

} // namespace horde
