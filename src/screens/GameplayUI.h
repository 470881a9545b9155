#pragma once
// The run's HUD: level and experience bar, boss bar and warnings, joystick,
// pause button, skill cooldown icons, off-screen pointers, damage numbers and
// the flash; it also holds the run's screens and queues level-ups and chest
// openings so that a burst of them opens one screen.
//
// Every widget field may be null (bare test scenes); BuildWidgets makes the
// whole layer on its own canvas, with or without a renderer.
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Singleton.h"

namespace horde {

class Base_UI;
class CoinEffect;
class FlashScreenEffect;
class HurtVignette;
class GameObject;
class Layout_Coin_Bar;
class Layout_Kill_Bar;
class SkillCDBar;
class UI_Lucky_Wheel;
class UI_Minion;
class UI_Navigation;
class UI_Pause;
class UI_Revive;
class UI_Win_Lose;
class WarningScreen;
class XPReceiver;
namespace ui {
class Button;
class Canvas;
class Slider;
class Text;
} // namespace ui

class GameplayUI : public Singleton_One_Scene<GameplayUI> {
public:
    static constexpr InvokeName kOpenLevelUp{"On_Ready_Open_Level_Complete"};
    static constexpr InvokeName kOpenLuckyWheel{"On_Ready_Open_Lucky_Wheel"};
    static constexpr InvokeName kHideEnemyWarning{"HideEnemyWarningScreen"};
    static constexpr float kQueueDelay = 0.1f;

    // [SECTION] Fields
    XPReceiver* playerXP = nullptr; // the run's hero's when null at the first frame
    ui::Text* levelNumberText = nullptr;
    ui::Slider* xpSlider = nullptr;
    ui::Slider* bossHealthBarSlider = nullptr;
    GameObject* m_Obj_Joystick = nullptr;
    UI_Pause* m_UI_Pause = nullptr;
    FlashScreenEffect* flashScreenEffect = nullptr;
    HurtVignette* hurtVignette = nullptr; // the red edge shown when the hero is hurt
    UI_Minion* m_UI_Minion = nullptr;
    UI_Revive* m_UI_Revive = nullptr;
    GameObject* warningBoss = nullptr;
    GameObject* warningScreen = nullptr;
    WarningScreen* warningScreenEffect = nullptr; // the pulse on warningScreen
    GameObject* warningEnemyScreen = nullptr;
    int m_Sum_Level_Waiting = 0;
    int m_Sum_Lucky_Wheel_Waiting = 0;
    UI_Win_Lose* m_UI_Win_Lose = nullptr;
    Base_UI* m_UI_Select_Skill = nullptr; // the level-up screen, opened with Open_UI(total_Level_Up)
    Base_UI* m_UI_Lucky_Wheel = nullptr;  // the chest wheel, opened with Open_UI(count)

    // [SECTION] Widgets made by BuildWidgets
    ui::Canvas* canvas = nullptr;
    ui::Text* clockText = nullptr;
    ui::Button* pauseButton = nullptr;
    SkillCDBar* skillCDBar = nullptr;
    UI_Navigation* navigation = nullptr;
    Layout_Coin_Bar* coinBar = nullptr;
    Layout_Kill_Bar* killBar = nullptr;

    // [SECTION] Accessors
    UI_Win_Lose* Get_UI_Win_Lose() const { return m_UI_Win_Lose; }
    Base_UI* Get_UI_Select_Skill() const { return m_UI_Select_Skill; }
    UI_Revive* Get_UI_Revive() const { return m_UI_Revive; }
    Base_UI* Get_UI_Lucky_Wheel() const { return m_UI_Lucky_Wheel; }
    int Get_Current_Player() const;

    // [SECTION] Operations
    void UpdateExpBar();
    void ShowEnemyWarningScreen(float time);
    void HideEnemyWarningScreen();
    void ShowFlashEffect();
    void On_Level_Up();
    void On_Collect_Chest();
    void UpdateBossHealthBar(float currentHp, float maxHp);
    void OnPauseButtonClick();
    // Escape or the pad's Start: opens the pause screen during play, closes it
    // when it is up, and does nothing over any other screen.
    void OnPauseRequest();
    // The window lost the focus (the app went to the background): the pause
    // screen opens, unless play is already held by another screen.
    void OnFocusLost();
    // A screen that waits for the player (level-up, wheel, minion, revive,
    // result) is up, or the hero has fallen and one is on its way.
    bool IsOtherScreenUp() const;
    void Set_Active_JoyStick(bool isActive);

    // Makes the HUD's canvas, widgets and run screens and wires them to this.
    void BuildWidgets();

    // [SECTION] Read-outs for tests and traces
    int flashCount() const { return m_flashes; }
    bool joystickActive() const { return m_joystick; }

    // [SECTION] Life-cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void On_Ready_Open_Level_Complete();
    void On_Ready_Open_Lucky_Wheel();
    void BindPlayer();
    void OnBossSpawn();
    void OnBossDie();
    void OnWarningBoss();
    void HideBossWarning();

    // [SECTION] The steps of BuildWidgets, bottom layer first
    void BuildPlayFieldLayers(GameObject& root);
    void BuildOffScreenPointers(GameObject& root);
    GameObject& BuildSafeArea(GameObject& root);
    void BuildTopReadouts(GameObject& top, std::vector<Subscription>& buttonLinks);
    void BuildSkillCooldownRow(GameObject& top);
    void BuildSkillCooldownSlot(GameObject& row, size_t i);
    void BuildWarningBanners(GameObject& root);
    void BuildPlaceholderScreens(GameObject& root, std::vector<Subscription>& buttonLinks);
    void BuildLuckyWheelScreen(GameObject& root);
    void BuildMinionScreen(GameObject& root, std::vector<Subscription>& buttonLinks);
    void BuildPauseScreen(GameObject& root, std::vector<Subscription>& buttonLinks);
    void BuildReviveScreen(GameObject& root, std::vector<Subscription>& buttonLinks);
    void BuildResultScreen(GameObject& root, std::vector<Subscription>& buttonLinks);
    void BuildFlash(GameObject& root);

    int m_flashes = 0;
    bool m_joystick = true;
    XPReceiver* m_boundXP = nullptr;
    std::vector<Subscription> m_subs;
    std::vector<Subscription> m_xpSubs;
};

} // namespace horde
