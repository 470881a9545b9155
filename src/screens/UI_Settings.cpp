/*
 * Builds the settings screen and its language panel in code, and carries a player's choice from a
 * button or slider to the saved profile and the running game. A handler changes the saved value,
 * has the sound, window or effect code pick it up, and then redraws the controls from what was
 * saved, so the controls hold no settings of their own. Create makes the whole tree once and
 * leaves it hidden; Open reuses that tree and refreshes it. The language panel reports back to the
 * settings screen, which owns the flag saying whether the panel is showing. Layout places the rows
 * in one or two columns as the canvas changes shape.
 */
#include "screens/UI_Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Trace.h"
#include "platform/render/Window.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "profile/Language_Manager.h"
#include "profile/SettingsEffects.h"
#include "screens/Animations.h"
#include "services/SoundController.h"

namespace horde {
namespace {

constexpr Color kHeaderColor{1, 0.85f, 0.4f, 1};
constexpr Color kOnColor{0.35f, 0.9f, 0.45f, 1};
constexpr Color kOffColor{0.55f, 0.55f, 0.6f, 1};
constexpr Color kSelectedColor{0.35f, 0.9f, 0.45f, 0.55f};

std::string T(std::string_view term) { return Localization::Translate(term); }
std::string OnOff(bool on) { return T(on ? "settings/on" : "settings/off"); }

// The language the player picked, through the language manager when there is one.
void ChooseLanguage(bool vietnamese) {
    // With a manager present the whole change is left to it. Without one, the language is set and
    // saved here by hand.
    if (Language_Manager* manager = Language_Manager::Instance()) {
        vietnamese ? manager->UseVietNamese() : manager->UseEnglish();
        return;
    }
    Localization::SetLanguage(vietnamese ? "Vietnamese" : "English");
    // Saves the language that Localization reports back, not the name asked for, so the profile
    // records what is really in use.
    DataSaved::Set_Current_Language(Localization::CurrentLanguage());
}

// Turns a slider position from 0 to 1 into a whole percent between lo and hi. The position is
// clamped first, so the result stays in range: 0.5 with bounds 20 and 100 gives 20 + 40 = 60.
int SliderPercent(float value, int lo, int hi) { return lo + int(std::lround(Clamp01(value) * float(hi - lo))); }
// The reverse of SliderPercent: 60 with bounds 20 and 100 gives 40 / 80 = 0.5. An empty range
// gives 0 rather than a division by zero. The percent is not clamped here.
float PercentSlider(int percent, int lo, int hi) { return hi > lo ? float(percent - lo) / float(hi - lo) : 0; }

// The size the window has (or will open with), for the size button.
std::pair<int, int> CurrentWindowSize() {
    // The sources are tried in order: the open window, then the saved size, then the defaults of
    // WindowConfig. A saved width of 0 or less counts as no saved size.
    if (Window::IsOpen()) return {Window::WindowedWidth(), Window::WindowedHeight()};
    if (DataSaved::Get_Window_Width() > 0) return {DataSaved::Get_Window_Width(), DataSaved::Get_Window_Height()};
    WindowConfig defaults;
    return {defaults.width, defaults.height};
}
// The open window is asked before the profile, so the switch shows the state the player sees even
// when the saved value differs.
bool CurrentFullscreen() { return Window::IsOpen() ? Window::IsFullscreen() : DataSaved::Get_Fullscreen(); }

// Keeps the button and slider subscriptions in a component on the screen's own object, so they
// last as long as the screen their handlers point to.
struct Links : Component {
    std::vector<Subscription> subs;
};

// [SECTION] Row builders

ui::Text* Label(GameObject& parent, const char* name, const char* term, float size, ui::TextAnchor align) {
    // The text is created empty; its words come from the bound term.
    ui::Text* t = ui::CreateText(parent, name, "", size);
    t->SetAlignment(align);
    t->SetBold(true);
    ui::BindTerm(t, term);
    return t;
}

// Makes a row whose label fills the left 56 percent, leaving the space from 0.58 on for the
// control the caller adds. The row gets no position here: it is recorded in rows, and Layout
// places it. The order of these calls is therefore the order on screen, and column counts only in
// the wide layout.
ui::RectTransform* MakeRow(GameObject& panel, const std::string& name, const char* term,
                           std::vector<UI_Settings::Row>& rows, int column) {
    ui::RectTransform* row = ui::CreateRect(panel, name);
    ui::Text* label = Label(row->gameObject(), "Label", term, 42, ui::TextAnchor::MiddleLeft);
    label->rect().Span({0, 0}, {0.56f, 1});
    rows.push_back({row, column});
    return row;
}

// A section heading is recorded like any other row and takes a full slot in Layout. Its text sits
// at the bottom of that slot, close to the rows it introduces.
void MakeHeader(GameObject& panel, const std::string& name, const char* term, std::vector<UI_Settings::Row>& rows,
                int column) {
    ui::RectTransform* row = ui::CreateRect(panel, name);
    ui::Text* t = Label(row->gameObject(), "Text", term, 46, ui::TextAnchor::LowerLeft);
    t->SetColor(kHeaderColor);
    t->rect().Stretch(0, 6, 0, 0);
    rows.push_back({row, column});
}

// A switch: a button whose label says On or Off, with a lit or dark lamp beside it.
ui::Button* MakeSwitch(ui::RectTransform& row, GameObject** onIcon, GameObject** offIcon, std::function<bool()> isOn) {
    // The button's own label stays empty here and is filled by the binding at the end, which asks
    // isOn each time it is composed.
    ui::Button* b = ui::CreateButton(row.gameObject(), "Switch", "", 40);
    b->rect()->Span({0.58f, 0.1f}, {1, 0.9f});
    ui::Image* on = ui::CreateImage(b->gameObject(), "Icon_On", kOnColor);
    on->SetSprite("white_circle");
    // The lamps must not catch the pointer, or a tap on one would miss the button beneath it.
    on->SetRaycastTarget(false);
    on->rect().Span({0.06f, 0.3f}, {0.16f, 0.7f});
    on->SetPreserveAspect(true);
    ui::Image* off = ui::CreateImage(b->gameObject(), "Icon_Off", kOffColor);
    off->SetSprite("white_circle");
    off->SetRaycastTarget(false);
    // Both lamps take the same place, so only one may be active at a time. Neither is hidden here;
    // ShowSwitch does that when the screen refreshes its controls.
    off->rect().Span({0.06f, 0.3f}, {0.16f, 0.7f});
    off->SetPreserveAspect(true);
    // Callers that keep the button itself pass null for the icons, since ShowSwitch can find the
    // lamps by name.
    if (onIcon) *onIcon = &on->gameObject();
    if (offIcon) *offIcon = &off->gameObject();
    ui::BindText(ui::ButtonLabel(b), [isOn = std::move(isOn)] { return OnOff(isOn()); });
    return b;
}

// Sets the lamps from the argument, but the label asks the switch's own isOn again. Save the new
// value before calling this, or lamp and label will disagree. The child names must match those
// given in MakeSwitch; a lamp that is not found is skipped.
void ShowSwitch(ui::Button* b, bool on) {
    if (!b) return;
    if (Transform* t = b->transform().Find("Icon_On")) t->gameObject().SetActive(on);
    if (Transform* t = b->transform().Find("Icon_Off")) t->gameObject().SetActive(!on);
    if (auto* binding = ui::ButtonLabel(b)->gameObject().GetComponent<ui::LocalizedText>()) binding->Refresh();
}

// A slider with its value in percent beside it.
ui::Slider* MakeSlider(ui::RectTransform& row, std::function<std::string()> readout) {
    ui::Slider* s = ui::CreateSlider(row.gameObject(), "Slider", 0);
    s->rect()->Span({0.58f, 0.3f}, {0.8f, 0.7f});
    // With no extra size the anchors set just above decide the slider's extent alone.
    s->rect()->SetSizeDelta({0, 0});
    ui::Text* value = ui::CreateText(row.gameObject(), "Value", "", 38);
    value->SetAlignment(ui::TextAnchor::MiddleRight);
    value->rect().Span({0.83f, 0}, {1, 1});
    value->SetShrinkToFit(0.5f);
    // The text is composed by the callback, which reads the saved setting and not the slider, so
    // it has to be refreshed after a change; RefreshReadout does that.
    value->gameObject().AddComponent<ui::LocalizedText>()->SetCompose(std::move(readout));
    return s;
}

// Reaches the readout through the slider's parent: MakeSlider puts "Slider" and "Value" side by
// side in one row. A missing slider, parent, text or binding is passed over. Save the value first,
// as the text is composed from the saved one.
void RefreshReadout(ui::Slider* s) {
    if (!s) return;
    if (Transform* v = s->transform().parent() ? s->transform().parent()->Find("Value") : nullptr)
        if (auto* binding = v->gameObject().GetComponent<ui::LocalizedText>()) binding->Refresh();
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

} // namespace

// [SECTION] Language panel

void Language_Dropdown::OnReadyOpenUI() {
    Update_All_BG_Btn();
    // Keyboard focus starts on the language in use and stays tied to this panel until the matching
    // PopScope on closing.
    ui::FocusNavigation::PushScope(&gameObject(), Is_Eng_Lang() ? m_Btn_English : m_Btn_Vietnamese);
}

void Language_Dropdown::Perpare_Before_Close_UI() { ui::FocusNavigation::PopScope(&gameObject()); }

// Whatever is not saved as Vietnamese counts as English, so one of the two buttons is always the
// marked one.
bool Language_Dropdown::Is_Eng_Lang() const { return !DataSaved::Is_Vietnamese_Lang(); }

// Shows the mark on the current language's button and hides the other, then has the settings
// screen rename its language button to match. It reads the saved language, so it must run after
// ChooseLanguage.
void Language_Dropdown::Update_All_BG_Btn() {
    if (m_Bg_Btn_English) m_Bg_Btn_English->SetActive(Is_Eng_Lang());
    if (m_Bg_Btn_Vietnamese) m_Bg_Btn_Vietnamese->SetActive(!Is_Eng_Lang());
    if (m_UI_Setting) m_UI_Setting->Update_Label_Language();
}

void Language_Dropdown::_Btn_English_OnCLick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    ChooseLanguage(false);
    Update_All_BG_Btn();
    // This is also what closes the panel: the settings screen flips its flag from shown to hidden
    // and calls Close_UI on the panel. It relies on the flag being true while the panel is open.
    if (m_UI_Setting) m_UI_Setting->_Btn_Change_Language_OnClick();
}

void Language_Dropdown::_Btn_Vietnamese_OnCLick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    ChooseLanguage(true);
    Update_All_BG_Btn();
    if (m_UI_Setting) m_UI_Setting->_Btn_Change_Language_OnClick();
}

// [SECTION] Steps

void UI_Settings::OnReadyOpenUI() {
    // The flag and the panel's active state are reset together, so the first press of the language
    // button opens the panel even if the screen was last left with it showing.
    m_Is_Show_Dropdown_Lang = false;
    if (m_Language_Dropdown) m_Language_Dropdown->gameObject().SetActive(false);
    // The controls are redrawn at each opening, since the tree is reused and settings may have
    // changed while it was hidden.
    Update_UI_All();
    ui::FocusNavigation::PushScope(&gameObject(), m_Btn_Language);
    Trace::Emit("settings_open", {{"language", Localization::CurrentLanguage()}, {"title", TitleText()}});
}

void UI_Settings::Perpare_Before_Close_UI() {
    // The language panel goes first because its focus scope was pushed on top of this screen's;
    // the scopes are taken off in the reverse order.
    if (m_Language_Dropdown && m_Language_Dropdown->gameObject().activeSelf()) m_Language_Dropdown->Close_UI();
    ui::FocusNavigation::PopScope(&gameObject());
}

// Checks the canvas shape each frame but lays out again only when it turns from tall to wide or
// back. A square canvas counts as tall. Create lays the screen out as tall, so on a wide canvas
// the first pass here switches it to two columns.
void UI_Settings::LateUpdate() {
    ui::Canvas* canvas = m_panel ? m_panel->canvas() : nullptr;
    if (!canvas) return;
    Vector2 size = canvas->Size();
    int wide = size.x > size.y ? 1 : 0;
    if (wide != m_laidOut) Layout(wide == 1);
}

// [SECTION] Controls

void UI_Settings::_Btn_Music_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    SoundController::Toggle_Music_Click();
    // Runs after the toggle, because the lamps and the label are drawn from the saved status.
    Update_UI_Music();
    Trace::Emit("setting", {{"name", "music"}, {"value", DataSaved::Get_Status_Music()}});
}

void UI_Settings::_Btn_Sound_OnClick() {
    DataSaved::Set_Status_Sound(!DataSaved::Get_Status_Sound());
    // After the switch: the click is heard only when sound was just turned on.
    SoundController::Play_Sounds(Type_Sound::Click);
    Update_UI_Sound();
    Trace::Emit("setting", {{"name", "sound"}, {"value", DataSaved::Get_Status_Sound()}});
}

// Serves both the language button and the two buttons inside the panel. It only flips the flag: a
// press on the settings row shows the panel, and a choice in the panel hides it.
void UI_Settings::_Btn_Change_Language_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    m_Is_Show_Dropdown_Lang = !m_Is_Show_Dropdown_Lang;
    Update_UI_Dropdown_Lang();
    Notify_Change_Language();
}

void UI_Settings::_Btn_Close_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    Close_UI();
    // Raised after Close_UI, so listeners run once this screen has been told to close.
    OnSettingUIClose.Raise();
}

void UI_Settings::_Btn_Fullscreen_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    // Flips the state now in effect rather than the saved one, so a press changes what the player
    // sees even if the two had drifted apart. It is saved first because ApplyWindow is given no
    // arguments.
    DataSaved::Set_Fullscreen(!CurrentFullscreen());
    SettingsEffects::ApplyWindow();
    Update_UI_All();
    Trace::Emit("setting", {{"name", "fullscreen"}, {"value", DataSaved::Get_Fullscreen()}});
}

void UI_Settings::_Btn_Window_Size_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    // Steps on from the size now in use: at 720 x 1280 a press saves 960 x 540. After ApplyWindow
    // the refresh composes the button's label anew.
    auto [w, h] = CurrentWindowSize();
    auto [nw, nh] = NextWindowSize(w, h);
    DataSaved::Set_Window_Size(nw, nh);
    SettingsEffects::ApplyWindow();
    Update_UI_All();
    Trace::Emit("setting", {{"name", "window_size"}, {"value", std::to_string(nw) + "x" + std::to_string(nh)}});
}

void UI_Settings::_Btn_Damage_Numbers_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    DataSaved::Set_Show_Damage_Numbers(!DataSaved::Get_Show_Damage_Numbers());
    Update_UI_All();
    Trace::Emit("setting", {{"name", "damage_numbers"}, {"value", DataSaved::Get_Show_Damage_Numbers()}});
}

void UI_Settings::_Btn_Screen_Shake_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    DataSaved::Set_Screen_Shake(!DataSaved::Get_Screen_Shake());
    Update_UI_All();
    Trace::Emit("setting", {{"name", "screen_shake"}, {"value", DataSaved::Get_Screen_Shake()}});
}

void UI_Settings::_Btn_Limit_Flashes_OnClick() {
    SoundController::Play_Sounds(Type_Sound::Click);
    DataSaved::Set_Limit_Flashes(!DataSaved::Get_Limit_Flashes());
    Update_UI_All();
    Trace::Emit("setting", {{"name", "limit_flashes"}, {"value", DataSaved::Get_Limit_Flashes()}});
}

// Called with the slider's position from 0 to 1. The order matters: the rounded percent is saved,
// then the volumes are applied, then the readout is composed from the saved number.
void UI_Settings::On_Music_Volume_Changed(float value) {
    DataSaved::Set_Music_Volume(SliderPercent(value, SettingBounds::kVolumeMin, SettingBounds::kVolumeMax));
    SettingsEffects::ApplyVolumes();
    RefreshReadout(m_Slider_Music_Volume);
}

void UI_Settings::On_Sound_Volume_Changed(float value) {
    DataSaved::Set_Sound_Volume(SliderPercent(value, SettingBounds::kVolumeMin, SettingBounds::kVolumeMax));
    SettingsEffects::ApplyVolumes();
    RefreshReadout(m_Slider_Sound_Volume);
}

// Works like the volume handlers, but with its own bounds, so the left end of the slider means
// kSkillOpacityMin.
void UI_Settings::On_Skill_Opacity_Changed(float value) {
    DataSaved::Set_Skill_Effect_Opacity(
        SliderPercent(value, SettingBounds::kSkillOpacityMin, SettingBounds::kSkillOpacityMax));
    SettingsEffects::ApplySkillEffectOpacity();
    RefreshReadout(m_Slider_Skill_Opacity);
}

// [SECTION] Read-outs

bool UI_Settings::Is_Eng_Lang() const { return !DataSaved::Is_Vietnamese_Lang(); }

void UI_Settings::Update_Label_Language() {
    bool english = Is_Eng_Lang();
    Log::Info(std::string(" Update_Label_Language = ") + (english ? "True" : "False"));
    if (m_Txt_Language) ui::BindTerm(m_Txt_Language, english ? "settings/english" : "settings/vietnamese");
}

// Sets the lamps and then reaches the switch button as the lamp's parent, since MakeSwitch creates
// the lamps under the button and the screen keeps no pointer to this one. ShowSwitch is still
// needed to recompose the On or Off label.
void UI_Settings::Update_UI_Music() {
    bool on = DataSaved::Get_Status_Music();
    if (m_Ic_On_Music) m_Ic_On_Music->SetActive(on);
    if (m_Ic_Off_Music) m_Ic_Off_Music->SetActive(!on);
    if (m_Ic_On_Music) ShowSwitch(m_Ic_On_Music->transform().parent()->gameObject().GetComponent<ui::Button>(), on);
}

void UI_Settings::Update_UI_Sound() {
    bool on = DataSaved::Get_Status_Sound();
    if (m_Ic_On_Sound) m_Ic_On_Sound->SetActive(on);
    if (m_Ic_Off_Sound) m_Ic_Off_Sound->SetActive(!on);
    if (m_Ic_On_Sound) ShowSwitch(m_Ic_On_Sound->transform().parent()->gameObject().GetComponent<ui::Button>(), on);
}

void UI_Settings::Update_UI_Dropdown_Lang() {
    if (!m_Language_Dropdown) return;
    if (m_Is_Show_Dropdown_Lang) {
        m_Language_Dropdown->Open_UI();
    } else if (m_Language_Dropdown->gameObject().activeSelf()) {
        m_Language_Dropdown->Close_UI();
    }
}

// Redraws all the controls from the saved settings and the window. It is safe to call before a
// control exists, because the steps skip null ones.
void UI_Settings::Update_UI_All() {
    Update_Label_Language();
    Update_UI_Music();
    Update_UI_Sound();
    ShowSwitch(m_Btn_Fullscreen, CurrentFullscreen());
    ShowSwitch(m_Btn_Damage_Numbers, DataSaved::Get_Show_Damage_Numbers());
    ShowSwitch(m_Btn_Screen_Shake, DataSaved::Get_Screen_Shake());
    ShowSwitch(m_Btn_Limit_Flashes, DataSaved::Get_Limit_Flashes());
    if (m_Btn_Window_Size)
        if (auto* binding = ui::ButtonLabel(m_Btn_Window_Size)->gameObject().GetComponent<ui::LocalizedText>())
            binding->Refresh();
    auto set = [](ui::Slider* s, float v) {
        if (!s) return;
        s->SetValue(v, false);
        // Refreshed explicitly, because the readout follows the saved value and not the slider.
        RefreshReadout(s);
    };
    set(m_Slider_Music_Volume,
        PercentSlider(DataSaved::Get_Music_Volume(), SettingBounds::kVolumeMin, SettingBounds::kVolumeMax));
    set(m_Slider_Sound_Volume,
        PercentSlider(DataSaved::Get_Sound_Volume(), SettingBounds::kVolumeMin, SettingBounds::kVolumeMax));
    set(m_Slider_Skill_Opacity, PercentSlider(DataSaved::Get_Skill_Effect_Opacity(), SettingBounds::kSkillOpacityMin,
                                              SettingBounds::kSkillOpacityMax));
}

void UI_Settings::Notify_Change_Language() {
    // The title as it now reads on screen: the trace shows the texts followed the change.
    Trace::Emit("language", {{"language", Localization::CurrentLanguage()}, {"title", TitleText()}});
}

// Gives the title as it reads at this moment, or an empty string when there is no title text.
std::string UI_Settings::TitleText() const {
    auto* text = m_title ? m_title->gameObject().GetComponent<ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

const std::vector<std::pair<int, int>>& UI_Settings::WindowSizes() {
    // Phone shapes first (the game is laid out for them), then the usual desktop ones.
    static const std::vector<std::pair<int, int>> sizes{{540, 960},  {720, 1280}, {960, 540},
                                                        {1280, 720}, {1600, 900}, {1920, 1080}};
    return sizes;
}

// Finds the exact pair in the list and returns the one after it. The last entry wraps round, so
// 1920 x 1080 leads to 540 x 960. A size not in the list, such as 1000 x 700, also leads to 540 x
// 960. Width and height must both match: 960 x 540 and 540 x 960 are separate entries.
std::pair<int, int> UI_Settings::NextWindowSize(int w, int h) {
    const auto& sizes = WindowSizes();
    auto at = std::find(sizes.begin(), sizes.end(), std::pair<int, int>{w, h});
    if (at == sizes.end() || std::next(at) == sizes.end()) return sizes.front();
    return *std::next(at);
}

// [SECTION] Layout

void UI_Settings::Layout(bool wide) {
    // Records the shape that LateUpdate compares against, so the layout is not redone each frame.
    m_laidOut = wide ? 1 : 0;
    if (!m_panel) return;
    ui::Canvas* canvas = m_panel->canvas();
    Vector2 room = canvas ? canvas->Size() : Vector2{1080, 1920};
    // As large as the canvas allows, leaving a margin, and no larger than reads well.
    Vector2 want = wide ? Vector2{1840, 1020} : Vector2{1020, 1840};
    // Keeps at least 20 units free on each side. A wide canvas of 1600 x 900 gives a panel of 1560
    // x 860, while one of 1920 x 1080 reaches the full 1840 x 1020.
    Vector2 size{std::min(want.x, room.x - 40), std::min(want.y, room.y - 40)};
    m_panel->AnchorAt({0.5f, 0.5f}, {0, 0}, size);

    // These are fractions of the panel's height, measured upward from its lower edge.
    const float top = 0.9f, bottom = 0.12f; // between the title and the close button
    if (m_title) m_title->Span({0.04f, top}, {0.96f, 0.985f});
    if (m_Btn_Close) m_Btn_Close->rect()->Span({wide ? 0.38f : 0.3f, 0.02f}, {wide ? 0.62f : 0.7f, 0.1f});
    int columns = wide ? 2 : 1;
    // In the tall layout all the rows fall into the single column in the order they were made, so
    // the audio rows come before the display ones. In the wide layout a row's own column picks the
    // list, and must be 0 or 1.
    std::vector<std::vector<ui::RectTransform*>> byColumn(static_cast<size_t>(columns));
    for (const Row& row : m_rows)
        byColumn[size_t(wide ? row.column : 0)].push_back(row.rect);
    // The longest column sets the slot height for both, so rows line up across the panel and a
    // shorter column leaves its lower slots empty. Starting at 1 avoids dividing by zero when
    // there are no rows.
    size_t slots = 1;
    for (const auto& c : byColumn)
        slots = std::max(slots, c.size());
    // Create makes 6 rows for column 0 and 8 for column 1. Wide, that is 0.78 / 8 = 0.0975 of the
    // panel per row; tall, it is 0.78 / 14, about 0.056.
    float slot = (top - bottom) / float(slots);
    for (int c = 0; c < columns; ++c) {
        float left = wide ? (c == 0 ? 0.04f : 0.53f) : 0.05f;
        float right = wide ? (c == 0 ? 0.47f : 0.96f) : 0.95f;
        for (size_t i = 0; i < byColumn[size_t(c)].size(); ++i) {
            // Rows are counted down from the top. In the wide layout row 0 spans 0.9 to 0.8025 and
            // row 1 spans 0.8025 to 0.705.
            float hi = top - slot * float(i);
            byColumn[size_t(c)][i]->Span({left, hi - slot}, {right, hi});
            // Clears any leftover size and offset, so the row fills exactly the span given above.
            byColumn[size_t(c)][i]->SetSizeDelta({0, 0});
            byColumn[size_t(c)][i]->SetAnchoredPosition({0, 0});
        }
    }
}

// [SECTION] Making and opening

UI_Settings* UI_Settings::Open(GameObject& parent) {
    UI_Settings* screen = nullptr;
    if (Transform* existing = parent.transform().Find(kObjectName))
        screen = existing->gameObject().GetComponent<UI_Settings>();
    if (!screen) screen = Create(parent);
    screen->Open_UI();
    return screen;
}

// Builds the tree from back to front: the dimmer, the panel with its rows, then the language
// panel. The handlers capture the screen's raw pointer, and their subscriptions are stored on the
// same object. The screen comes back hidden; Open shows it.
UI_Settings* UI_Settings::Create(GameObject& parent) {
    ui::RectTransform* root = ui::CreateRect(parent, kObjectName);
    root->Stretch();
    GameObject& o = root->gameObject();
    ui::Image* dim = ui::CreateImage(o, "Dim", {0, 0, 0, 0.6f});
    dim->rect().Stretch(); // takes the pointers meant for the screen underneath
    auto* screen = o.AddComponent<UI_Settings>();
    o.AddComponent<ScreenTween>();

    ui::Panel* panel = ui::CreatePanel(o, "Panel");
    screen->m_panel = &panel->rect();
    GameObject& p = panel->gameObject();
    ui::Text* title = Label(p, "Title", "settings/title", 72, ui::TextAnchor::MiddleCenter);
    screen->m_title = &title->rect();

    std::vector<Row>& rows = screen->m_rows;
    std::vector<Subscription>& subs = o.AddComponent<Links>()->subs;
    // Subscribes a handler and keeps the subscription in Links. It is used only while Create runs.
    auto click = [&subs](ui::Button* b, auto handler) { subs.push_back(b->onClick.Subscribe(handler)); };

    // Sound and language.
    MakeHeader(p, "Header_Audio", "settings/section_audio", rows, 0);
    ui::RectTransform* language = MakeRow(p, "Row_Language", "settings/language", rows, 0);
    screen->m_Btn_Language = ui::CreateButton(language->gameObject(), "Btn_Language", "", 40);
    screen->m_Btn_Language->rect()->Span({0.58f, 0.1f}, {1, 0.9f});
    screen->m_Txt_Language = ui::ButtonLabel(screen->m_Btn_Language);
    click(screen->m_Btn_Language, [screen] { screen->_Btn_Change_Language_OnClick(); });

    ui::RectTransform* music = MakeRow(p, "Row_Music", "settings/music", rows, 0);
    click(MakeSwitch(*music, &screen->m_Ic_On_Music, &screen->m_Ic_Off_Music,
                     [] { return DataSaved::Get_Status_Music(); }),
          [screen] { screen->_Btn_Music_OnClick(); });
    ui::RectTransform* musicVolume = MakeRow(p, "Row_Music_Volume", "settings/music_volume", rows, 0);
    screen->m_Slider_Music_Volume = MakeSlider(*musicVolume, [] { return Percent(DataSaved::Get_Music_Volume()); });
    // One key press moves the slider by a twentieth of its range.
    screen->m_Slider_Music_Volume->SetKeyStep(0.05f);
    subs.push_back(screen->m_Slider_Music_Volume->onValueChanged.Subscribe(
        [screen](float v) { screen->On_Music_Volume_Changed(v); }));

    ui::RectTransform* sound = MakeRow(p, "Row_Sound", "settings/sound", rows, 0);
    click(MakeSwitch(*sound, &screen->m_Ic_On_Sound, &screen->m_Ic_Off_Sound,
                     [] { return DataSaved::Get_Status_Sound(); }),
          [screen] { screen->_Btn_Sound_OnClick(); });
    ui::RectTransform* soundVolume = MakeRow(p, "Row_Sound_Volume", "settings/sound_volume", rows, 0);
    screen->m_Slider_Sound_Volume = MakeSlider(*soundVolume, [] { return Percent(DataSaved::Get_Sound_Volume()); });
    screen->m_Slider_Sound_Volume->SetKeyStep(0.05f);
    subs.push_back(screen->m_Slider_Sound_Volume->onValueChanged.Subscribe(
        [screen](float v) { screen->On_Sound_Volume_Changed(v); }));

    // The window.
    MakeHeader(p, "Header_Display", "settings/section_display", rows, 1);
    ui::RectTransform* fullscreen = MakeRow(p, "Row_Fullscreen", "settings/fullscreen", rows, 1);
    // The function itself is passed, not its result, so the label asks again at each refresh.
    screen->m_Btn_Fullscreen = MakeSwitch(*fullscreen, nullptr, nullptr, CurrentFullscreen);
    click(screen->m_Btn_Fullscreen, [screen] { screen->_Btn_Fullscreen_OnClick(); });
    ui::RectTransform* windowSize = MakeRow(p, "Row_Window_Size", "settings/window_size", rows, 1);
    screen->m_Btn_Window_Size = ui::CreateButton(windowSize->gameObject(), "Btn_Window_Size", "", 40);
    screen->m_Btn_Window_Size->rect()->Span({0.58f, 0.1f}, {1, 0.9f});
    ui::BindText(ui::ButtonLabel(screen->m_Btn_Window_Size), [] {
        auto [w, h] = CurrentWindowSize();
        return std::to_string(w) + " x " + std::to_string(h);
    });
    click(screen->m_Btn_Window_Size, [screen] { screen->_Btn_Window_Size_OnClick(); });

    // Clarity.
    MakeHeader(p, "Header_Clarity", "settings/section_clarity", rows, 1);
    ui::RectTransform* numbers = MakeRow(p, "Row_Damage_Numbers", "settings/damage_numbers", rows, 1);
    screen->m_Btn_Damage_Numbers =
        MakeSwitch(*numbers, nullptr, nullptr, [] { return DataSaved::Get_Show_Damage_Numbers(); });
    click(screen->m_Btn_Damage_Numbers, [screen] { screen->_Btn_Damage_Numbers_OnClick(); });
    ui::RectTransform* shake = MakeRow(p, "Row_Screen_Shake", "settings/screen_shake", rows, 1);
    screen->m_Btn_Screen_Shake = MakeSwitch(*shake, nullptr, nullptr, [] { return DataSaved::Get_Screen_Shake(); });
    click(screen->m_Btn_Screen_Shake, [screen] { screen->_Btn_Screen_Shake_OnClick(); });
    ui::RectTransform* flashes = MakeRow(p, "Row_Limit_Flashes", "settings/limit_flashes", rows, 1);
    screen->m_Btn_Limit_Flashes = MakeSwitch(*flashes, nullptr, nullptr, [] { return DataSaved::Get_Limit_Flashes(); });
    click(screen->m_Btn_Limit_Flashes, [screen] { screen->_Btn_Limit_Flashes_OnClick(); });
    ui::RectTransform* opacity = MakeRow(p, "Row_Skill_Opacity", "settings/skill_opacity", rows, 1);
    screen->m_Slider_Skill_Opacity =
        MakeSlider(*opacity, [] { return Percent(DataSaved::Get_Skill_Effect_Opacity()); });
    // Scales the step so that one key press moves the opacity by 5 percentage points whatever the
    // bounds are; a range of 80 points would give 5 / 80 = 0.0625.
    screen->m_Slider_Skill_Opacity->SetKeyStep(
        5.0f / float(SettingBounds::kSkillOpacityMax - SettingBounds::kSkillOpacityMin));
    subs.push_back(screen->m_Slider_Skill_Opacity->onValueChanged.Subscribe(
        [screen](float v) { screen->On_Skill_Opacity_Changed(v); }));

    screen->m_Btn_Close = ui::CreateButton(p, "Btn_Close", "", 44);
    ui::BindTerm(screen->m_Btn_Close, "settings/close");
    click(screen->m_Btn_Close, [screen] { screen->_Btn_Close_OnClick(); });

    // The language panel, over the rest of the screen.
    ui::RectTransform* langRoot = ui::CreateRect(o, "Language_Dropdown");
    langRoot->Stretch();
    ui::Image* langDim = ui::CreateImage(langRoot->gameObject(), "Dim", {0, 0, 0, 0.45f});
    langDim->rect().Stretch();
    auto* dropdown = langRoot->gameObject().AddComponent<Language_Dropdown>();
    // The link back is needed for a choice to close the panel and to update the label on the
    // settings row.
    dropdown->m_UI_Setting = screen;
    ui::Panel* langPanel = ui::CreatePanel(langRoot->gameObject(), "Panel");
    langPanel->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {760, 520});
    ui::Text* choose =
        Label(langPanel->gameObject(), "Title", "settings/choose_language", 52, ui::TextAnchor::MiddleCenter);
    choose->rect().Span({0.05f, 0.74f}, {0.95f, 0.95f});
    // Makes one language button and hands its mark back through selected, for Update_All_BG_Btn to
    // switch. The mark lets the pointer through to the button. lo and hi are heights within the
    // panel, so English at 0.42 to 0.68 sits above Vietnamese at 0.1 to 0.36.
    auto languageButton = [&](const char* name, const char* term, float lo, float hi, GameObject** selected) {
        ui::Button* b = ui::CreateButton(langPanel->gameObject(), name, "", 44);
        b->rect()->Span({0.12f, lo}, {0.88f, hi});
        ui::Image* mark = ui::CreateImage(b->gameObject(), "Selected", kSelectedColor);
        mark->SetSprite("white_circle");
        mark->SetRaycastTarget(false);
        mark->SetPreserveAspect(true);
        mark->rect().Span({0.04f, 0.25f}, {0.14f, 0.75f});
        *selected = &mark->gameObject();
        ui::BindTerm(b, term);
        return b;
    };
    dropdown->m_Btn_English =
        languageButton("Btn_English", "settings/english", 0.42f, 0.68f, &dropdown->m_Bg_Btn_English);
    dropdown->m_Btn_Vietnamese =
        languageButton("Btn_Vietnamese", "settings/vietnamese", 0.1f, 0.36f, &dropdown->m_Bg_Btn_Vietnamese);
    click(dropdown->m_Btn_English, [dropdown] { dropdown->_Btn_English_OnCLick(); });
    click(dropdown->m_Btn_Vietnamese, [dropdown] { dropdown->_Btn_Vietnamese_OnCLick(); });
    screen->m_Language_Dropdown = dropdown;
    langRoot->gameObject().SetActive(false);

    // Gives the rows a first position in the tall layout; LateUpdate corrects it if the canvas is
    // wide.
    screen->Layout(false);
    o.SetActive(false);
    return screen;
}

} // namespace horde
