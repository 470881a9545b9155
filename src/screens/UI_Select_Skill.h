#pragma once
// The level-up screen: pauses play, shows the hero's spells and buffs as two
// strips of six icons and up to three skill cards dealt from the run's offer
// pools; the card taken is added to the hero or raised a level, one pick of
// it leaves the pools, and the screen closes. Several level-ups gathered at
// once are chosen one after another before play resumes. Its timers run on
// unscaled time, since play is paused while it is open.
//
// Headless runs (and --pick) answer it with a seeded policy instead of a tap.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "run/SkillOfferPools.h"
#include "screens/Base_UI.h"
#include "screens/SkillCards.h"

namespace horde {
namespace ui {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace ui

class Item_Magic;
class Item_Select_Skill;

// Who answers the screen: nobody (the player), the first card, or a card drawn
// from the game's random source.
enum class SkillPickPolicy { None, First, Random };
std::optional<SkillPickPolicy> ParseSkillPickPolicy(std::string_view name); // "first", "random"

// The screen's "Play" / "Close" layout animation on unscaled time: the opening
// shows everything at once and pops the heading; the close fades the screen out.
class Anim_Layout_Select_Skill : public Component {
public:
    static constexpr float kCloseSeconds = 0.3f;
    static constexpr float kPopSeconds = 0.35f;
    ui::CanvasGroup* group = nullptr;
    ui::Text* heading = nullptr;

    void Play(std::string_view state);
    const std::string& state() const { return m_state; }
    void Update() override;

private:
    std::string m_state;
    double m_started = 0;
    float m_headingSize = 0;
};

class UI_Select_Skill : public Base_UI, public SkillOfferPools {
public:
    static constexpr int kStripSlots = 6;
    static constexpr float kReadySeconds = 0.5f;
    static constexpr float kCloseSeconds = 0.455f;

    // [SECTION] Screen fields
    int m_Total_level_Up = 5;
    Anim_Layout_Select_Skill* m_Anim_Layout = nullptr;
    std::array<Item_Magic*, kStripSlots> m_All_Item_Magic_Spells{};
    std::array<Item_Magic*, kStripSlots> m_All_Item_Magic_Buffs{};
    std::array<Item_Select_Skill*, kCardSlots> m_All_Item_Select_Skills{};
    bool m_Is_Selected_Item = false;
    bool m_Is_Start_Close_UI = false;
    bool m_Is_Ready_Open_UI = false;
    float m_Start_Time_Close_UI = 0;
    float m_Start_Time_Open_UI = 0;
    std::vector<Model_Item_Spell> m_All_Item_Spells;
    std::vector<Model_Item_Spell> m_All_Item_Buffs;

    // [SECTION] Who answers it
    static void SetRequestedPolicy(SkillPickPolicy p) { s_requested = p; }
    static SkillPickPolicy RequestedPolicy() { return s_requested; }
    SkillPickPolicy pickPolicy = SkillPickPolicy::None;

    // [SECTION] Protocol
    using Base_UI::Open_UI;
    void Open_UI(int total_Level_Up) override;
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    // A card was tapped.
    void On_Item_Selected(int id, const Model_Item_Skill& model);
    // One choice is over: close, then open again while level-ups are pending.
    void _Anim_Close_UI_Done();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // [SECTION] Run figures
    int openingsDealt = 0; // openings whose offers came from the pools or the test list
    int picksTaken = 0;

    // The screen of the current run scene, or null.
    static UI_Select_Skill* Current() { return s_current.Get(); }
    // Builds the screen (closed) on its own canvas, with its pools from OfferPoolData.
    static UI_Select_Skill* Create();
    // Lays the cards and strips out for this canvas size (canvas units).
    void Layout(Vector2 canvasSize);
    int shownCards() const;

private:
    void Refresh_Strips();
    void Show_Cards();
    void AnswerByPolicy();

    static inline SkillPickPolicy s_requested = SkillPickPolicy::None;
    // A handle, not a pointer: a screen that never opened is never woken, so
    // its OnDestroy does not run when the run scene goes, and a plain pointer
    // would outlive it (the run report reads it after the player went home).
    static inline Handle<UI_Select_Skill> s_current;
    ui::Canvas* m_canvas = nullptr;
    ui::RectTransform* m_root = nullptr;
    ui::RectTransform* m_header = nullptr;
    ui::RectTransform* m_stripSpells = nullptr;
    ui::RectTransform* m_stripBuffs = nullptr;
    ui::Text* m_heading = nullptr;
    ui::Text* m_subtitle = nullptr;
    Vector2 m_laidOutFor{-1, -1};
    bool m_scopePushed = false;
};

} // namespace horde
