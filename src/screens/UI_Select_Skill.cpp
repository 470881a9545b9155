/*
 * Runs the level-up screen, which pauses play, deals skill cards, applies the one picked and
 * repeats until the waiting level-ups are used up. Open_UI stores the count and OnReadyOpenUI
 * resets the state, deals and shows the cards. Update then drives the rest on unscaled time, first
 * unlocking the cards after a short delay and later finishing the close. A pick, whether from a
 * card or from the automatic policy, goes through On_Item_Selected, which raises the skill and
 * starts the fade. _Anim_Close_UI_Done either reopens the screen for the next level-up or resumes
 * play.
 */
#include "screens/UI_Select_Skill.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "run/GameplayTime.h"
#include "run/OfferPoolData.h"
#include "screens/Item_Magic.h"
#include "screens/Item_Select_Skill.h"
#include "services/SoundController.h"
#include "skills/SkillSystem.h"

namespace horde {

namespace {

constexpr Vector2 kReference{720, 1280};
constexpr int kCanvasOrder = 50; // above the HUD, below the notices
constexpr float kSlot = 54;
constexpr float kSlotGap = 8;
// There is one gap fewer than there are slots; two slots, for example, would take 54 + 8 + 54 =
// 116.
constexpr float kStripWidth = UI_Select_Skill::kStripSlots * kSlot + (UI_Select_Skill::kStripSlots - 1) * kSlotGap;

// Centre and size in canvas units from the parent's lower-left corner.
void PlaceAbs(ui::RectTransform& r, Vector2 center, Vector2 size) {
    // With both anchors on the same corner the size delta is the full size, and the centred pivot
    // makes the position the rectangle's centre.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(center);
    r.SetSizeDelta(size);
}

// Reduces the dealt cards to skill name and level for the "offers" trace event.
nlohmann::json CardsJson(const std::vector<Model_Item_Skill>& cards) {
    nlohmann::json list = nlohmann::json::array();
    for (const Model_Item_Skill& c : cards)
        list.push_back({{"skill", Type_SkillName(c.type_Skill)}, {"level", c.level}});
    return list;
}

} // namespace

// Matches exact lower-case names; anything else gives nullopt, so the caller must decide what an
// unknown name means.
std::optional<SkillPickPolicy> ParseSkillPickPolicy(std::string_view name) {
    if (name == "first") return SkillPickPolicy::First;
    if (name == "random") return SkillPickPolicy::Random;
    return std::nullopt;
}

// [SECTION] Layout animation

void Anim_Layout_Select_Skill::Play(std::string_view state) {
    m_state = std::string(state);
    m_started = Time::unscaledTimeAsDouble();
    // The base size is read once, before any pop has changed it. Reading it on each call could
    // catch the heading in mid-pop and make it grow from one opening to the next.
    if (heading && m_headingSize <= 0) m_headingSize = heading->fontSize();
    // Undoes what an earlier state left behind, such as the zero alpha at the end of "Close" or a
    // half-finished pop.
    if (group) group->SetAlpha(1);
    if (heading && m_headingSize > 0) heading->SetFontSize(m_headingSize);
}

void Anim_Layout_Select_Skill::Update() {
    // Unscaled time keeps the animation moving while the game is paused.
    double t = Time::unscaledTimeAsDouble() - m_started;
    if (m_state == "Play" && heading && m_headingSize > 0) {
        // Half a sine wave swells the heading by a fifth and brings it back: halfway through
        // kPopSeconds, k is 1.2 and a size of 56 becomes 67.2.
        float k = t < kPopSeconds ? 1 + 0.2f * float(std::sin(t / kPopSeconds * 3.14159265358979)) : 1;
        heading->SetFontSize(m_headingSize * k);
    } else if (m_state == "Close" && group) {
        // The clamp holds alpha at 0 after the fade has run out, until the next Play.
        group->SetAlpha(std::clamp(1 - float(t / kCloseSeconds), 0.f, 1.f));
    }
}

// [SECTION] Building

UI_Select_Skill* UI_Select_Skill::Create() {
    ui::Canvas* canvas = ui::CreateCanvas("SelectSkillCanvas", kReference, 0.5f, kCanvasOrder);
    ui::RectTransform* root = ui::CreateRect(canvas->gameObject(), "UI_Select_Skill");
    root->Stretch();
    GameObject& go = root->gameObject();
    auto* group = go.AddComponent<ui::CanvasGroup>();
    auto* screen = go.AddComponent<UI_Select_Skill>();
    screen->m_canvas = canvas;
    screen->m_root = root;
    s_current = screen;

    ui::Image* backdrop = ui::CreateImage(go, "Backdrop", {0.02f, 0.03f, 0.08f, 0.88f});
    backdrop->rect().Stretch();

    screen->m_header = ui::CreateRect(go, "Header");
    ui::Text* heading = ui::CreateText(screen->m_header->gameObject(), "Txt_Level_Up", "", 56);
    heading->SetBold(true);
    heading->SetColor({1.0f, 0.88f, 0.35f, 1});
    heading->SetOutline(3, {0.2f, 0.08f, 0, 1});
    heading->rect().SetAnchors({0, 0.45f}, {1, 1});
    heading->rect().SetSizeDelta({0, 0});
    screen->m_heading = heading;
    screen->m_subtitle = ui::CreateText(screen->m_header->gameObject(), "Txt_Choose", "", 28);
    screen->m_subtitle->SetColor({0.85f, 0.88f, 1.0f, 1});
    screen->m_subtitle->rect().SetAnchors({0, 0}, {1, 0.45f});
    screen->m_subtitle->rect().SetSizeDelta({0, 0});

    auto strip = [&](const char* name, std::array<Item_Magic*, kStripSlots>& items) {
        ui::RectTransform* row = ui::CreateRect(go, name);
        for (int i = 0; i < kStripSlots; ++i) {
            Item_Magic* item = Item_Magic::Create(row->gameObject(), std::string(name) + "_" + std::to_string(i));
            ui::RectTransform* r = item->GetComponent<ui::RectTransform>();
            r->SetAnchors({0, 0.5f}, {0, 0.5f});
            r->SetPivot({0, 0.5f});
            // Slots start at the row's left edge and step by slot plus gap, giving x = 0, 62, 124
            // and so on, which fills kStripWidth exactly.
            r->SetAnchoredPosition({float(i) * (kSlot + kSlotGap), 0});
            r->SetSizeDelta({kSlot, kSlot});
            items[size_t(i)] = item;
        }
        return row;
    };
    screen->m_stripSpells = strip("Spells", screen->m_All_Item_Magic_Spells);
    screen->m_stripBuffs = strip("Buffs", screen->m_All_Item_Magic_Buffs);

    for (int i = 0; i < kCardSlots; ++i)
        screen->m_All_Item_Select_Skills[size_t(i)] =
            Item_Select_Skill::Create(go, "Item_Select_Skill_" + std::to_string(i), i);

    screen->m_Anim_Layout = go.AddComponent<Anim_Layout_Select_Skill>();
    screen->m_Anim_Layout->group = group;
    screen->m_Anim_Layout->heading = heading;

    OfferPoolData::Global().ApplyTo(*screen);
    screen->Init_Skill_Pool();
    // Create is static, so s_requested belongs to no single screen and can carry a chosen policy
    // into a newly built one.
    screen->pickPolicy = s_requested;
    // Comes after the header, strips and cards are made, since Layout skips the pieces that are
    // still null.
    screen->Layout(canvas->Size());
    // Unseen until its first ready step fills it (the opening's "Play" shows it):
    // a first opening waits for the screen's first frame, which would otherwise
    // show one frame of empty cards.
    group->SetAlpha(0);
    go.SetActive(false);
    return screen;
}

void UI_Select_Skill::Awake() {
    // Claims the current slot only when no live screen holds it, so a second instance does not
    // displace the first.
    if (!s_current.Get()) s_current = this;
}

void UI_Select_Skill::OnDestroy() {
    if (s_current.Get() == this) s_current = {};
    // A screen destroyed while open still owns a focus scope; the flag keeps the pop matched to
    // the push in OnReadyOpenUI.
    if (m_scopePushed) ui::FocusNavigation::PopScope(&gameObject());
    m_scopePushed = false;
}

// Places everything for a canvas size, with y measured up from the bottom. A canvas more than 5%
// wider than high puts the cards side by side; otherwise they are stacked. The size is remembered
// so that callers lay out again only after a change.
void UI_Select_Skill::Layout(Vector2 size) {
    m_laidOutFor = size;
    float W = size.x, H = size.y;
    bool wide = W > H * 1.05f;
    float cardW, cardH, gap, top;
    std::array<Vector2, kCardSlots> centers{};
    if (!wide) {
        if (m_header) PlaceAbs(*m_header, {W / 2, H - 110}, {W, 130});
        if (m_stripSpells) PlaceAbs(*m_stripSpells, {W / 2, H - 215}, {kStripWidth, kSlot});
        if (m_stripBuffs) PlaceAbs(*m_stripBuffs, {W / 2, H - 215 - kSlot - 10}, {kStripWidth, kSlot});
        top = H - 215 - 2 * kSlot - 40;
        gap = 22;
        // Shares the space under the strips between three cards. On a 720 by 1280 canvas top is
        // 917, so each card is (917 - 40 - 44) / 3 = 277.7 high, within the limits.
        cardH = std::clamp((top - 40 - 2 * gap) / 3, 120.f, 290.f);
        cardW = std::min(680.f, W - 40);
        float block = 3 * cardH + 2 * gap;
        // Centres the stack in any spare height. At 720 by 1280 nothing is spare, the centres fall
        // at about 778, 479 and 179, and the last card ends 40 above the bottom.
        float y0 = top - std::max(0.f, (top - 40 - block) / 2) - cardH / 2;
        for (int i = 0; i < kCardSlots; ++i)
            centers[size_t(i)] = {W / 2, y0 - float(i) * (cardH + gap)};
    } else {
        if (m_header) PlaceAbs(*m_header, {W / 2, H - 70}, {W, 110});
        if (m_stripSpells) PlaceAbs(*m_stripSpells, {W / 2 - kStripWidth / 2 - 24, H - 160}, {kStripWidth, kSlot});
        if (m_stripBuffs) PlaceAbs(*m_stripBuffs, {W / 2 + kStripWidth / 2 + 24, H - 160}, {kStripWidth, kSlot});
        top = H - 205;
        gap = 30;
        cardH = std::clamp(top - 40, 200.f, 500.f);
        cardW = std::clamp((W - 80 - 2 * gap) / 3, 200.f, 380.f);
        // Centres the row in its space but keeps the cards' lower edge at least 30 above the
        // bottom when the height limit of 200 makes them too tall. On 1280 by 720 the cards are
        // 380 by 475, centred at y = 277.5 and x = 230, 640 and 1050.
        float y = std::max(30 + cardH / 2, top - cardH / 2 - std::max(0.f, (top - 40 - cardH) / 2));
        for (int i = 0; i < kCardSlots; ++i)
            centers[size_t(i)] = {W / 2 + float(i - 1) * (cardW + gap), y};
    }
    for (int i = 0; i < kCardSlots; ++i) {
        Item_Select_Skill* card = m_All_Item_Select_Skills[size_t(i)];
        if (!card) continue;
        PlaceAbs(*card->GetComponent<ui::RectTransform>(), centers[size_t(i)], {cardW, cardH});
        // Tells the card whether its box is clearly broader than high: 680 by 278 passes true, 380
        // by 475 passes false.
        card->Layout(cardW > cardH * 1.3f);
    }
}

// [SECTION] Protocol

void UI_Select_Skill::Open_UI(int total_Level_Up) {
    // Set before opening; later rounds reopen through Base_UI::Open_UI, which leaves this count as
    // it was reduced.
    m_Total_level_Up = total_Level_Up;
    Base_UI::Open_UI();
}

void UI_Select_Skill::OnReadyOpenUI() {
    GameplayTime::PauseGame();
    // Each round starts locked and unpicked; without this reset a reopened screen would still
    // count as answered.
    m_Is_Ready_Open_UI = false;
    m_Is_Selected_Item = false;
    m_Is_Start_Close_UI = false;
    m_Start_Time_Open_UI = Time::unscaledTime();
    ui::BindTerm(m_heading, "ui/level_up");
    ui::BindTerm(m_subtitle, "ui/choose_skill");
    if (m_Anim_Layout) m_Anim_Layout->Play("Play");
    Refresh_Hero_Skill_Lists();
    Refresh_Strips();

    // Stays JSON null for test cards, so the trace shows that no pool row was used.
    nlohmann::json row = nullptr;
    if (m_Is_Test_Skill)
        Init_Data_Item_For_Test();
    else
        row = Init_Data_Item_Skill_By_Pool();
    ++openingsDealt;
    Trace::Emit("offers", {{"cards", CardsJson(m_All_Item_Skill)}, {"row", row}});
    Show_Cards();
    // The canvas may have been resized while the screen was closed.
    if (m_canvas && m_canvas->Size() != m_laidOutFor) Layout(m_canvas->Size());

    Item_Select_Skill* first = m_All_Item_Select_Skills[0];
    ui::FocusNavigation::PushScope(&gameObject(), first ? first->button() : nullptr);
    m_scopePushed = true;
}

void UI_Select_Skill::Perpare_Before_Close_UI() {
    if (m_scopePushed) ui::FocusNavigation::PopScope(&gameObject());
    m_scopePushed = false;
}

void UI_Select_Skill::Refresh_Strips() {
    // Lists the held skills first and pads with placeholders up to kStripSlots, so the loop below
    // can index each slot. Skills beyond that number stay in the list but are not shown.
    auto fill = [](std::vector<Model_Item_Spell>& out, const std::vector<Type_Skill>& held, bool spells) {
        out.clear();
        for (Type_Skill s : held)
            out.push_back(SkillCardUtils::Clone_Item_Magic(s, 0));
        while (out.size() < size_t(kStripSlots))
            out.push_back(spells ? SkillCardUtils::Clone_Item_Hide_Magic_Spell()
                                 : SkillCardUtils::Clone_Item_Hide_Magic_Buff());
    };
    fill(m_All_Item_Spells, m_All_Magic_Spell_And_Super_Player, true);
    fill(m_All_Item_Buffs, m_All_Magic_Buff_Player, false);
    for (int i = 0; i < kStripSlots; ++i) {
        if (Item_Magic* m = m_All_Item_Magic_Spells[size_t(i)]) m->Set_Data(m_All_Item_Spells[size_t(i)]);
        if (Item_Magic* m = m_All_Item_Magic_Buffs[size_t(i)]) m->Set_Data(m_All_Item_Buffs[size_t(i)]);
    }
}

void UI_Select_Skill::Show_Cards() {
    for (int i = 0; i < kCardSlots; ++i) {
        Item_Select_Skill* card = m_All_Item_Select_Skills[size_t(i)];
        if (!card) continue;
        // A short deal hides the leftover cards, which could otherwise still show the previous
        // round's skills.
        bool shown = i < int(m_All_Item_Skill.size());
        card->gameObject().SetActive(shown);
        if (shown) card->Set_Data(this, i, m_All_Item_Skill[size_t(i)]);
    }
}

int UI_Select_Skill::shownCards() const { return std::min(int(m_All_Item_Skill.size()), int(kCardSlots)); }

void UI_Select_Skill::On_Item_Selected(int id, const Model_Item_Skill& model) {
    SoundController::Play_Sound_Clicks();
    // Refuses presses during the opening delay and any second pick in the same round. The click
    // sound has already played by then, even for a refused press.
    if (!m_Is_Ready_Open_UI || m_Is_Selected_Item) return;
    m_Is_Selected_Item = true;
    // Locks each card except the chosen one.
    for (int i = 0; i < kCardSlots; ++i)
        if (Item_Select_Skill* card = m_All_Item_Select_Skills[size_t(i)]) card->Set_Active_BG_Lock(i != id);
    if (m_Anim_Layout) m_Anim_Layout->Play("Close");
    m_Is_Start_Close_UI = true;
    m_Start_Time_Close_UI = Time::unscaledTime();
    Trace::Emit("pick", {{"skill", Type_SkillName(model.type_Skill)}});
    ++picksTaken;
    if (auto* system = SkillSystem::Instance()) system->Upgrade_Skill(model.type_Skill);
    Remove_Skill_From_Pool(model.type_Skill);
}

void UI_Select_Skill::_Anim_Close_UI_Done() {
    Close_UI();
    // With three level-ups waiting, the first close leaves 2 and reopens, the second leaves 1 and
    // reopens, and the third resumes play. The game is not unpaused between rounds.
    if (m_Total_level_Up < 2) {
        GameplayTime::UnPauseGame();
        return;
    }
    m_Total_level_Up -= 1;
    Base_UI::Open_UI();
}

void UI_Select_Skill::Update() {
    float now = Time::unscaledTime();
    if (m_Is_Start_Close_UI && now - m_Start_Time_Close_UI > kCloseSeconds) {
        // Cleared first so that one pick closes the screen once; the return keeps the rest of this
        // step from acting on the state left by the close or the reopening.
        m_Is_Start_Close_UI = false;
        _Anim_Close_UI_Done();
        return;
    }
    // The delay keeps a press made just as the screen appears from choosing a card.
    if (!m_Is_Ready_Open_UI && now - m_Start_Time_Open_UI > kReadySeconds) m_Is_Ready_Open_UI = true;
    if (m_canvas && m_canvas->Size() != m_laidOutFor) Layout(m_canvas->Size());
    // Waits for the same conditions that On_Item_Selected checks, so an automatic pick is not
    // refused and happens once per round.
    if (m_Is_Ready_Open_UI && !m_Is_Selected_Item) AnswerByPolicy();
}

void UI_Select_Skill::AnswerByPolicy() {
    int n = shownCards();
    if (pickPolicy == SkillPickPolicy::None || n == 0) return;
    // The index stays within the cards shown; First takes card 0 without drawing from the random
    // source.
    int i = pickPolicy == SkillPickPolicy::First ? 0 : Random::Global().Range(0, n);
    if (Item_Select_Skill* card = m_All_Item_Select_Skills[size_t(i)]) card->_Btn_Item_OnClick();
}

} // namespace horde
