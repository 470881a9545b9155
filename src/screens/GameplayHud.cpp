// The HUD's widgets: laid out on a 1080x1920 reference canvas with anchors,
// so the same layer fits a tall phone and a wide desktop window.
#include <string>

#include "hero/Type_Skill.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "run/DigitalClock.h"
#include "screens/Animations.h"
#include "screens/CoinBars.h"
#include "screens/DamagePopup.h"
#include "screens/GameplayUI.h"
#include "screens/HudReadouts.h"
#include "screens/Notice_Progress_Not_Saved.h"
#include "screens/RunScreens.h"
#include "screens/SkillCDBar.h"
#include "screens/SkillCards.h"
#include "screens/UI_Lucky_Wheel.h"
#include "screens/UI_Navigation.h"
#include "screens/UI_Settings.h"

namespace horde {
namespace {

// Backing is the one user of this colour, so the counters and the cooldown row change together.
constexpr Color kBackingColor{0.02f, 0.03f, 0.06f, 0.55f};

// A bar that shows a value and takes no input.
ui::Slider* Bar(GameObject& parent, const std::string& name, Color fill) {
    ui::Slider* s = ui::CreateSlider(parent, name, 0);
    ui::ColorBlock colors = s->colors();
    colors.disabled = Color::White(); // a read-out, not a control: drawn at its own colour
    s->SetColors(colors);
    // A slider that cannot be used is drawn with its disabled colour, which is why that colour was
    // set to white first. Without it the fill would be tinted.
    s->SetInteractable(false);
    // The parts are found by name. A missing "Handle" or "Fill" is passed over, leaving that part
    // of the slider as it was made.
    if (Transform* handle = s->transform().Find("Handle")) handle->gameObject().SetActive(false);
    if (Transform* f = s->transform().Find("Fill"))
        if (auto* img = f->gameObject().GetComponent<ui::Image>()) img->SetColor(fill);
    return s;
}

// The shared look of the HUD's text, bold with a dark outline, so a change here reaches TermLabel
// and the counters too.
ui::Text* Label(GameObject& parent, const std::string& name, const std::string& text, float size,
                ui::TextAnchor align) {
    ui::Text* t = ui::CreateText(parent, name, text, size);
    t->SetBold(true);
    t->SetAlignment(align);
    t->SetOutline(3, {0.05f, 0.05f, 0.08f, 0.9f});
    return t;
}

// A label that follows the language.
ui::Text* TermLabel(GameObject& parent, const std::string& name, const std::string& term, float size,
                    ui::TextAnchor align) {
    // The text starts empty because the bound term supplies it; a string passed here would be
    // replaced.
    ui::Text* t = Label(parent, name, "", size, align);
    ui::BindTerm(t, term);
    return t;
}

// A dark see-through panel on the object itself, drawn under its children:
// the horde passing under a read-out must not swallow it.
ui::Image* Backing(GameObject& o) {
    // The image sits on the object itself, not on a child, so that children draw over it whatever
    // order they are added in. It ignores raycasts, so a press on it can reach what lies below.
    auto* back = o.AddComponent<ui::Image>();
    back->SetSprite("ui_panel");
    back->SetType(ui::ImageType::Sliced);
    back->SetColor(kBackingColor);
    back->SetRaycastTarget(false);
    return back;
}

// Icon and number side by side, anchored at `corner` of the parent.
ui::Text* Counter(GameObject& parent, const std::string& name, const std::string& icon, Vector2 corner,
                  Vector2 offset) {
    ui::RectTransform* box = ui::CreateRect(parent, name);
    box->AnchorAt(corner, offset, {260, 72});
    Backing(box->gameObject());
    ui::Image* img = ui::CreateImage(box->gameObject(), "Icon");
    img->SetSprite(icon);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    // The icon takes the left 64 units of the 260 wide box. The number starts at 76, a gap of 12,
    // which leaves it 184 units.
    img->rect().AnchorAt({0, 0.5f}, {0, 0}, {64, 64});
    ui::Text* t = Label(box->gameObject(), "Value", "0", 48, ui::TextAnchor::MiddleLeft);
    t->rect().Stretch(76, 0, 0, 0);
    return t;
}

// A full-canvas screen root, closed.
GameObject* ScreenRoot(GameObject& parent, const std::string& name, float dim) {
    // The root is still active when it is returned. Each builder fills it first and then
    // deactivates it, so a new screen has to do the same or it will show from the start.
    ui::RectTransform* r = ui::CreateRect(parent, name);
    r->Stretch();
    // The shade is the first child, so a panel added afterwards draws over it. A dim of 0 makes no
    // shade at all.
    if (dim > 0) {
        ui::Image* shade = ui::CreateImage(r->gameObject(), "Dim", {0, 0, 0, dim});
        shade->rect().Stretch();
    }
    return &r->gameObject();
}

// The size is in canvas units and does not follow the parent. The widest panel here is 1000, which
// leaves 40 on either side of a canvas 1080 wide.
ui::Panel* CentrePanel(GameObject& parent, Vector2 size) {
    ui::Panel* p = ui::CreatePanel(parent, "Panel");
    p->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, size);
    return p;
}

// Holds the subscriptions on the GameplayUI's own object, so the links made while building last
// beyond the build functions.
struct ButtonLinks : Component {
    std::vector<Subscription> subs;
};

} // namespace

// The widgets are made bottom layer first: a later sibling draws over an
// earlier one, so the order of the steps below is the order on screen.
void GameplayUI::BuildWidgets() {
    // The canvas doubles as the mark that the build has been done. A second call would otherwise
    // make another set of widgets and link the buttons again.
    if (canvas) return;
    DamagePopup::RegisterTemplate();
    canvas = ui::CreateCanvas("GameplayUICanvas");
    GameObject& root = canvas->gameObject();
    // A reference to the vector inside the component, handed on to the builders, so each link they
    // add ends up there and not in a local copy.
    std::vector<Subscription>& buttonLinks = gameObject().AddComponent<ButtonLinks>()->subs;

    BuildPlayFieldLayers(root);
    // Only the read-outs go under the safe area. The banners, screens and flash are given the
    // root, since their shades and bands should reach the screen's edges.
    GameObject& top = BuildSafeArea(root);
    BuildTopReadouts(top, buttonLinks);
    BuildSkillCooldownRow(top);
    BuildWarningBanners(root);
    BuildPlaceholderScreens(root, buttonLinks);
    BuildFlash(root);
}

// The play field's layers, bottom first: warning tint, pointers, joystick, the red edge of a hurt.
void GameplayUI::BuildPlayFieldLayers(GameObject& root) {
    // Its alpha is the pulse's full strength.
    ui::Image* tint = ui::CreateImage(root, "WarningScreen", {0.85f, 0.05f, 0.05f, 0.32f});
    tint->rect().Stretch();
    tint->SetRaycastTarget(false);
    // Left active here; BuildWarningBanners closes it later in the build.
    warningScreen = &tint->gameObject();
    warningScreenEffect = warningScreen->AddComponent<WarningScreen>();
    warningScreenEffect->image = tint;

    BuildOffScreenPointers(root);

    auto* stick = GameObject::Create("Joystick", &root.transform());
    stick->AddComponent<ui::RectTransform>()->Stretch();
    stick->AddComponent<ui::JoystickView>();
    m_Obj_Joystick = stick;
    // Applies the current m_joystick setting to the new object, so the stick starts shown or
    // hidden accordingly.
    m_Obj_Joystick->SetActive(m_joystick);

    // The red edge of a hurt: over the play field, under every read-out.
    ui::RectTransform* hurtRect = ui::CreateRect(root, "HurtVignette");
    hurtRect->Stretch();
    auto* hurt = hurtRect->gameObject().AddComponent<ui::EdgeGlow>();
    // Starts with an alpha of 0 as well as on an inactive object, so activating it alone shows no
    // red.
    hurt->SetColor({0.9f, 0.04f, 0.06f, 0});
    hurt->SetWidth(170);
    hurtRect->gameObject().SetActive(false);
    hurtVignette = hurtRect->gameObject().AddComponent<HurtVignette>();
    hurtVignette->image = hurt;
}

// The arrows at the screen's edge that point at the caged minion and the golden chest.
void GameplayUI::BuildOffScreenPointers(GameObject& root) {
    ui::RectTransform* navRoot = ui::CreateRect(root, "UI_Navigation");
    // Stretched over the canvas, so that positions inside it match canvas positions.
    navRoot->Stretch();
    navigation = navRoot->gameObject().AddComponent<UI_Navigation>();
    // Makes one closed pointer. The arrow and the icon are separate children of the holder, so
    // turning the arrow leaves the icon upright, and moving the holder moves both.
    auto pointer = [&](const char* name, const char* icon, Color color) {
        ui::RectTransform* holder = ui::CreateRect(navRoot->gameObject(), name);
        // Both anchors on the corner make the holder's anchored position a plain offset from it,
        // with no dependence on the canvas size.
        holder->SetAnchors({0, 0}, {0, 0});
        holder->SetSizeDelta({110, 110});
        auto* arrowObj = GameObject::Create("Arrow", &holder->transform());
        arrowObj->AddComponent<ui::RectTransform>()->Stretch();
        auto* arrow = arrowObj->AddComponent<UI_Arrow>();
        arrow->SetSprite("hud_arrow");
        arrow->SetColor(color);
        arrow->SetRaycastTarget(false);
        ui::Image* img = ui::CreateImage(holder->gameObject(), "Icon");
        img->SetSprite(icon);
        img->SetPreserveAspect(true);
        img->SetRaycastTarget(false);
        img->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {56, 56});
        holder->gameObject().SetActive(false);
        return holder;
    };
    navigation->minionArrow = pointer("MinionArrow", "hud_cage", {0.55f, 0.85f, 1, 1});
    navigation->goldenChestArrow = pointer("GoldenChestArrow", "pickup_chest_gold", {1, 0.84f, 0.2f, 1});
}

// The top of the screen, inside the safe area; it carries the notice that the profile cannot be saved.
GameObject& GameplayUI::BuildSafeArea(GameObject& root) {
    // Everything placed under this rectangle keeps clear of screen cut-outs, because its edges
    // follow the safe area and the children are anchored to them.
    ui::RectTransform* safe = ui::CreateRect(root, "SafeArea");
    safe->Stretch();
    safe->SetFitSafeArea(true);
    GameObject& top = safe->gameObject();
    Notice_Progress_Not_Saved::Create(top); // home: shown while the profile cannot be saved
    return top;
}

// Experience bar and level, kill and coin counters, the clock, the pause button and the boss bar.
void GameplayUI::BuildTopReadouts(GameObject& top, std::vector<Subscription>& buttonLinks) {
    xpSlider = Bar(top, "XPBar", {0.3f, 0.7f, 1, 1});
    xpSlider->rect()->SetAnchors({0, 1}, {1, 1});
    xpSlider->rect()->SetPivot({0.5f, 1});
    // The bar stretches with the width, less 188, and is shifted left by 70. On a width of 1080 it
    // is 892 wide and runs from 24 to 916, which leaves 164 at the right for the level label.
    // Change the two numbers together to keep the left margin of 24.
    xpSlider->rect()->SetAnchoredPosition({-70, -12});
    xpSlider->rect()->SetSizeDelta({-188, 44});
    levelNumberText = Label(top, "Level", "", 40, ui::TextAnchor::MiddleRight);
    levelNumberText->rect().AnchorAt({1, 1}, {-20, -8}, {124, 52});

    // The text and the signal are set after the component is added. If Awake has already run
    // without them, SignalCounter's Start listens and draws again.
    killBar = top.AddComponent<Layout_Kill_Bar>();
    killBar->m_Txt_Sum_Enemy_Die = Counter(top, "Layout_Kill_Bar", "hud_skull", {0, 1}, {24, -72});
    killBar->m_Live_Data_Sum_Enemy_Die = &DataSaved::SumEnemyDieSignal();
    coinBar = top.AddComponent<Layout_Coin_Bar>();
    // The rows are 78 apart and the boxes 72 high, so 6 units stay free between the kill and coin
    // counters.
    coinBar->m_Txt_Sum_Coin = Counter(top, "Layout_Coin_Bar", "hud_coin", {0, 1}, {24, -150});
    coinBar->m_Live_Data_Coin_In_game = &DataSaved::CoinInGameSignal();

    clockText = Label(top, "Clock", "00:00", 72, ui::TextAnchor::MiddleCenter);
    clockText->rect().AnchorAt({0.5f, 1}, {0, -70}, {360, 96});
    // The clock is looked up on the GameplayUI's object, not on the canvas. Without one the label
    // stays at "00:00". The lambda copies the label's pointer, so it does not read clockText again
    // later.
    if (auto* clock = gameObject().GetComponent<DigitalClock>())
        clock->timeText = [t = clockText](const std::string& s) { t->SetText(s); };

    pauseButton = ui::CreateButton(top, "Pause", "");
    pauseButton->rect()->AnchorAt({1, 1}, {-24, -76}, {110, 110});
    ui::Image* pauseIcon = ui::CreateImage(pauseButton->gameObject(), "Icon");
    pauseIcon->SetSprite("hud_pause");
    // The icon lies over the button, so it must let presses through to it. The inset of 22 on each
    // side leaves 66 of the 110 units.
    pauseIcon->SetRaycastTarget(false);
    pauseIcon->rect().Stretch(22, 22, 22, 22);
    buttonLinks.push_back(pauseButton->onClick.Subscribe([this] { OnPauseButtonClick(); }));

    bossHealthBarSlider = Bar(top, "BossHealthBar", {0.9f, 0.15f, 0.2f, 1});
    // The width comes from the anchors alone, as the size delta is 0 across: 76 percent of the
    // parent, about 821 units on a width of 1080.
    bossHealthBarSlider->rect()->SetAnchors({0.12f, 1}, {0.88f, 1});
    bossHealthBarSlider->rect()->SetPivot({0.5f, 1});
    bossHealthBarSlider->rect()->SetAnchoredPosition({0, -196});
    bossHealthBarSlider->rect()->SetSizeDelta({0, 40});
    // Starts full, then hidden, so it does not open on an empty bar.
    bossHealthBarSlider->SetValue(1, false);
    bossHealthBarSlider->gameObject().SetActive(false);
}

// Skill cooldown icons: a row under the counters, one closed slot per skill.
void GameplayUI::BuildSkillCooldownRow(GameObject& top) {
    ui::RectTransform* cdRow = ui::CreateRect(top, "SkillCDBar");
    cdRow->SetAnchors({0, 1}, {1, 1});
    cdRow->SetPivot({0, 1});
    cdRow->SetAnchoredPosition({24, -250});
    // Margins of 24 on both sides: the row is 48 narrower than its parent and starts 24 in, so a
    // width of 1080 gives 1032.
    cdRow->SetSizeDelta({-48, 96});
    skillCDBar = cdRow->gameObject().AddComponent<SkillCDBar>();
    {
        // First child of the row, so it draws under the icons; the bar sizes it to the icons shown.
        ui::RectTransform* back = ui::CreateRect(cdRow->gameObject(), "Backing");
        back->SetAnchors({0, 1}, {0, 1});
        back->SetPivot({0, 1});
        skillCDBar->backing = Backing(back->gameObject());
        back->gameObject().SetActive(false);
    }
    // The loop takes its length from the bar's own array, so each entry gets a slot and none stays
    // without one.
    for (size_t i = 0; i < skillCDBar->items.size(); ++i)
        BuildSkillCooldownSlot(cdRow->gameObject(), i);
}

// Slot i of the cooldown row (the eight spells, then the supers): its backing, the
// skill's icon (or its code when it has none) and the radial fill that empties as
// the cooldown runs; closed.
void GameplayUI::BuildSkillCooldownSlot(GameObject& row, size_t i) {
    // Indexes 0 to 7 are used directly as skill values, and from 8 on they count up from SSA01: 8
    // is SSA01 itself and 9 the value after it. This needs both groups of the enum to be without
    // gaps and in slot order.
    Type_Skill skill = i < 8 ? Type_Skill(int(i)) : Type_Skill(int(Type_Skill::SSA01) + int(i) - 8);
    ui::RectTransform* slot = ui::CreateRect(row, "CD_" + Type_SkillName(skill));
    slot->SetAnchors({0, 1}, {0, 1});
    slot->SetPivot({0, 1});
    slot->SetSizeDelta({84, 84});
    ui::Image* back = slot->gameObject().AddComponent<ui::Image>();
    back->SetSprite("hud_cd_back");
    back->SetRaycastTarget(false);
    const Data_Sprite_Icon& icons = SkillCardData::Global().m_Data_Sprite_Icon;
    // The two kinds of skill have separate icon lookups, each taking the skill's enum value, not
    // the slot index. An empty name leads to the text code further down.
    std::string iconName = i < 8 ? icons.Get_Icon_Magic_Spell(int(skill)) : icons.Get_Icon_Magic_Super(int(skill));
    if (!iconName.empty()) {
        ui::Image* icon = ui::CreateImage(slot->gameObject(), "Icon");
        icon->SetSprite(iconName);
        icon->SetPreserveAspect(true);
        icon->SetRaycastTarget(false);
        icon->rect().Stretch(8, 8, 8, 8);
    }
    // Made after the icon, so the half-transparent fill draws over it. The first eight slots are
    // tinted blue, the others orange.
    ui::Image* fill = ui::CreateImage(slot->gameObject(), "Fill",
                                      i < 8 ? Color{0.45f, 0.8f, 1, 0.45f} : Color{1, 0.55f, 0.2f, 0.45f});
    fill->SetSprite("hud_cd_fill");
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(ui::FillMethod::Radial360);
    fill->SetRaycastTarget(false);
    fill->rect().Stretch(6, 6, 6, 6);
    // The code comes after the fill, so it stays readable on top of it.
    if (iconName.empty()) {
        ui::Text* code = Label(slot->gameObject(), "Code", Type_SkillName(skill), 22, ui::TextAnchor::MiddleCenter);
        code->rect().Stretch();
    }
    auto* item = slot->gameObject().AddComponent<SkillCDItem>();
    item->skillIcon = fill;
    // Stored under the same index the skill was worked out from, so a slot's place in the array
    // tells which skill it shows.
    skillCDBar->items[i] = item;
    slot->gameObject().SetActive(false);
}

// The boss and horde warning banners, closed; the warning tint closes with them.
void GameplayUI::BuildWarningBanners(GameObject& root) {
    // Both banners come from this one recipe and share the same place, so if both are open the one
    // made later covers the other.
    auto banner = [&](const char* name, const char* term) {
        ui::Image* band = ui::CreateImage(root, name, {0.35f, 0.02f, 0.02f, 0.8f});
        band->SetSprite("hud_banner");
        band->SetType(ui::ImageType::Sliced);
        band->SetRaycastTarget(false);
        // Equal vertical anchors fix the band at 60 percent of the height. It spans the full
        // width, and the size delta alone makes it 150 high.
        band->rect().SetAnchors({0, 0.6f}, {1, 0.6f});
        band->rect().SetSizeDelta({0, 150});
        ui::Text* t = TermLabel(band->gameObject(), "Text", term, 64, ui::TextAnchor::MiddleCenter);
        t->SetColor({1, 0.9f, 0.3f, 1});
        t->rect().Stretch();
        band->gameObject().SetActive(false);
        return &band->gameObject();
    };
    warningBoss = banner("WarningBoss", "hud/warning_boss");
    warningEnemyScreen = banner("WarningEnemyScreen", "hud/warning_horde");
    // The tint was made by BuildPlayFieldLayers, so that step has to run before this one;
    // warningScreen would not point at it otherwise.
    warningScreen->SetActive(false);
}

// The run's screens that this layer holds, each on its own object, closed.
// A revive or result screen set before the build is kept.
void GameplayUI::BuildPlaceholderScreens(GameObject& root, std::vector<Subscription>& buttonLinks) {
    BuildLuckyWheelScreen(root);
    BuildMinionScreen(root, buttonLinks);
    BuildPauseScreen(root, buttonLinks);
    // When a screen is kept, its builder is skipped whole, so its buttons get no links here and
    // must have been linked by whoever set it.
    if (!m_UI_Revive) BuildReviveScreen(root, buttonLinks);
    if (!m_UI_Win_Lose) BuildResultScreen(root, buttonLinks);
}

void GameplayUI::BuildLuckyWheelScreen(GameObject& root) {
    (void)root; // the wheel has a canvas of its own, above the level-up screen's
    m_UI_Lucky_Wheel = UI_Lucky_Wheel::Create();
}

void GameplayUI::BuildMinionScreen(GameObject& root, std::vector<Subscription>& buttonLinks) {
    GameObject* o = ScreenRoot(root, "UI_Minion", 0.55f);
    m_UI_Minion = o->AddComponent<UI_Minion>();
    // The lambda below copies this pointer, so the button stays tied to this screen even if the
    // member is set to another.
    UI_Minion* popup = m_UI_Minion;
    ui::Panel* p = CentrePanel(*o, {760, 620});
    ui::Text* title = TermLabel(p->gameObject(), "Title", "hud/minion", 64, ui::TextAnchor::MiddleCenter);
    // Span takes fractions of the panel, measured from the bottom left. Here that is 92 percent of
    // 760 by 16 percent of 620, about 699 by 99 units. The other labels are stacked downwards in
    // the same way.
    title->rect().Span({0.04f, 0.8f}, {0.96f, 0.96f});
    popup->levelText = Label(p->gameObject(), "Level", "", 56, ui::TextAnchor::MiddleCenter);
    popup->levelText->rect().Span({0.04f, 0.62f}, {0.64f, 0.78f});
    popup->levelText->SetColor({1, 0.85f, 0.3f, 1});
    popup->numberMinionText = Label(p->gameObject(), "Number", "", 72, ui::TextAnchor::MiddleCenter);
    popup->numberMinionText->rect().Span({0.64f, 0.6f}, {0.96f, 0.8f});
    popup->numberMinionText->SetBold(true);
    popup->description = Label(p->gameObject(), "Description", "", 40, ui::TextAnchor::MiddleCenter);
    popup->description->rect().Span({0.06f, 0.3f}, {0.94f, 0.58f});
    // The box has a fixed share of the panel, so a longer text is made smaller to fit it.
    popup->description->SetShrinkToFit(0.5f);
    popup->closeButton = ui::CreateTermButton(p->gameObject(), "Close", "ui/ok");
    popup->closeButton->rect()->Span({0.25f, 0.06f}, {0.75f, 0.24f});
    buttonLinks.push_back(popup->closeButton->onClick.Subscribe([popup] { popup->_Btn_Close_OnClick(); }));
    o->SetActive(false);
}

// One strip slot of the pause screen: an empty frame, or the skill's icon, its
// stars and the damage it has dealt.
static Item_UI_Spell* StripSlot(GameObject& strip, const std::string& name, size_t i) {
    ui::RectTransform* r = ui::CreateRect(strip, name);
    // Slots divide the strip evenly. Slot i runs from w * i + 0.01 to w * (i + 1) - 0.01, which
    // leaves a gap of 0.02 between neighbours whatever kSlots is.
    float w = 1.0f / float(UI_Pause::kSlots);
    r->Span({w * float(i) + 0.01f, 0}, {w * float(i + 1) - 0.01f, 1});
    auto* slot = r->gameObject().AddComponent<Item_UI_Spell>();
    ui::Image* inactive = ui::CreateImage(r->gameObject(), "Inactive", {1, 1, 1, 0.12f});
    inactive->rect().Span({0.08f, 0.36f}, {0.92f, 0.9f});
    slot->m_Obj_Inactive = &inactive->gameObject();
    ui::RectTransform* active = ui::CreateRect(r->gameObject(), "Active");
    active->Stretch();
    slot->m_Obj_Active = &active->gameObject();
    slot->m_Icon_Item = ui::CreateImage(*slot->m_Obj_Active, "Icon_Item");
    slot->m_Rec_Icon = &slot->m_Icon_Item->rect();
    // Both anchors sit on one point, so the icon does not stretch with the slot. Its size comes
    // from its size delta, reached through m_Rec_Icon.
    slot->m_Rec_Icon->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    ui::RectTransform* stars = ui::CreateRect(*slot->m_Obj_Active, "Stars");
    stars->Span({0, 0.2f}, {1, 0.32f});
    for (int k = 0; k < SkillCardUtils::kStars; ++k) {
        ui::Image* star = ui::CreateImage(stars->gameObject(), "Star_" + std::to_string(k));
        // Each star takes a fifth of the row: the third, with k of 2, covers 0.4 to 0.6. The row
        // has room for five, so a larger kStars needs a smaller share.
        star->rect().Span({0.2f * float(k), 0}, {0.2f * float(k + 1), 1});
        slot->m_Icon_Stars[size_t(k)] = star;
    }
    slot->m_Txt_Damage = Label(*slot->m_Obj_Active, "Damage", "", 22, ui::TextAnchor::MiddleCenter);
    slot->m_Txt_Damage->rect().Span({0, 0}, {1, 0.2f});
    slot->m_Txt_Damage->SetColor({1, 0.75f, 0.4f, 1});
    // With "Active" off and "Inactive" left on, a new slot shows the empty frame until a skill is
    // put in it.
    slot->m_Obj_Active->SetActive(false);
    return slot;
}

void GameplayUI::BuildPauseScreen(GameObject& root, std::vector<Subscription>& buttonLinks) {
    GameObject* o = ScreenRoot(root, "UI_Pause", 0.55f);
    m_UI_Pause = o->AddComponent<UI_Pause>();
    ui::Panel* p = CentrePanel(*o, {900, 640});
    ui::Text* title = TermLabel(p->gameObject(), "Title", "ui/paused", 80, ui::TextAnchor::MiddleCenter);
    title->rect().Span({0, 0.85f}, {1, 0.99f});
    // The two strips: spells (and super skills) above, buffs below.
    for (int row = 0; row < 2; ++row) {
        ui::RectTransform* strip = ui::CreateRect(p->gameObject(), row == 0 ? "Content_Spell" : "Content_Buff");
        // The spell strip covers 0.6 to 0.86 of the panel's height and the buff strip 0.32 to
        // 0.58, both above the buttons, which end at 0.26.
        strip->Span({0.04f, row == 0 ? 0.6f : 0.32f}, {0.96f, row == 0 ? 0.86f : 0.58f});
        for (size_t i = 0; i < UI_Pause::kSlots; ++i) {
            // The slot index is also the array index, so the order in the array is the order from
            // left to right.
            Item_UI_Spell* slot = StripSlot(strip->gameObject(), "Slot_" + std::to_string(i), i);
            (row == 0 ? m_UI_Pause->m_All_Item_Magic_Spells : m_UI_Pause->m_All_Item_Magic_Buffs)[i] = slot;
        }
    }
    ui::Button* resume = ui::CreateButton(p->gameObject(), "Resume", "");
    ui::BindTerm(resume, "ui/resume");
    // The four buttons share one band and are 0.02 apart, 18 units on this panel of 900. Widening
    // one means moving its neighbours.
    resume->rect()->Span({0.03f, 0.05f}, {0.3f, 0.26f});
    ui::Button* sound = ui::CreateButton(p->gameObject(), "Sound", "");
    ui::BindTerm(sound, "ui/sound");
    sound->rect()->Span({0.32f, 0.05f}, {0.55f, 0.26f});
    // The button is 207 units wide, so an inset of 48 ends the label at 159, short of the lamps,
    // which begin at 82 percent, about 170.
    if (ui::Text* label = ui::ButtonLabel(sound)) label->rect().Stretch(12, 8, 48, 8); // clear of its lamp
    ui::Image* on = ui::CreateImage(sound->gameObject(), "Icon_Sound_On", {0.4f, 0.9f, 0.4f, 1});
    on->rect().Span({0.82f, 0.2f}, {0.95f, 0.8f});
    // Lies on exactly the same rectangle as the other lamp, so the two must be moved together and
    // shown one at a time.
    ui::Image* off = ui::CreateImage(sound->gameObject(), "Icon_Sound_Off", {0.9f, 0.3f, 0.3f, 1});
    off->rect().Span({0.82f, 0.2f}, {0.95f, 0.8f});
    m_UI_Pause->m_Icon_Sound_On = &on->gameObject();
    m_UI_Pause->m_Icon_Sound_Off = &off->gameObject();
    // The settings open over the pause screen, so every option can be changed in the run.
    ui::Button* settings = ui::CreateButton(p->gameObject(), "Settings", "");
    ui::BindTerm(settings, "settings/title");
    settings->rect()->Span({0.57f, 0.05f}, {0.78f, 0.26f});
    ui::Button* quit = ui::CreateButton(p->gameObject(), "Quit", "");
    ui::BindTerm(quit, "ui/home");
    quit->rect()->Span({0.8f, 0.05f}, {0.97f, 0.26f});
    UI_Pause* pause = m_UI_Pause;
    buttonLinks.push_back(resume->onClick.Subscribe([pause] { pause->_Btn_Close_OnClick(); }));
    buttonLinks.push_back(sound->onClick.Subscribe([pause] { pause->_Btn_Sound_Click(); }));
    buttonLinks.push_back(settings->onClick.Subscribe([pause] { pause->_Btn_Settings_OnClick(); }));
    buttonLinks.push_back(quit->onClick.Subscribe([pause] { pause->_Btn_Home_OnClick(); }));
    // Back from the settings, the pause screen's own sound switch shows what was chosen there, and
    // the keys are back on the button that opened them.
    buttonLinks.push_back(UI_Settings::OnSettingUIClose.Subscribe([pause, settings] {
        pause->Update_UI_Sound();
        if (pause->isOpen()) ui::FocusNavigation::SetFocus(settings);
    }));
    // The confirmation before leaving, over the pause screen.
    GameObject* c = ScreenRoot(*o, "UI_Confirm_Back_Home", 0.4f);
    auto* confirm = c->AddComponent<UI_Confirm_Back_Home>();
    ui::Panel* cp = CentrePanel(*c, {720, 420});
    ui::Text* ask = TermLabel(cp->gameObject(), "Text", "ui/confirm_home", 40, ui::TextAnchor::MiddleCenter);
    ask->rect().Span({0.05f, 0.5f}, {0.95f, 0.95f});
    ui::Button* leave = ui::CreateTermButton(cp->gameObject(), "Leave", "ui/leave");
    leave->rect()->Span({0.08f, 0.1f}, {0.46f, 0.4f});
    ui::Button* stay = ui::CreateTermButton(cp->gameObject(), "Stay", "ui/stay");
    stay->rect()->Span({0.54f, 0.1f}, {0.92f, 0.4f});
    buttonLinks.push_back(leave->onClick.Subscribe([confirm] { confirm->_Btn_Continue_OnClick(); }));
    buttonLinks.push_back(stay->onClick.Subscribe([confirm] { confirm->_Btn_Close_OnClick(); }));
    // Closed on its own account as well as through its parent, so opening the pause screen does
    // not bring up the question.
    c->SetActive(false);
    m_UI_Pause->m_UI_Confirm_Back_Home = confirm;
    o->SetActive(false);
}

void GameplayUI::BuildReviveScreen(GameObject& root, std::vector<Subscription>& buttonLinks) {
    GameObject* o = ScreenRoot(root, "UI_Revive", 0.55f);
    m_UI_Revive = o->AddComponent<UI_Revive>();
    ui::Panel* p = CentrePanel(*o, {760, 660});
    ui::Text* title = TermLabel(p->gameObject(), "Title", "hud/revive_title", 80, ui::TextAnchor::MiddleCenter);
    title->rect().Span({0, 0.74f}, {1, 0.96f});
    m_UI_Revive->m_Txt_Left = Label(p->gameObject(), "Left", "", 40, ui::TextAnchor::MiddleCenter);
    m_UI_Revive->m_Txt_Left->rect().Span({0, 0.6f}, {1, 0.74f});
    ui::Button* ad = ui::CreateTermButton(p->gameObject(), "ReviveAd", "hud/revive_ad");
    ad->rect()->Span({0.1f, 0.34f}, {0.9f, 0.54f});
    ui::Button* coin = ui::CreateTermButton(p->gameObject(), "ReviveCoin", "hud/revive_coin");
    // The same rectangle as the ad button, so the two must not be shown together. UI_Revive is
    // given both objects below so that it can switch them.
    coin->rect()->Span({0.1f, 0.34f}, {0.9f, 0.54f});
    // A child of the coin button, so the price is hidden along with it. It keeps to the right end,
    // from 60 to 95 percent of the width.
    m_UI_Revive->reviveByCoinText = Label(coin->gameObject(), "Price", "", 36, ui::TextAnchor::MiddleRight);
    m_UI_Revive->reviveByCoinText->rect().Span({0.6f, 0}, {0.95f, 1});
    m_UI_Revive->reviveByCoinText->SetColor({1, 0.85f, 0.3f, 1});
    m_UI_Revive->reviveByAdButton = &ad->gameObject();
    m_UI_Revive->reviveByCoinButton = &coin->gameObject();
    ui::Button* cancel = ui::CreateTermButton(p->gameObject(), "Cancel", "hud/give_up");
    cancel->rect()->Span({0.1f, 0.08f}, {0.9f, 0.28f});
    UI_Revive* revive = m_UI_Revive;
    buttonLinks.push_back(ad->onClick.Subscribe([revive] { revive->On_Revive_By_Ad_Button_Clicked(); }));
    buttonLinks.push_back(coin->onClick.Subscribe([revive] { revive->On_Revive_By_Coin_Button_Clicked(); }));
    buttonLinks.push_back(cancel->onClick.Subscribe([revive] { revive->On_Cancel_Revive_Button_Click(); }));
    o->SetActive(false);
}

void GameplayUI::BuildResultScreen(GameObject& root, std::vector<Subscription>& buttonLinks) {
    GameObject* o = ScreenRoot(root, "UI_Win_Lose", 0.55f);
    m_UI_Win_Lose = o->AddComponent<UI_Win_Lose>();
    UI_Win_Lose* result = m_UI_Win_Lose;
    // Two columns, low enough for a landscape screen above the banner: the run
    // on the left, the damage meter on the right.
    ui::Panel* p = CentrePanel(*o, {1000, 620});
    result->m_Txt_Title = Label(p->gameObject(), "Title", "", 72, ui::TextAnchor::MiddleCenter);
    result->m_Txt_Title->rect().Span({0, 0.82f}, {1, 0.98f});
    // The tween sits on the title's own object, so playing it fades and slides the title alone
    // while the rest of the panel stays still.
    result->m_Txt_Title->gameObject().AddComponent<ScreenTween>();
    // Makes one line of the left column, which ends at 0.54 of the width; the damage meter starts
    // at 0.56. Each call below starts where the line above ends, so a changed height shifts all
    // those under it.
    auto line = [&](const char* name, float lo, float hi, float size) {
        ui::Text* t = Label(p->gameObject(), name, "", size, ui::TextAnchor::MiddleCenter);
        t->rect().Span({0.02f, lo}, {0.54f, hi});
        return t;
    };
    result->m_Txt_Title_Map = line("Title_Map", 0.7f, 0.8f, 36);
    result->m_Txt_Enemy = line("Enemy", 0.61f, 0.7f, 30);
    result->m_Txt_Time_Play = line("Time_Play", 0.52f, 0.61f, 30);
    result->m_Txt_Highest_Score = line("Highest_Score", 0.43f, 0.52f, 30);
    ui::RectTransform* reward = ui::CreateRect(p->gameObject(), "Item_Reward");
    // Narrower than the text lines but centred like them: the middle of 0.14 and 0.44 is 0.29,
    // close to the column's 0.28.
    reward->Span({0.14f, 0.3f}, {0.44f, 0.42f});
    result->m_Item_Reward = reward->gameObject().AddComponent<Item_Reward>();
    result->m_Item_Reward->m_Icon = ui::CreateImage(reward->gameObject(), "Icon");
    result->m_Item_Reward->m_Icon->rect().Span({0, 0.1f}, {0.26f, 0.9f});
    result->m_Item_Reward->m_Txt_Value = Label(reward->gameObject(), "Value", "", 40, ui::TextAnchor::MiddleLeft);
    result->m_Item_Reward->m_Txt_Value->rect().Span({0.32f, 0}, {1, 1});
    result->m_Item_Reward->m_Txt_Value->SetColor({1, 0.85f, 0.3f, 1});
    // Aligned to the top, so a list of any length starts at the same height and grows downwards
    // through its box of about 360 units.
    result->m_Txt_Damage = Label(p->gameObject(), "Damage", "", 26, ui::TextAnchor::UpperCenter);
    result->m_Txt_Damage->rect().Span({0.56f, 0.22f}, {0.98f, 0.8f});
    ui::Button* ok = ui::CreateTermButton(p->gameObject(), "OK", "ui/ok");
    ok->rect()->Span({0.3f, 0.04f}, {0.7f, 0.2f});
    buttonLinks.push_back(ok->onClick.Subscribe([result] { result->_Btn_Ok_OnClick(); }));
    o->SetActive(false);
}

// The white flash, over everything.
void GameplayUI::BuildFlash(GameObject& root) {
    ui::Image* white = ui::CreateImage(root, "FlashScreenEffect", Color::White());
    white->rect().Stretch();
    // It covers the whole canvas as the last sibling, so while shown it would take the presses
    // meant for the screens below.
    white->SetRaycastTarget(false);
    // The image is opaque white, so it has to start closed. The effect gets its image while the
    // object is still inactive, before anything can show it.
    white->gameObject().SetActive(false);
    flashScreenEffect = white->gameObject().AddComponent<FlashScreenEffect>();
    flashScreenEffect->image = white;
}

} // namespace horde
