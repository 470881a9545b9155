#include "home/UI_Home.h"

#include "home/Data_Map.h"
#include "home/Item_Map.h"
#include "home/Layout_Map.h"
#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "screens/CoinBars.h"
#include "screens/Notice_Not_Enough_Coin.h"
#include "screens/Notice_Progress_Not_Saved.h"
#include "services/AdsManager.h"
#include "services/SoundController.h"

namespace horde {

namespace {

// A sliced bar with an icon at its left and a count filling the rest.
ui::Text* CountBar(GameObject& parent, const char* name, const char* icon, const char* textName, Vector2 offset,
                   Vector2 size) {
    ui::Image* bar = ui::CreateImage(parent, name);
    bar->SetSprite("home_bar");
    bar->SetType(ui::ImageType::Sliced);
    bar->rect().AnchorAt({0, 1}, offset, size);
    ui::Image* symbol = ui::CreateImage(bar->gameObject(), std::string(name) + "_Icon");
    symbol->SetSprite(icon);
    symbol->SetPreserveAspect(true);
    symbol->rect().AnchorAt({0, 0.5f}, {10, 0}, {80, 80});
    ui::Text* count = ui::CreateText(bar->gameObject(), textName, "", 56);
    count->SetBold(true);
    count->SetAlignment(ui::TextAnchor::MiddleCenter);
    count->SetShrinkToFit(0.5f);
    count->rect().Stretch(92, 4, 12, 4);
    return count;
}

// A button drawn by its own round sprite instead of the panel one; the focus
// ring and the tints still show its state.
ui::Button* IconButton(GameObject& parent, const char* name, const char* sprite) {
    ui::Button* button = ui::CreateButton(parent, name, "");
    auto* look = button->GetComponent<ui::Image>();
    look->SetSprite(sprite);
    look->SetType(ui::ImageType::Simple);
    look->SetPreserveAspect(true);
    button->SetSpriteState({});
    return button;
}

} // namespace

void UI_Home::Start() {
    BuildWidgets();
    Time::SetTimeScale(1);
    AdsManager::HideBanner(); // the run's banner stays behind with the run
    // The home screen has been reached: from the next launch on, the loading screen may show an app-open advert.
    DataSaved::Set_Is_Installed(true);
    SoundController::Play_Musics(Type_Sound::Music);
    ShowReviveCoins();
    m_localize = Localization::OnLocalizeEvent.Subscribe([this] { RefreshTexts(); });
}

void UI_Home::OnDestroy() {
    m_subs.clear();
    if (m_localize) Localization::OnLocalizeEvent.Unsubscribe(m_localize);
    m_localize = 0;
}

void UI_Home::BuildWidgets() {
    ui::Canvas* canvas = ui::CreateCanvas("HomeCanvas");
    GameObject& canvasObject = canvas->gameObject();
    // The sky is a vertical shade, so stretched over any window it keeps its look.
    ui::Image* sky = ui::CreateImage(canvasObject, "Backdrop");
    sky->SetSprite("home_backdrop");
    sky->SetRaycastTarget(false);
    sky->rect().Stretch();
    auto* rim = ui::CreateRect(canvasObject, "Rim")->gameObject().AddComponent<ui::EdgeGlow>();
    rim->SetColor({0, 0, 0, 0.5f});
    rim->SetWidth(200);
    rim->rect().Stretch();
    ui::RectTransform* safe = ui::CreateRect(canvasObject, "Safe");
    safe->Stretch();
    safe->SetFitSafeArea(true);
    GameObject& root = safe->gameObject();
    m_root = &root;

    // [SECTION] Top bar: the bank, the revive coins and the shop, the settings
    ui::Text* coins = CountBar(root, "Coin_Bar", "hud_coin", "Coins", {24, -24}, {300, 100});
    auto* bank = coins->gameObject().AddComponent<ShowCoinNumber>(); // follows every change, an advert's coins too
    bank->coinText = coins;
    bank->m_Live_Data_Coin_Change = &DataSaved::CoinChangeSignal();
    m_Revive_Coin_Text = CountBar(root, "Revive_Coin_Bar", "home_revive_coin", "Revive_Coin", {340, -24}, {220, 100});

    m_Btn_Revive = ui::CreateButton(root, "Btn_Revive", "", 44);
    m_Btn_Revive->rect()->AnchorAt({0, 1}, {576, -24}, {270, 100});
    m_Txt_Buy = m_Btn_Revive->gameObject().GetComponentInChildren<ui::Text>(true);
    m_Txt_Buy->rect().Stretch(12, 8, 74, 8);
    m_Txt_Buy->SetShrinkToFit(0.5f); // "Mua 500" and "Buy 500" both fit; a dearer price still would
    ui::Image* price = ui::CreateImage(m_Btn_Revive->gameObject(), "Price_Icon");
    price->SetSprite("hud_coin");
    price->SetRaycastTarget(false);
    price->rect().AnchorAt({1, 0.5f}, {-12, 0}, {60, 60});

    m_Btn_Setting = IconButton(root, "Btn_Setting", "home_gear");
    m_Btn_Setting->rect()->AnchorAt({1, 1}, {-40, -20}, {110, 110});
    m_Txt_Setting = ui::CreateText(m_Btn_Setting->gameObject(), "Txt_Setting", "", 30);
    m_Txt_Setting->SetShrinkToFit(0.6f);
    m_Txt_Setting->rect().AnchorAt({0.5f, 1}, {0, -118}, {170, 40});
    m_Btn_Setting->gameObject().SetActive(bool(openSettings));

    // [SECTION] The carousel
    ui::Text* title = ui::CreateText(root, "Txt_Title", "", 84);
    title->SetBold(true);
    title->SetColor({1.0f, 0.9f, 0.6f, 1});
    title->SetOutline(6, {0.1f, 0.05f, 0.05f, 1});
    // "9. Phế Tích Trên Mây" is the longest title; on a narrow phone it shrinks rather than runs off.
    title->SetShrinkToFit(0.45f);
    title->rect().Span({0.06f, 0.765f}, {0.94f, 0.84f});

    ui::RectTransform* carousel = ui::CreateRect(root, "Layout_Map");
    carousel->Span({0, 0.28f}, {1, 0.76f});
    auto* layout = carousel->gameObject().AddComponent<Layout_Map>();
    for (int i = 0; i < 3; ++i)
        layout->m_All_Item_Maps[size_t(i)] = Item_Map::Create(carousel->gameObject(), "Item_Map_" + std::to_string(i));
    layout->m_Txt_Title = title;
    layout->m_Time_Transaction = kHomeSettings.Global().slideSeconds;
    m_Tab_Home_Controller = layout;

    m_Btn_Prev = IconButton(carousel->gameObject(), "Btn_Prev", "home_arrow_left");
    m_Btn_Prev->rect()->AnchorAt({0, 0.5f}, {24, 0}, {150, 150});
    m_Btn_Next = IconButton(carousel->gameObject(), "Btn_Next", "home_arrow");
    m_Btn_Next->rect()->AnchorAt({1, 0.5f}, {-24, 0}, {150, 150});
    layout->m_Obj_Btn_Prev = &m_Btn_Prev->gameObject();
    layout->m_Obj_Btn_Next = &m_Btn_Next->gameObject();

    m_Btn_Start = ui::CreateButton(root, "Btn_Start", "", 68);
    m_Btn_Start->rect()->SetAnchors({0.5f, 0.19f}, {0.5f, 0.19f});
    m_Btn_Start->rect()->SetSizeDelta({560, 170});
    m_Txt_Start = m_Btn_Start->gameObject().GetComponentInChildren<ui::Text>(true);
    m_Txt_Start->SetShrinkToFit(0.5f);
    layout->m_Start_Button = m_Btn_Start;

    m_subs.push_back(m_Btn_Prev->onClick.Subscribe([layout] { layout->_Btn_Prev_Map_OnClick(); }));
    m_subs.push_back(m_Btn_Next->onClick.Subscribe([layout] { layout->_Btn_Next_Map_OnClick(); }));
    m_subs.push_back(m_Btn_Start->onClick.Subscribe([this] { _Btn_Start_Click(); }));
    m_subs.push_back(m_Btn_Revive->onClick.Subscribe([this] { _Btn_Revive_OnClick(); }));
    m_subs.push_back(m_Btn_Setting->onClick.Subscribe([this] { _Btn_Setting_Click(); }));
    m_subs.push_back(
        Notice_Not_Enough_Coin::OnNoticeNotEnoughCoinCloseUI.Subscribe([layout] { layout->ShowFiguresIfOpen(); }));

    // The carousel lays itself out at its first frame, which is this one:
    // before that the start button's state (hidden on a locked map) is not known.
    layout->Start();
    ui::FocusNavigation::PushScope(&root, m_Btn_Start->gameObject().activeSelf()
                                              ? static_cast<ui::Selectable*>(m_Btn_Start)
                                              : static_cast<ui::Selectable*>(m_Btn_Next));
    Notice_Progress_Not_Saved::Create(root);
    RefreshTexts();
}

void UI_Home::RefreshTexts() {
    if (m_Txt_Setting) m_Txt_Setting->SetText(Localization::Translate("ui/settings"));
    if (m_Txt_Start) m_Txt_Start->SetText(Localization::Translate("home/start"));
    if (m_Txt_Buy)
        m_Txt_Buy->SetText(Localization::Translate("home/buy") + " " +
                           std::to_string(kHomeSettings.Global().reviveCoinPrice));
    // The trace shows what a player would read, so a window test can tell the language reached the home.
    Trace::Emit("home_texts", {{"language", Localization::CurrentLanguage()},
                               {"start", m_Txt_Start ? m_Txt_Start->text() : ""},
                               {"settings", m_Txt_Setting ? m_Txt_Setting->text() : ""}});
}

void UI_Home::ShowReviveCoins() {
    if (m_Revive_Coin_Text) m_Revive_Coin_Text->SetText("x" + std::to_string(DataSaved::Get_Revive_Coin()));
}

GameObject* UI_Home::PopupParent() {
    if (UI_Notice_In_Home* popups = UI_Notice_In_Home::Instance()) return &popups->gameObject();
    return m_root;
}

// [SECTION] Buttons

void UI_Home::_Btn_Start_Click() {
    // The button is hidden on a locked map; a press that still comes (a script, a test) plays nothing.
    if (m_Tab_Home_Controller && m_Tab_Home_Controller->SelectedLocked()) return;
    // Mid-slide the button still belongs to the map sliding away; the profile still names that one too.
    if (m_Tab_Home_Controller && m_Tab_Home_Controller->m_Is_Lock_Click) return;
    SoundController::Play_Sound_Clicks();
    Trace::Emit("home_start", {{"map", DataSaved::Get_Loading_Map_Index()}});
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
}

void UI_Home::_Btn_Setting_Click() {
    SoundController::Play_Sound_Clicks();
    if (!openSettings) return;
    GameObject* parent = PopupParent();
    if (!parent) return;
    GameObject* before = ui::FocusNavigation::CurrentScope();
    size_t children = parent->transform().childCount();
    openSettings(*parent);
    OnShowUICoverMapSelect.Raise();
    // The settings screen is what took the focus, else what the hook put on
    // the popups' canvas; the home comes back when it has gone.
    GameObject* settings = ui::FocusNavigation::CurrentScope();
    if (settings == before) settings = nullptr;
    if (!settings && parent->transform().childCount() > children)
        settings = &parent->transform().GetChild(parent->transform().childCount() - 1)->gameObject();
    Cover(settings);
}

void UI_Home::_Btn_Revive_OnClick() {
    SoundController::Play_Sound_Clicks();
    const int price = kHomeSettings.Global().reviveCoinPrice;
    if (DataSaved::Get_Sum_Coin() < price) {
        Trace::Emit("shop", {{"bought", false}, {"coins", DataSaved::Get_Sum_Coin()}});
        Notice_Not_Enough_Coin* notice = m_Notice_Not_Enough_Coin;
        if (!notice)
            if (UI_Notice_In_Home* popups = UI_Notice_In_Home::Instance())
                notice = popups->Get_Notice_Not_Enough_Coin();
        if (notice) {
            notice->revive_Coin_Price = price; // it closes itself once an advert has paid enough
            notice->Open_UI(Type_Notification::Need_Coin_To_Revive);
            ui::FocusNavigation::PushScope(&notice->gameObject());
        }
        OnShowUICoverMapSelect.Raise();
        Cover(notice ? &notice->gameObject() : nullptr);
        return;
    }
    DataSaved::Decrease_Coin(price, true);
    DataSaved::Add_Revive_Coin(1);
    ShowReviveCoins();
    Trace::Emit(
        "shop",
        {{"bought", true}, {"coins", DataSaved::Get_Sum_Coin()}, {"revive_coins", DataSaved::Get_Revive_Coin()}});
}

// [SECTION] Covering screens

void UI_Home::Cover(GameObject* screen) {
    m_cover = screen;
    m_covered = true;
    if (!screen) Update(); // nothing to wait for: uncovered at once
}

void UI_Home::Update() {
    if (!m_covered) return;
    GameObject* screen = m_cover.Get();
    if (screen && screen->activeInHierarchy()) {
        // A popup's buttons take the focus only once they are enabled, a frame after it opened.
        ui::FocusNavigation::EnsureFocus();
        return;
    }
    // The notice also closes itself once an advert paid enough, without its close event.
    m_covered = false;
    m_cover = nullptr;
    if (screen) ui::FocusNavigation::PopScope(screen);
    OnHideUICoverMapSelect.Raise();
    if (m_Tab_Home_Controller) m_Tab_Home_Controller->ShowFiguresIfOpen();
    ShowReviveCoins();
}

} // namespace horde
