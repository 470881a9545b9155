#pragma once
// The run's screens: result, revive, pause, minion popup and chest wheel.
// Each is a Base_UI screen that keeps the run going: the result is recorded
// in the report and trace, the revive offer takes or declines a revive, the
// wheel and minion popups note what they got. A headless run answers them the
// way the bot would. Above each screen: what its full version still lacks.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Singleton.h"
#include "screens/Base_UI.h"
#include "screens/GameplayUI.h"
#include "screens/SkillCards.h"

namespace horde {

namespace ui {
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace ui

// One reward line of the result screen: the reward's icon and "+N".
struct Model_Reward {
    Type_Skill type = Type_Skill::Coin;
    int value = 0;
};

class Item_Reward : public Component {
public:
    ui::Image* m_Icon = nullptr;
    ui::Text* m_Txt_Value = nullptr;
    void Set_Data(const Model_Reward& reward);
    const Model_Reward& Get_Model_Reward() const { return m_Model_Reward; }

private:
    Model_Reward m_Model_Reward;
};

// The result of a run: the map's title, kills, play time and best time, the
// run's coins (paid into the bank once however often it opens), the damage
// each source dealt; it sends the win or loss event, counts the finished run
// and opens the review prompt at the counts the remote list names.
class UI_Win_Lose : public Base_UI {
public:
    using Base_UI::Open_UI;
    void Open_UI(Status_Complete status) override;
    bool isOpen() const { return m_open; }
    Status_Complete status() const { return m_status; }
    bool coinsPaid() const { return m_paid; }

    // Raised each time the result opens; a headless launch ends its run on it.
    static inline Event<> OnResultShown;

    // The best time a finished run leaves stored: a win stores the map's time
    // limit rounded up whatever was stored; a loss keeps the longer of the two.
    static int BestTimeAfter(Status_Complete status, float winTime, int playedSeconds, int storedBest);

    // What the screen shows once open (a panel with its way home, when built).
    std::function<void(UI_Win_Lose&)> onOpened;
    ui::Text* m_Txt_Title = nullptr;
    ui::Text* m_Txt_Title_Map = nullptr;
    ui::Text* m_Txt_Enemy = nullptr;
    ui::Text* m_Txt_Time_Play = nullptr;
    ui::Text* m_Txt_Highest_Score = nullptr;
    ui::Text* m_Txt_Damage = nullptr; // the damage meter, largest first
    Item_Reward* m_Item_Reward = nullptr;

    void _Btn_Ok_OnClick();

private:
    bool m_open = false;
    bool m_paid = false;    // the run's coins went into the bank (once per run)
    bool m_counted = false; // the finished run was counted, its events sent (once per run)
    Status_Complete m_status = Status_Complete::Win;
};

// Who answers the revive offer in a headless run: coins when they cover the
// price, else the advert (the default); coins only; the advert only; never.
enum class RevivePolicy { CoinThenAd, Coin, Ad, Never };
std::optional<RevivePolicy> ParseRevivePolicy(const std::string& name);

// The revive offer: for revive coins (1 with three or more revives left, 3 with
// two) when the player has them, otherwise by a rewarded advert; or declined,
// which loses the run.
class UI_Revive : public Base_UI {
public:
    using Base_UI::Open_UI;
    void Open_UI(int reviveTimeLeft) override;
    bool isOpen() const { return m_open; }
    // Closes the offer. A screen that shares the HUD's object (bare test
    // scenes) keeps that object on: switching it off would stop the HUD.
    void Close();

    // The coin price of a revive with this many left and these revive coins;
    // 0 when only the advert can revive.
    static int RevivePrice(int reviveTimeLeft, int reviveCoins);

    // What the screen does once open; headless runs answer it here.
    std::function<void(UI_Revive&)> onOpened;
    // Who answers the offer in a headless run (--revive).
    static inline RevivePolicy requestedPolicy = RevivePolicy::CoinThenAd;
    // Answers the open offer the way the policy says.
    void Answer(RevivePolicy policy);
    ui::Text* m_Txt_Left = nullptr;
    ui::Text* reviveByCoinText = nullptr;
    GameObject* reviveByAdButton = nullptr;
    GameObject* reviveByCoinButton = nullptr;
    int playerReviveTimeLeft = 0;
    int currentReviveCoin = 0; // the revive coins when the offer opened
    int reviveCoinNeed = 0;    // this revive's coin price; 0: advert only

    void On_Revive_By_Coin_Button_Clicked();
    void On_Revive_By_Ad_Button_Clicked();
    void On_Cancel_Revive_Button_Click();

private:
    bool m_open = false;
};

// One slot of the pause screen's strips: the skill's icon and stars, and the
// damage it has dealt this run; an empty slot shows its empty look.
class Item_UI_Spell : public Component {
public:
    static constexpr float kDefaultHeight = 92;
    GameObject* m_Obj_Inactive = nullptr;
    GameObject* m_Obj_Active = nullptr;
    ui::Image* m_Icon_Item = nullptr;
    ui::RectTransform* m_Rec_Icon = nullptr;
    std::array<ui::Image*, 5> m_Icon_Stars{};
    ui::Text* m_Txt_Damage = nullptr;
    void Set_Data(const Model_Item_Spell& model);
    const Model_Item_Spell& model() const { return m_Model_Item_Spell; }

private:
    Model_Item_Spell m_Model_Item_Spell;
};

// Asks before leaving a run from the pause screen.
class UI_Confirm_Back_Home : public Base_UI {
public:
    void _Btn_Continue_OnClick();       // leave the run
    void _Btn_Close_OnClick() override; // stay on the pause screen
};

// The pause screen: the hero's spells and buffs with their stars and damage,
// continue, the master sound switch and the way home (through the confirmation).
class UI_Settings;

class UI_Pause : public Base_UI {
public:
    static constexpr size_t kSlots = 6;
    bool isOpen() const;
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void _Btn_Home_OnClick();
    void _Btn_Sound_Click();
    // Opens the settings over the pause screen.
    void _Btn_Settings_OnClick();
    // The settings screen while it is open over this one, else null.
    UI_Settings* OpenSettings() const;
    void Update_UI_Sound();
    // The master switch: anything on turns everything off; all off turns both on.
    static void ToggleMasterSound();

    UI_Confirm_Back_Home* m_UI_Confirm_Back_Home = nullptr;
    GameObject* m_Icon_Sound_On = nullptr;
    GameObject* m_Icon_Sound_Off = nullptr;
    std::array<Item_UI_Spell*, kSlots> m_All_Item_Magic_Spells{};
    std::array<Item_UI_Spell*, kSlots> m_All_Item_Magic_Buffs{};
    std::vector<Model_Item_Spell> m_All_Item_Spells, m_All_Item_Buffs;
};

// The popup a broken cage opens (through the HUD): what the minions became,
// as "Level N", the minion count as "NX" and the level's description. Play
// stops while it is up and goes on when it is closed (its button, Enter, Space
// or the pad's A). A bot-steered run closes it itself after a short read, on
// unscaled time, since game time stands still under it.
class UI_Minion : public Base_UI {
public:
    static constexpr const char* levelStr = "Level ";
    static constexpr const char* numberMinionStr = "X";
    static constexpr float kBotCloseSeconds = 1.5f;

    int level = 0, number = 0;
    std::string descriptionStr; // the term of what the cage did; translated as shown
    ui::Text* levelText = nullptr;
    ui::Text* description = nullptr;
    ui::Text* numberMinionText = nullptr;
    ui::Button* closeButton = nullptr;
    bool answeredByBot = false;

    void SetData(int level, int numberMinion, const std::string& description);
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void Update() override;

private:
    bool m_paused = false; // this popup stopped play and owes the restart
    float m_openedAt = 0;  // unscaled
};

} // namespace horde
