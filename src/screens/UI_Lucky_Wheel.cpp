/*
 * Runs a chest prize wheel: lights race round sixteen slots, and the prizes they rest on are then
 * paid and shown on a reward screen laid over the wheel. Create builds both screens once,
 * inactive, and they are reused for later chests. An opening goes from OnReadyOpenUI, which pauses
 * play and fills the slots, through a spin press and a stop (pressed or automatic) to ComeToRest,
 * which pays the opening coins and opens the reward screen. That screen pays the prizes, and its
 * continue button leads to OnRewardClosed, which opens the next chest or lets play go on. Since
 * play is paused, timing here uses unscaled time.
 */
#include "screens/UI_Lucky_Wheel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "run/GameplayManager.h"
#include "run/GameplayTime.h"
#include "screens/UI_Select_Skill.h"
#include "services/SoundController.h"
#include "skills/SkillSystem.h"
#include "skills/Utils.h"

namespace horde {

namespace {

constexpr Vector2 kReference{720, 1280};
constexpr int kCanvasOrder = 52;            // above the level-up screen, below the notices
constexpr int kRingSide = 5;                // the 16 slots are the border of a 5 x 5 grid
constexpr float kBotContinueSeconds = 2.0f; // long enough to read the reward screen in a bot-steered window

// Grid cell (column from the left, row from the top) of ring slot i, clockwise from the top-left corner.
std::pair<int, int> RingCell(int i) {
    // Each side owns four cells, beginning with its own corner, so no corner is counted twice.
    // Slot 5 gives {4, 1} on the right side, slot 9 gives {3, 4} on the bottom and slot 13 gives
    // {0, 3} on the left.
    if (i < 4) return {i, 0};
    if (i < 8) return {4, i - 4};
    if (i < 12) return {4 - (i - 8), 4};
    return {0, 4 - (i - 12)};
}

// With both anchors on the parent's bottom-left corner, the size delta is the full size and the
// position is the centre measured from that corner, y upwards. Rows counted from the top must
// therefore be flipped by the caller.
void PlaceAbs(ui::RectTransform& r, Vector2 center, Vector2 size) {
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(center);
    r.SetSizeDelta(size);
}

ui::Text* Label(GameObject& parent, const std::string& name, float size, Color color) {
    ui::Text* t = ui::CreateText(parent, name, "", size);
    t->SetBold(true);
    t->SetColor(color);
    t->SetOutline(3, {0.1f, 0.04f, 0, 1});
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    return t;
}

// A coin bag is written as its amount, while other prizes carry their name and level. The list
// keeps the order it is given.
nlohmann::json PrizesJson(const std::vector<Model_Item_Skill>& shown, int coinsPerBag) {
    nlohmann::json list = nlohmann::json::array();
    for (const Model_Item_Skill& m : shown) {
        if (m.type_Skill == Type_Skill::Coin)
            list.push_back({{"coins", coinsPerBag}});
        else
            list.push_back({{"prize", Type_SkillName(m.type_Skill)}, {"level", m.level}});
    }
    return list;
}

const LuckyWheelData& Data() { return kLuckyWheelTable.Global(); }

} // namespace

// [SECTION] Item_Wheel

void Item_Wheel::Set_Data(int id, const Model_Item_Skill& model, Status_Highlight status) {
    // Slots are reused from one opening to the next, so the selected mark of the previous rest has
    // to be cleared here. The icon is fitted to iconHeight, which Layout sets from the cell size.
    m_Id = id;
    m_Model_Item_Skill = model;
    m_Is_Selected = false;
    if (m_BG_Selected) m_BG_Selected->gameObject().SetActive(false);
    SkillCardUtils::Updat_Icon(model.type_Skill, m_Icon_Item, m_Rec_Icon, iconHeight);
    Set_Status_Hight_Light(status);
}

void Item_Wheel::Set_Status_Hight_Light(Status_Highlight status) {
    // Remembered even without an image, because Refresh_Slots compares against it to skip slots
    // that have not changed.
    m_Status_Highlight = status;
    if (m_BG_Hightlight) m_BG_Hightlight->SetColor(Data().colors.Get_Color_Highlight(int(status)));
}

void Item_Wheel::Set_Selected() {
    m_Is_Selected = true;
    if (m_BG_Selected) m_BG_Selected->gameObject().SetActive(true);
}

// [SECTION] Item_Reward_Spin

void Item_Reward_Spin::Set_Data(int id, const Model_Item_Skill& model) {
    m_Id = id;
    m_Model_Item_Skill = model;
    Fill_Skill_Card(model, view);
    // Comes after Fill_Skill_Card so that the bag's amount is the description that stays on the
    // card.
    if (model.type_Skill == Type_Skill::Coin)
        ui::BindText(view.description, [] {
            return "+" + std::to_string(Data().coinsPerBag) + " " + Localization::Translate("wheel/coins");
        });
}

// [SECTION] UI_Reward_Lucky_Wheel

void UI_Reward_Lucky_Wheel::Open_UI(std::function<void()> actionClose) {
    // Stored before the screen opens; the continue button takes it out again and runs it.
    m_Action_Close = std::move(actionClose);
    Base_UI::Open_UI();
}

void UI_Reward_Lucky_Wheel::OnReadyOpenUI() {
    // Paid here, once per opening: the prizes of the lights, in light order.
    WheelPayout paid =
        PayWheelPrizes(m_UI_Lucky_Wheel->Get_All_Reward(), UI_Lucky_Wheel::SceneSkills(), Data().coinsPerBag);
    // Bag coins are separate from the opening coins, which ComeToRest has already paid. coinsPaid
    // adds up both.
    if (paid.bagCoins > 0) DataSaved::Increase_Coin_In_Game(paid.bagCoins, true);
    m_UI_Lucky_Wheel->coinsPaid += paid.bagCoins;
    Trace::Emit("wheel", {{"lights", int(paid.shown.size())},
                          {"prizes", PrizesJson(paid.shown, Data().coinsPerBag)},
                          {"openingCoins", m_UI_Lucky_Wheel->m_Coin_Reward}});
    // The trace above reports the prizes in light order; this copy is the one reordered for the
    // cards.
    m_All_Skill_reward = paid.shown;
    OrderForRewardScreen(m_All_Skill_reward);
    ui::BindTerm(m_Txt_Title, "wheel/rewards");
    ui::BindTerm(m_Btn_Continue, "wheel/continue");
    // Cards beyond the number of rewards are switched off, since an earlier opening may have shown
    // more of them.
    for (int i = 0; i < kCards; ++i) {
        Item_Reward_Spin* card = m_All_Item_Rewards[size_t(i)];
        if (!card) continue;
        bool shown = i < int(m_All_Skill_reward.size());
        card->gameObject().SetActive(shown);
        if (shown) card->Set_Data(i, m_All_Skill_reward[size_t(i)]);
    }
    // Layout centres the block of cards by the number of rewards, so it must run after
    // m_All_Skill_reward is set.
    m_UI_Lucky_Wheel->RelayOut();
    ui::FocusNavigation::PushScope(&gameObject(), m_Btn_Continue);
}

void UI_Reward_Lucky_Wheel::_Btn_Continue_OnClick() {
    // A press that arrives while the reward screen is inactive is ignored, so it can neither pop
    // the focus scope nor run the callback a second time.
    if (!gameObject().activeSelf()) return;
    SoundController::Play_Sound_Clicks();
    ui::FocusNavigation::PopScope(&gameObject());
    Close_UI();
    // The callback may open the next chest straight away, so the scope is popped and this screen
    // closed first. The action is moved into a local, which keeps it alive while it runs whatever
    // happens to the member.
    if (auto done = std::move(m_Action_Close)) done();
}

// [SECTION] UI_Lucky_Wheel: building

UI_Lucky_Wheel* UI_Lucky_Wheel::Create() {
    ui::Canvas* canvas = ui::CreateCanvas("LuckyWheelCanvas", kReference, 0.5f, kCanvasOrder);
    ui::RectTransform* root = ui::CreateRect(canvas->gameObject(), "UI_Lucky_Wheel");
    root->Stretch();
    GameObject& go = root->gameObject();
    auto* screen = go.AddComponent<UI_Lucky_Wheel>();
    screen->m_canvas = canvas;
    ui::CreateImage(go, "Backdrop", {0.03f, 0.02f, 0.08f, 0.9f})->rect().Stretch();

    screen->m_Txt_Title = Label(go, "Txt_Title", 56, {1, 0.86f, 0.3f, 1});
    screen->m_Txt_Left = Label(go, "Txt_Left", 30, {0.85f, 0.88f, 1, 1});
    screen->m_board = ui::CreateRect(go, "Board");
    ui::Image* boardBack = ui::CreateImage(screen->m_board->gameObject(), "Back", {0.18f, 0.08f, 0.05f, 1});
    boardBack->SetSprite("ui_panel");
    boardBack->SetType(ui::ImageType::Sliced);
    // The negative insets let the panel reach 14 units beyond the board on every side.
    boardBack->rect().Stretch(-14, -14, -14, -14);
    for (int i = 0; i < kWheelSlots; ++i) {
        ui::RectTransform* cell = ui::CreateRect(screen->m_board->gameObject(), "Item_Wheel_" + std::to_string(i));
        auto* item = cell->gameObject().AddComponent<Item_Wheel>();
        item->m_BG_Selected = ui::CreateImage(cell->gameObject(), "BG_Selected", {1, 0.95f, 0.6f, 1});
        // Reaches 6 units outside the cell while the highlight below stays 3 inside it, so the
        // selected image shows as a rim round the slot.
        item->m_BG_Selected->rect().Stretch(-6, -6, -6, -6);
        item->m_BG_Selected->gameObject().SetActive(false);
        item->m_BG_Hightlight = ui::CreateImage(cell->gameObject(), "BG_Hightlight");
        item->m_BG_Hightlight->SetSprite("ui_panel");
        item->m_BG_Hightlight->SetType(ui::ImageType::Sliced);
        item->m_BG_Hightlight->rect().Stretch(3, 3, 3, 3);
        item->m_Icon_Item = ui::CreateImage(cell->gameObject(), "Icon");
        item->m_Icon_Item->SetPreserveAspect(true);
        // The icon is decoration and should not catch pointer hits.
        item->m_Icon_Item->SetRaycastTarget(false);
        item->m_Rec_Icon = &item->m_Icon_Item->rect();
        screen->m_All_Item_Wheels[size_t(i)] = item;
    }
    screen->m_centre = ui::CreateRect(screen->m_board->gameObject(), "Centre");
    screen->m_Txt_Coin_Reward = Label(screen->m_centre->gameObject(), "Txt_Coin_Reward", 64, {1, 0.9f, 0.35f, 1});
    screen->m_Txt_Coin_Reward->rect().Span({0, 0.55f}, {1, 0.95f});
    // Both buttons are given the same place in the centre, which works because at most one is
    // shown at a time: spin until it is pressed, then stop until the stop begins.
    auto button = [&](const char* name) {
        ui::Button* b = ui::CreateButton(screen->m_centre->gameObject(), name, "", 44);
        b->rect()->Span({0.1f, 0.08f}, {0.9f, 0.45f});
        return b;
    };
    screen->m_Btn_Spin = button("Btn_Spin");
    screen->m_Btn_Stop_Spin = button("Btn_Stop_Spin");
    // The handlers capture raw pointers, so the subscriptions are kept in m_subs and dropped in
    // OnDestroy together with the screen.
    screen->m_subs.push_back(screen->m_Btn_Spin->onClick.Subscribe([screen] { screen->_Btn_Spin_OnClick(); }));
    screen->m_subs.push_back(
        screen->m_Btn_Stop_Spin->onClick.Subscribe([screen] { screen->_Btn_Stop_Spin_OnClick(); }));

    // The reward screen over the wheel.
    ui::RectTransform* rewardRoot = ui::CreateRect(go, "UI_Reward_Lucky_Wheel");
    rewardRoot->Stretch();
    GameObject& rgo = rewardRoot->gameObject();
    auto* reward = rgo.AddComponent<UI_Reward_Lucky_Wheel>();
    reward->m_UI_Lucky_Wheel = screen;
    ui::CreateImage(rgo, "Dim", {0.02f, 0.01f, 0.05f, 0.94f})->rect().Stretch();
    reward->m_Txt_Title = Label(rgo, "Txt_Title", 60, {1, 0.86f, 0.3f, 1});
    reward->m_Txt_Title->rect().Span({0, 0.84f}, {1, 0.94f});
    for (int i = 0; i < UI_Reward_Lucky_Wheel::kCards; ++i) {
        ui::Panel* p = ui::CreatePanel(rgo, "Item_Reward_Spin_" + std::to_string(i));
        auto* card = p->gameObject().AddComponent<Item_Reward_Spin>();
        GameObject& c = p->gameObject();
        card->view.icon = ui::CreateImage(c, "Icon");
        card->view.icon->SetPreserveAspect(true);
        card->view.iconRect = &card->view.icon->rect();
        card->view.iconRect->AnchorAt({0, 0.5f}, {80, 0},
                                      {Item_Reward_Spin::kDefaultHeight, Item_Reward_Spin::kDefaultHeight});
        card->view.defaultHeight = 110;
        card->view.title = Label(c, "Txt_Title", 34, {1, 0.92f, 0.6f, 1});
        card->view.title->SetAlignment(ui::TextAnchor::MiddleLeft);
        card->view.title->rect().Stretch(160, 0, 16, 0);
        card->view.title->rect().Span({0, 0.5f}, {1, 0.95f});
        // The anchors span the card's full width, so the delta narrows the text by 176 and the
        // shift below moves it 80 to the right, leaving room for the icon. On a card 620 wide the
        // text is 444 wide and runs from 168 to 612.
        card->view.title->rect().SetSizeDelta({-176, 0});
        card->view.title->rect().SetAnchoredPosition({80, 0});
        card->view.description = ui::CreateText(c, "Txt_Des", "", 24);
        card->view.description->SetAlignment(ui::TextAnchor::MiddleLeft);
        card->view.description->SetColor({0.9f, 0.92f, 1, 1});
        card->view.description->rect().Span({0, 0.05f}, {1, 0.5f});
        card->view.description->rect().SetSizeDelta({-176, 0});
        card->view.description->rect().SetAnchoredPosition({80, 0});
        reward->m_All_Item_Rewards[size_t(i)] = card;
    }
    reward->m_Btn_Continue = ui::CreateButton(rgo, "Btn_Continue", "", 44);
    reward->m_Btn_Continue->rect()->Span({0.2f, 0.12f}, {0.8f, 0.2f}); // clear of the advert banner
    screen->m_subs.push_back(reward->m_Btn_Continue->onClick.Subscribe([reward] { reward->_Btn_Continue_OnClick(); }));
    rgo.SetActive(false);
    screen->m_UI_Reward_Lucky_Wheel = reward;

    // The first layout happens before anything is shown; later ones follow a change of canvas size
    // or a new set of rewards.
    screen->Layout(canvas->Size());
    go.SetActive(false);
    return screen;
}

void UI_Lucky_Wheel::OnDestroy() {
    // m_scopePushed keeps pushes and pops in balance: the scope may already have been popped by
    // ComeToRest or on closing.
    if (m_scopePushed) ui::FocusNavigation::PopScope(&gameObject());
    m_scopePushed = false;
    m_subs.clear();
}

void UI_Lucky_Wheel::Layout(Vector2 size) {
    // Update and OnReadyOpenUI compare the canvas with this size to decide whether a new layout is
    // due.
    m_laidOutFor = size;
    float W = size.x, H = size.y;
    bool wide = W > H * 1.05f;
    // The board is square; the title sits above it (beside it on a wide window's left).
    float side = wide ? std::min(H - 60, W * 0.6f) : std::min(W - 40, H - 330);
    // Keeps the board usable when the margins would leave it tiny or even negative. A 720 x 1280
    // canvas gives min(680, 950) = 680, hence cells of 136.
    side = std::max(side, 250.f);
    float cell = side / kRingSide;
    // On a wide canvas the board stands to the right, with a quarter of the spare width, or at
    // least 30, beyond it. For 1600 x 900 the side is 840, the right margin 190 and the centre
    // (990, 450). On a tall one it sits slightly below the middle: 720 x 1280 gives (360, 620).
    Vector2 centre = wide ? Vector2{W - side / 2 - std::max(30.f, (W - side) * 0.25f), H / 2}
                          : Vector2{W / 2, std::min(H / 2 - 20, H - 200 - side / 2)};
    if (m_board) PlaceAbs(*m_board, centre, {side, side});
    for (int i = 0; i < kWheelSlots; ++i) {
        Item_Wheel* item = m_All_Item_Wheels[size_t(i)];
        if (!item) continue;
        auto [col, row] = RingCell(i);
        // The row is flipped because it counts from the top while y grows upwards. With cells of
        // 136 on a 680 board, slot 0 is centred at (68, 612) and slot 5 at (612, 476).
        PlaceAbs(*item->GetComponent<ui::RectTransform>(),
                 {(float(col) + 0.5f) * cell, side - (float(row) + 0.5f) * cell}, {cell - 6, cell - 6});
        item->iconHeight = cell * 0.7f;
        // The icon was fitted to the old height, so it is fitted again after iconHeight changes.
        SkillCardUtils::Updat_Icon(item->m_Model_Item_Skill.type_Skill, item->m_Icon_Item, item->m_Rec_Icon,
                                   item->iconHeight);
    }
    // The ring leaves the inner 3 x 3 cells free, and the centre takes them less a small margin:
    // 388 units square when a cell is 136.
    if (m_centre) PlaceAbs(*m_centre, {side / 2, side / 2}, {cell * 3 - 20, cell * 3 - 20});
    // Beside a wide board the text fills the space up to its left edge. In the 1600 x 900 case it
    // is 530 wide and runs from 20 to 550, with the board starting at 570.
    float textW = wide ? std::max(200.f, centre.x - side / 2 - 40) : W;
    float textX = wide ? textW / 2 + 20 : W / 2;
    float titleY = wide ? H / 2 + 60 : centre.y + side / 2 + 110;
    if (m_Txt_Title) PlaceAbs(m_Txt_Title->rect(), {textX, titleY}, {textW, 90});
    if (m_Txt_Left) PlaceAbs(m_Txt_Left->rect(), {textX, titleY - 70}, {textW, 50});
    if (UI_Reward_Lucky_Wheel* reward = m_UI_Reward_Lucky_Wheel) {
        // The cards shown stand centred between the heading and the continue button.
        int n = std::clamp(int(reward->m_All_Skill_reward.size()), 1, UI_Reward_Lucky_Wheel::kCards);
        float top = H * 0.8f, bottom = H * 0.22f + 10;
        // The height is worked out for five cards and four gaps of 16 whatever n is, so cards keep
        // their size when fewer are shown. At H = 1280 it is (1024 - 291.6 - 64) / 5, about 133.7.
        float cardH = std::clamp((top - bottom - 4 * 16) / 5, 90.f, 150.f);
        float cardW = std::min(620.f, W - 40);
        float block = float(n) * cardH + float(n - 1) * 16;
        // Centre of the topmost card; the others follow downwards. With H = 1280 and three cards
        // the block is about 433 high, which puts the first centre near 807.5.
        float y0 = (top + bottom) / 2 + block / 2 - cardH / 2;
        for (int i = 0; i < UI_Reward_Lucky_Wheel::kCards; ++i)
            if (Item_Reward_Spin* card = reward->m_All_Item_Rewards[size_t(i)])
                PlaceAbs(*card->GetComponent<ui::RectTransform>(), {W / 2, y0 - float(i) * (cardH + 16)},
                         {cardW, cardH});
    }
}

// [SECTION] UI_Lucky_Wheel: protocol

WheelSkills UI_Lucky_Wheel::SceneSkills() {
    // The callbacks look up the scene's objects at the moment of each call and hold no pointers
    // themselves. Without a SkillSystem the player owns nothing, levels read 0 and upgrades do
    // nothing; without an offers screen nothing is removed from the pool.
    return {.owned =
                [] {
                    SkillSystem* s = SkillSystem::Instance();
                    return s ? s->Get_All_Type_Skill_Player() : std::vector<Type_Skill>{};
                },
            .level =
                [](Type_Skill t) {
                    SkillSystem* s = SkillSystem::Instance();
                    return s ? s->Get_Current_Level_Skill(Type_SkillName(t)) : 0;
                },
            .upgrade =
                [](Type_Skill t) {
                    if (SkillSystem* s = SkillSystem::Instance()) s->Upgrade_Skill(t);
                },
            .fullStar = [] { return Utils::Check_Is_Full_Star_Skill(); },
            .removeFromPool =
                [](Type_Skill t) {
                    if (UI_Select_Skill* offers = UI_Select_Skill::Current()) offers->Remove_Skill_From_Pool(t);
                }};
}

void UI_Lucky_Wheel::Open_UI(int total_Chest) {
    // Counts the chests still to open, including the current one. Zero or a negative number is
    // treated as one.
    m_Total_Chest = std::max(1, total_Chest);
    Base_UI::Open_UI();
}

void UI_Lucky_Wheel::OnReadyOpenUI() {
    GameplayTime::PauseGame();
    // In test mode the chest type set beforehand is kept instead of being taken from the run.
    if (!m_Is_Test_Mode)
        if (GameplayManager* manager = GameplayManager::Instance()) m_Type_Total_Item_Spin = manager->Get_Type_Chest();
    ++openings;
    // The chest type doubles as the index into the speed, trail and coin tables, so its values
    // must stay within their sizes.
    int size = int(m_Type_Total_Item_Spin);
    const LuckyWheelData& data = Data();
    spin.Reset(data.speeds[size_t(size)], data.trails[size_t(size)], SelectorCount(m_Type_Total_Item_Spin),
               data.autoStopSeconds);
    m_Coin_Reward = data.openingCoins[size_t(size)];
    // Below zero means the lights have not come to rest in this opening; the bot's continue press
    // depends on it.
    m_restAt = -1;
    // Starts the clock afresh, so the first Update does not count the time the wheel was closed as
    // one huge frame.
    m_prevUnscaled = Time::unscaledTime();
    if (m_UI_Reward_Lucky_Wheel) m_UI_Reward_Lucky_Wheel->gameObject().SetActive(false);
    if (m_Txt_Coin_Reward) m_Txt_Coin_Reward->SetText("0");
    ui::BindTerm(m_Txt_Title, "wheel/title");
    // The numbers are captured by value, so the text keeps describing this opening even after
    // m_Total_Chest is lowered.
    ui::BindText(m_Txt_Left, [lights = SelectorCount(m_Type_Total_Item_Spin), chests = m_Total_Chest] {
        return Localization::Translate("wheel/lights") + " " + std::to_string(lights) + "   " +
               Localization::Translate("wheel/chests") + " " + std::to_string(chests);
    });
    ui::BindTerm(m_Btn_Spin, "wheel/spin");
    ui::BindTerm(m_Btn_Stop_Spin, "wheel/stop");
    if (m_Btn_Spin) m_Btn_Spin->gameObject().SetActive(true);
    if (m_Btn_Stop_Spin) m_Btn_Stop_Spin->gameObject().SetActive(false);
    Fill_Prizes();
    // The window may have been resized while the wheel was inactive and its Update did not run.
    if (m_canvas && m_canvas->Size() != m_laidOutFor) Layout(m_canvas->Size());
    // The range ends one second past the automatic stop, so some bot spins are stopped by hand and
    // others run out by themselves. With an automatic stop at 5 seconds the draw would lie between
    // 0.2 and 6.
    botStopAfter = answeredByBot ? Random::Global().Range(0.2f, data.autoStopSeconds + 1) : -1;
    // Drops a scope left from an earlier opening, so the wheel never holds two.
    if (m_scopePushed) ui::FocusNavigation::PopScope(&gameObject());
    ui::FocusNavigation::PushScope(&gameObject(), m_Btn_Spin);
    m_scopePushed = true;
}

void UI_Lucky_Wheel::Perpare_Before_Close_UI() {
    if (m_scopePushed) ui::FocusNavigation::PopScope(&gameObject());
    m_scopePushed = false;
}

void UI_Lucky_Wheel::Fill_Prizes() {
    // m_All_Skill_Supers goes in along with the random source; Update later passes its size to the
    // spin. The slots are then reset to no highlight and no selection.
    m_All_Item_Skill = FillWheelPrizes(SceneSkills(), Random::Global(), m_All_Skill_Supers);
    for (int i = 0; i < kWheelSlots; ++i)
        if (Item_Wheel* item = m_All_Item_Wheels[size_t(i)])
            item->Set_Data(i, m_All_Item_Skill[size_t(i)], Status_Highlight::None);
}

void UI_Lucky_Wheel::Refresh_Slots() {
    for (int i = 0; i < kWheelSlots; ++i)
        if (Item_Wheel* item = m_All_Item_Wheels[size_t(i)]) {
            Status_Highlight h = spin.slots()[size_t(i)];
            // Repaints just the slots whose status differs from the one they show, as this runs on
            // every spinning frame.
            if (item->m_Status_Highlight != h) item->Set_Status_Hight_Light(h);
        }
}

void UI_Lucky_Wheel::_Btn_Spin_OnClick() {
    // One spin per opening: pressed() stays set until OnReadyOpenUI resets the spin.
    if (!isUIOpening || spin.pressed()) return;
    SoundController::Play_Sound_Clicks();
    // Kept as well as passed on, because the bot measures its stop delay from this moment.
    m_spinPressAt = Time::unscaledTime();
    spin.Spin(m_spinPressAt, Random::Global().Range(0, 15));
    if (m_Btn_Spin) m_Btn_Spin->gameObject().SetActive(false);
    if (m_Btn_Stop_Spin) m_Btn_Stop_Spin->gameObject().SetActive(true);
    // The focused spin button has just been hidden, so focus moves to the one that replaced it.
    ui::FocusNavigation::SetFocus(m_Btn_Stop_Spin);
}

void UI_Lucky_Wheel::_Btn_Stop_Spin_OnClick() {
    // A stop counts once, and only while the lights run. It merely begins the stop: Update keeps
    // driving the spin until it reports rest.
    if (!spin.spinning() || spin.stopping()) return;
    SoundController::Play_Sound_Clicks();
    spin.Stop();
    if (m_Btn_Stop_Spin) m_Btn_Stop_Spin->gameObject().SetActive(false);
}

void UI_Lucky_Wheel::PressFocused() {
    if (!gameObject().activeInHierarchy()) return;
    // The reward screen is asked first, because the spin still counts as pressed while that screen
    // is showing and the press would otherwise go to the stop button.
    if (m_UI_Reward_Lucky_Wheel && m_UI_Reward_Lucky_Wheel->gameObject().activeSelf())
        m_UI_Reward_Lucky_Wheel->_Btn_Continue_OnClick();
    else if (!spin.pressed())
        _Btn_Spin_OnClick();
    else
        _Btn_Stop_Spin_OnClick();
}

std::vector<Model_Item_Skill> UI_Lucky_Wheel::Get_All_Reward() const {
    std::vector<Model_Item_Skill> out;
    // Heads are slot indexes, so the prize is read from the same list that filled the slots, one
    // entry per light.
    for (int h : spin.heads())
        out.push_back(m_All_Item_Skill[size_t(h)]);
    return out;
}

void UI_Lucky_Wheel::Update() {
    float now = Time::unscaledTime();
    float dt = now - m_prevUnscaled;
    // Updated before the early returns below, so the next step covers one frame even after frames
    // in which the wheel did not spin.
    m_prevUnscaled = now;
    if (m_canvas && m_canvas->Size() != m_laidOutFor) Layout(m_canvas->Size());
    if (!isUIOpening) return;
    // Space presses what is showing, as Enter and the pad's A press the focused button.
    if (Input::GetKeyDown(KeyCode::Space)) {
        PressFocused();
        // The press may have been the last continue, which closes the wheel; nothing below should
        // then run.
        if (!gameObject().activeSelf()) return;
    }
    if (answeredByBot) {
        if (!spin.pressed()) _Btn_Spin_OnClick();
        // The bot's stop comes at its drawn moment; past the automatic stop it never presses.
        else if (spin.spinning() && !spin.stopping() && now - m_spinPressAt >= botStopAfter)
            _Btn_Stop_Spin_OnClick();
        else if (m_restAt >= 0 && now - m_restAt > kBotContinueSeconds && m_UI_Reward_Lucky_Wheel &&
                 m_UI_Reward_Lucky_Wheel->gameObject().activeSelf())
            m_UI_Reward_Lucky_Wheel->_Btn_Continue_OnClick();
        if (!gameObject().activeSelf()) return;
    }
    if (!spin.spinning()) return;
    // Sampled before the spin advances so that an automatic stop can be noticed and the button
    // hidden. A pressed stop has already hidden it.
    bool wasStopping = spin.stopping();
    bool rested = spin.Update(now, dt, m_All_Item_Skill, int(m_All_Skill_Supers.size()));
    if (spin.stopping() && !wasStopping && m_Btn_Stop_Spin) m_Btn_Stop_Spin->gameObject().SetActive(false);
    if (m_Txt_Coin_Reward)
        m_Txt_Coin_Reward->SetText(std::to_string(int(std::ceil(spin.coinShare() * float(m_Coin_Reward)))));
    // Painted before ComeToRest, so the final lights are in place when their slots are marked as
    // selected.
    Refresh_Slots();
    if (rested) ComeToRest();
}

void UI_Lucky_Wheel::ComeToRest() {
    // Starts the delay after which the bot presses continue.
    m_restAt = Time::unscaledTime();
    for (int h : spin.heads())
        if (Item_Wheel* item = m_All_Item_Wheels[size_t(h)]) item->Set_Selected();
    if (m_Txt_Coin_Reward) m_Txt_Coin_Reward->SetText(std::to_string(m_Coin_Reward));
    // The whole opening amount is paid here, not the share on the counter. The prizes under the
    // lights are paid later, when the reward screen opens.
    DataSaved::Increase_Coin_In_Game(m_Coin_Reward, true);
    coinsPaid += m_Coin_Reward;
    // The wheel gives up its focus scope before the reward screen pushes its own, so the two do
    // not stack.
    if (m_scopePushed) ui::FocusNavigation::PopScope(&gameObject());
    m_scopePushed = false;
    if (m_UI_Reward_Lucky_Wheel) m_UI_Reward_Lucky_Wheel->Open_UI([this] { OnRewardClosed(); });
}

void UI_Lucky_Wheel::OnRewardClosed() {
    // The wheel closes between chests too, and reopening prepares a fresh spin. With three chests
    // the count goes 3, 2, 1, and closing the third reward takes the branch below.
    Close_UI();
    if (m_Total_Chest < 2) {
        // Another pausing screen opened meanwhile keeps play paused.
        UI_Select_Skill* offers = UI_Select_Skill::Current();
        if (!(offers && offers->gameObject().activeInHierarchy())) GameplayTime::UnPauseGame();
        return;
    }
    // Play has stayed paused up to here. The base method is called directly because Open_UI with a
    // count would start the number of chests anew.
    m_Total_Chest -= 1;
    Base_UI::Open_UI();
}

} // namespace horde
