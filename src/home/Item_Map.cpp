#include "home/Item_Map.h"

#include <algorithm>

#include "home/Layout_Map.h"
#include "home/UI_Home.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "screens/Notice_Not_Enough_Coin.h"

namespace horde {

namespace {

// The islands are drawn 4:3; positions on a card are given for an island this
// many canvas units wide and scale with the island as the window changes.
constexpr float kIslandAspect = 384.0f / 288.0f;
constexpr float kDesignWidth = 768;
constexpr float kFigureSize = 150;
constexpr Vector2 kLockSize{170, 190};
constexpr Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

std::string WithMinutes(std::string text, int seconds) {
    // Whole minutes, rounded up: "opens after 10 min" must not open at 9 min 30 s.
    std::string minutes = std::to_string((std::max(0, seconds) + 59) / 60);
    size_t at = text.find("{minutes}");
    if (at != std::string::npos) text.replace(at, 9, minutes);
    return text;
}

} // namespace

ui::RectTransform& Item_Map::rect() const { return *GetComponent<ui::RectTransform>(); }

void Item_Map::Start() {
    isStart = true;
    // The hero figure would show through a screen laid over the carousel.
    m_subs.push_back(UI_Home::OnShowUICoverMapSelect.Subscribe([this] {
        m_covered = true;
        if (characterTransform) characterTransform->gameObject().SetActive(false);
    }));
    m_subs.push_back(UI_Home::OnHideUICoverMapSelect.Subscribe([this] { ShowFigureIfOpen(); }));
    m_subs.push_back(Notice_Not_Enough_Coin::OnNoticeNotEnoughCoinCloseUI.Subscribe([this] { ShowFigureIfOpen(); }));
    if (!m_Is_Loaded_Data) Load_Data();
}

void Item_Map::Set_Data(Layout_Map* layout, const Model_Item_Map& model) {
    m_Layout_Map = layout;
    m_Model_Item_Map.Add_Data(model);
    m_Is_Loaded_Data = false;
    if (isStart) Load_Data();
}

bool Item_Map::IsLocked() const { return m_Model_Item_Map.IsLocked(DataSaved::Get_Play_Game_Time()); }

void Item_Map::Load_Data() {
    m_Is_Loaded_Data = true;
    if (m_Icon_Map) m_Icon_Map->SetSprite(Data_Sprite_Home::Global().Get_Icon_Map(m_Model_Item_Map.type_Map));
    bool locked = IsLocked();
    if (lockImage) lockImage->gameObject().SetActive(locked);
    if (m_Txt_Unlock) m_Txt_Unlock->gameObject().SetActive(locked);
    // A language change lays the cards out again while the settings screen still covers them.
    if (characterTransform) characterTransform->gameObject().SetActive(!locked && !m_covered);
    if (m_Icon_Map) m_Icon_Map->SetColor(locked ? kLockedTint : Color::White());
    RefreshTexts();
    LateUpdate();
}

void Item_Map::ShowFigureIfOpen() {
    m_covered = false;
    if (characterTransform && !IsLocked()) characterTransform->gameObject().SetActive(true);
}

void Item_Map::RefreshTexts() {
    if (!m_Txt_Unlock) return;
    int played = DataSaved::Get_Play_Game_Time();
    m_Txt_Unlock->SetText(WithMinutes(Localization::Translate("home/unlock_at"), m_Model_Item_Map.unlockTime) + "\n" +
                          WithMinutes(Localization::Translate("home/played"), std::min(played, 359999)));
}

float Item_Map::IslandWidth() const {
    Rect card = m_Icon_Map ? m_Icon_Map->rect().CanvasRect() : rect().CanvasRect();
    return std::min(card.width, card.height * kIslandAspect);
}

void Item_Map::LateUpdate() {
    // The island keeps its shape inside the card, so the card's own rect is
    // not the island's: the figure and the padlock follow the island as drawn.
    float width = IslandWidth();
    float scale = width > 0 ? width / kDesignWidth : 1;
    if (characterTransform) {
        ui::RectTransform& r = characterTransform->rect();
        r.SetAnchoredPosition(m_Model_Item_Map.characterPosition * scale);
        r.SetSizeDelta(Vector2{kFigureSize, kFigureSize} * scale);
    }
    if (lockImage) {
        lockImage->rect().SetAnchoredPosition(Vector2{0, 60} * scale);
        lockImage->rect().SetSizeDelta(kLockSize * scale);
    }
    if (m_Txt_Unlock) {
        m_Txt_Unlock->rect().SetAnchoredPosition(Vector2{0, -150} * scale);
        m_Txt_Unlock->rect().SetSizeDelta(Vector2{700, 130} * scale);
        m_Txt_Unlock->SetFontSize(46 * scale);
    }
}

Item_Map* Item_Map::Create(GameObject& parent, std::string name) {
    ui::RectTransform* root = ui::CreateRect(parent, std::move(name));
    root->Stretch();
    GameObject& o = root->gameObject();
    auto* card = o.AddComponent<Item_Map>();

    card->m_Icon_Map = ui::CreateImage(o, "Icon_Map");
    card->m_Icon_Map->SetPreserveAspect(true);
    card->m_Icon_Map->SetRaycastTarget(false);
    // Clear of the slide buttons at the carousel's sides.
    card->m_Icon_Map->rect().Stretch(130, 0, 130, 0);

    card->characterTransform = ui::CreateImage(o, "Character");
    card->characterTransform->SetSprite("hero_figure");
    card->characterTransform->SetPreserveAspect(true);
    card->characterTransform->SetRaycastTarget(false);

    card->lockImage = ui::CreateImage(o, "Lock");
    card->lockImage->SetSprite("home_lock");
    card->lockImage->SetPreserveAspect(true);
    card->lockImage->SetRaycastTarget(false);

    card->m_Txt_Unlock = ui::CreateText(o, "Txt_Unlock", "", 46);
    card->m_Txt_Unlock->SetAlignment(ui::TextAnchor::MiddleCenter);
    // "Mở khóa sau 130 phút chơi" is the longest line; it must stay on the island.
    card->m_Txt_Unlock->SetShrinkToFit(0.55f);
    card->m_Txt_Unlock->SetOutline(4, {0.05f, 0.03f, 0.08f, 1});
    return card;
}

} // namespace horde
