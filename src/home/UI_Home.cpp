#include "home/UI_Home.h"

#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "run/MapData.h"
#include "screens/CoinBars.h"
#include "screens/Notice_Progress_Not_Saved.h"
#include "services/AdsManager.h"
#include "services/SoundController.h"

namespace horde {

void UI_Home::Start() {
    ui::Canvas* canvas = ui::CreateCanvas("HomeCanvas");
    GameObject& root = canvas->gameObject();

    ui::Text* title = ui::CreateText(root, "Title", "HORDE", 140);
    title->SetBold(true);
    title->SetAlignment(ui::TextAnchor::MiddleCenter);
    title->rect().Span({0, 0.62f}, {1, 0.82f});

    // The coin bank, at the top of the screen where an advert's coins fly to.
    ui::Text* coins = ui::CreateText(root, "Coins", "", 64);
    coins->SetAlignment(ui::TextAnchor::MiddleCenter);
    coins->rect().Span({0.25f, 0.9f}, {0.75f, 0.96f});
    auto* bank = coins->gameObject().AddComponent<ShowCoinNumber>();
    bank->coinText = coins;
    bank->m_Live_Data_Coin_Change = &DataSaved::CoinChangeSignal();

    m_mapName = ui::CreateText(root, "MapName", "", 64);
    m_mapName->SetAlignment(ui::TextAnchor::MiddleCenter);
    // Between the arrows a long name (or a longer language) would run under them on a narrow phone.
    m_mapName->SetShrinkToFit(0.45f);
    m_mapName->rect().Span({0.2f, 0.45f}, {0.8f, 0.55f});

    ui::Button* prev = ui::CreateButton(root, "PrevMap", "<");
    prev->rect()->Span({0.05f, 0.46f}, {0.18f, 0.54f});
    ui::Button* next = ui::CreateButton(root, "NextMap", ">");
    next->rect()->Span({0.82f, 0.46f}, {0.95f, 0.54f});
    ui::Button* play = ui::CreateButton(root, "Play", Localization::Translate("ui/play"));
    play->rect()->Span({0.25f, 0.25f}, {0.75f, 0.35f});

    m_subs.push_back(prev->onClick.Subscribe([this] { ChangeMap(-1); }));
    m_subs.push_back(next->onClick.Subscribe([this] { ChangeMap(1); }));
    m_subs.push_back(play->onClick.Subscribe([this] { _Btn_Play_OnClick(); }));
    ui::FocusNavigation::PushScope(&root, play);
    Notice_Progress_Not_Saved::Create(root);

    Time::SetTimeScale(1);
    AdsManager::HideBanner(); // the run's banner stays behind with the run
    // The home screen has been reached: from the next launch on, the loading screen may show an app-open advert.
    UtilGame::SetDataBool(UtilGame::KEY_INSTALL, true, DataSaved::kType);
    SoundController::Play_Musics(Type_Sound::Music);
    Refresh();
}

void UI_Home::ChangeMap(int delta) {
    int count = int(MapData::Global().maps.size());
    if (count == 0) return;
    int index = ((DataSaved::Get_Loading_Map_Index() + delta) % count + count) % count;
    DataSaved::Set_Loading_Map_Index(index);
    SoundController::Play_Sound_Clicks();
    Refresh();
}

void UI_Home::_Btn_Play_OnClick() {
    SoundController::Play_Sound_Clicks();
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1);
}

void UI_Home::Refresh() {
    if (!m_mapName) return;
    int index = DataSaved::Get_Loading_Map_Index();
    Map map = MapData::Global().GetMap(index);
    m_mapName->SetText(Localization::Translate("ui/map") + " " + std::to_string(index + 1) + ": " +
                       Localization::Translate(map.name));
}

} // namespace horde
