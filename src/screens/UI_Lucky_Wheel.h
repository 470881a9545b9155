#pragma once
// The chest lucky wheel: every golden chest picked up earns one spin. A ring
// of 16 slots holds upgrades of the hero's own skills (the super skills the
// hero has earned, or coin bags when nothing is left); running lights circle
// it until the player stops them, or until they stop by themselves 5 s after
// the spin; 1, 3 or 5 lights land, as the chest kind the run manager deals.
// The prizes are paid at once and shown on the reward screen; continuing
// spins the next waiting chest. Play is paused throughout: all of it runs on
// unscaled time.
//
// Headless runs (and bot runs) answer it: spin at once, stop at a moment drawn
// from the run's random source, continue.
#include <array>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "run/Model_Item_Skill.h"
#include "run/RunConfig.h"
#include "screens/Base_UI.h"
#include "screens/LuckyWheelRules.h"
#include "screens/SkillCards.h"

namespace horde {
namespace ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace ui

class UI_Lucky_Wheel;

// One slot of the ring.
class Item_Wheel : public Component {
public:
    static constexpr float kDefaultHeight = 100;
    Model_Item_Skill m_Model_Item_Skill;
    Status_Highlight m_Status_Highlight = Status_Highlight::None;
    int m_Id = 0;
    bool m_Is_Selected = false;
    ui::Image* m_BG_Hightlight = nullptr;
    ui::Image* m_Icon_Item = nullptr;
    ui::RectTransform* m_Rec_Icon = nullptr;
    ui::Image* m_BG_Selected = nullptr;

    void Set_Data(int id, const Model_Item_Skill& model, Status_Highlight status);
    void Set_Status_Hight_Light(Status_Highlight status);
    void Set_Selected();
    Type_Skill Get_Type_Skill() const { return m_Model_Item_Skill.type_Skill; }
    float iconHeight = kDefaultHeight; // canvas units, set by the layout
};

// One prize card of the reward screen.
class Item_Reward_Spin : public Component {
public:
    static constexpr float kDefaultHeight = 115;
    Model_Item_Skill m_Model_Item_Skill;
    int m_Id = 0;
    SkillCardView view;
    void Set_Data(int id, const Model_Item_Skill& model);
};

// The reward screen, a child of the wheel: pays the won prizes as it opens.
class UI_Reward_Lucky_Wheel : public Base_UI {
public:
    static constexpr int kCards = 5;
    UI_Lucky_Wheel* m_UI_Lucky_Wheel = nullptr;
    std::array<Item_Reward_Spin*, kCards> m_All_Item_Rewards{};
    std::vector<Model_Item_Skill> m_All_Skill_reward; // the last prizes paid, in the order shown
    ui::Text* m_Txt_Title = nullptr;
    ui::Button* m_Btn_Continue = nullptr;
    std::function<void()> m_Action_Close;

    using Base_UI::Open_UI;
    void Open_UI(std::function<void()> actionClose) override;
    void OnReadyOpenUI() override;
    void _Btn_Continue_OnClick();
};

class UI_Lucky_Wheel : public Base_UI {
public:
    // [SECTION] Screen fields
    int m_Total_Chest = 1;
    bool m_Is_Test_Mode = false; // keep m_Type_Total_Item_Spin instead of drawing one
    Type_Total_Item_Spin m_Type_Total_Item_Spin = Type_Total_Item_Spin::Total_1;
    int m_Coin_Reward = 0;
    std::array<Item_Wheel*, kWheelSlots> m_All_Item_Wheels{};
    std::array<Model_Item_Skill, kWheelSlots> m_All_Item_Skill{};
    std::vector<Type_Skill> m_All_Skill_Supers;
    UI_Reward_Lucky_Wheel* m_UI_Reward_Lucky_Wheel = nullptr;
    WheelSpin spin;

    // [SECTION] Who answers it
    bool answeredByBot = false;
    float botStopAfter = -1; // seconds after the spin press; drawn per opening

    // [SECTION] Run figures
    int openings = 0;
    int coinsPaid = 0; // opening coins and coin bags

    // [SECTION] Protocol
    using Base_UI::Open_UI;
    void Open_UI(int total_Chest) override;
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    void _Btn_Spin_OnClick();
    void _Btn_Stop_Spin_OnClick();
    Type_Total_Item_Spin Get_Type_Total_Item_Spin() const { return m_Type_Total_Item_Spin; }
    // The head slot's prize of each light, in light order.
    std::vector<Model_Item_Skill> Get_All_Reward() const;
    // The skills the wheel reads and raises: the scene's skill registry and level-up pools.
    static WheelSkills SceneSkills();

    void Update() override;
    void OnDestroy() override;

    // Builds the screen, closed, on its own canvas.
    static UI_Lucky_Wheel* Create();
    ui::Button* spinButton() const { return m_Btn_Spin; }
    ui::Button* stopButton() const { return m_Btn_Stop_Spin; }
    void Layout(Vector2 canvasSize);
    void RelayOut() { m_laidOutFor = {-1, -1}; }

private:
    void Fill_Prizes();
    void Refresh_Slots();
    void ComeToRest();
    void OnRewardClosed();
    void PressFocused();

    ui::Canvas* m_canvas = nullptr;
    ui::RectTransform* m_board = nullptr;
    ui::RectTransform* m_centre = nullptr;
    ui::Text* m_Txt_Title = nullptr;
    ui::Text* m_Txt_Coin_Reward = nullptr;
    ui::Text* m_Txt_Left = nullptr;
    ui::Button* m_Btn_Spin = nullptr;
    ui::Button* m_Btn_Stop_Spin = nullptr;
    std::vector<Subscription> m_subs;
    Vector2 m_laidOutFor{-1, -1};
    float m_prevUnscaled = 0;
    float m_restAt = -1;
    float m_spinPressAt = 0;
    bool m_scopePushed = false;
};

} // namespace horde
