/*
 * Builds one offer card, fills it from a skill model and reports a press on it. Create makes the
 * widgets and lays them out, Set_Data stores an offer and draws it, and a click passes the card's
 * id and offer to the screen. Draw runs once per change: it sets m_Is_Updating_Data, and Set_Data
 * and Layout clear it, so Start does not fill the same card twice. The filling goes through a
 * SkillCardView of pointers to the card's widgets, with Wrap lent to it to fit the description to
 * the card's width.
 */
#include "screens/Item_Select_Skill.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/ui/Ui.h"
#include "screens/UI_Select_Skill.h"
#include "skills/Utils.h"

namespace horde {

namespace {

constexpr float kTitleFont = 30;
constexpr float kDescFont = 24;
constexpr float kStarSize = 34;
constexpr float kStarGap = 4;

// The pivot is centred, so the position is the midpoint of the two offsets. With both anchors on
// the top edge and vertical offsets of -78 and -14, the box is 64 high and its centre lies 46
// below that edge.
void Place(ui::RectTransform& r, Vector2 min, Vector2 max, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    r.SetAnchors(min, max);
    r.SetPivot({0.5f, 0.5f});
    // Stretched between the anchors, then grown by the offsets (left/bottom, right/top).
    r.SetSizeDelta({offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y});
    r.SetAnchoredPosition({(offsetMin.x + offsetMax.x) / 2, (offsetMin.y + offsetMax.y) / 2});
}

void PlaceAt(ui::RectTransform& r, Vector2 anchor, Vector2 size, Vector2 offset = {}) {
    r.SetAnchors(anchor, anchor);
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(offset);
}

// Width of text in canvas units: the renderer's measure when one draws, else
// an estimate from the number of code points.
float TextWidth(const std::string& text, float fontSize, float scale) {
    Renderer* r = Renderer::Current();
    if (r && r->OutputWidth() > 0 && scale > 0) {
        TextStyle st;
        // The measure is taken in whole window pixels and divided back: size 24 at scale 1.5 is
        // measured at 36, and the width is divided by 1.5. The floor of 1 keeps a tiny scale from
        // asking for size 0.
        st.size = std::max(1, int(std::lround(fontSize * scale)));
        st.outline = 0;
        return r->MeasureText(text, st).x / scale;
    }
    return float(DecodeUtf8(text).size()) * fontSize * 0.55f;
}

} // namespace

// [SECTION] Operations

void Item_Select_Skill::Set_Data(UI_Select_Skill* screen, int id, const Model_Item_Skill& model) {
    // The first screen given is kept; later calls change only the offer and the id.
    if (!m_UI_Select_Skill) m_UI_Select_Skill = screen;
    m_Model_Item_Skill = model;
    m_Id = id;
    m_Is_Updating_Data = false;
    // Drawn at once even before the card's first frame: a card opened in the
    // middle of a frame would otherwise show one frame of empty widgets.
    Draw();
}

void Item_Select_Skill::Start() {
    m_Is_Start = true;
    Draw();
}

void Item_Select_Skill::Set_Active_BG_Lock(bool active) {
    if (m_Obj_Lock) m_Obj_Lock->SetActive(active);
}

void Item_Select_Skill::_Btn_Item_OnClick() {
    if (m_UI_Select_Skill) m_UI_Select_Skill->On_Item_Selected(m_Id, m_Model_Item_Skill);
}

void Item_Select_Skill::Draw() {
    if (m_Is_Updating_Data) return;
    m_Is_Updating_Data = true;
    // Each redraw lifts the lock, so a lock has to be set after Set_Data, or after a Layout that
    // redraws.
    Set_Active_BG_Lock(false);
    SkillCardView view;
    view.title = m_Txt_Title;
    view.description = m_Txt_Des;
    view.icon = m_Icon_Item;
    view.iconRect = m_Rec_Icon;
    view.defaultHeight = m_Default_Height;
    view.stars = m_Icon_Stars;
    view.starAnims = &m_Anim_Stars;
    view.evolution = m_evolution;
    view.evolutionText = m_Txt_Evolution;
    view.evolutionIcon = m_Icon_Evolution;
    view.titleBackground = m_Bg_Title;
    view.fitDescription = [this](const std::string& text) {
        float width = m_Txt_Des ? m_Txt_Des->rect().CanvasRect().width : 0;
        ui::Canvas* canvas = m_Txt_Des ? m_Txt_Des->rect().canvas() : nullptr;
        // In a text box with no width yet, each token would land on a line of its own, so the text
        // then goes through unwrapped.
        return width > 0 ? Wrap(text, kDescFont, width * 0.96f, canvas ? canvas->ScaleFactor() : 1) : text;
    };
    Fill_Skill_Card(m_Model_Item_Skill, view);
    if (m_frame)
        m_frame->SetSprite(Utils::Check_Is_Super(m_Model_Item_Skill.type_Skill) ? "card_frame_super" : "card_frame");
}

// [SECTION] Layout

std::string Item_Select_Skill::Wrap(const std::string& text, float fontSize, float maxWidth, float scale) {
    // A token of one or two characters ("3", "s.") stays with the word before
    // it, so a number and its unit never end up on separate lines.
    std::istringstream in(text);
    // Splitting on white space also drops line breaks and repeated spaces in the source text. In
    // "every 3 s." both short tokens join "every", which makes one piece that can't be broken.
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) {
        if (!tokens.empty() && DecodeUtf8(t).size() <= 2)
            tokens.back() += " " + t;
        else
            tokens.push_back(t);
    }
    std::string line, out;
    for (const std::string& word : tokens) {
        std::string candidate = line.empty() ? word : line + " " + word;
        // The first token of a line is taken whatever its width, so one wider than maxWidth gets a
        // line to itself and no empty line before it.
        if (!line.empty() && TextWidth(candidate, fontSize, scale) > maxWidth) {
            out += (out.empty() ? "" : "\n") + line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Needs the widgets that Create makes, since it uses them without null checks. It can be called
// again at any time to switch between the two forms.
void Item_Select_Skill::Layout(bool wide) {
    m_wide = wide;
    if (wide) {
        // Icon and stars on the left third, title ribbon and text on the right.
        Place(m_Bg_Title->rect(), {0.3f, 1}, {0.97f, 1}, {0, -78}, {0, -14});
        PlaceAt(*m_Rec_Icon, {0.15f, 0.6f}, m_Rec_Icon->sizeDelta());
        // Five stars of 34 and four gaps of 4 make the row 186 wide, which matches the star
        // positions set in Create.
        PlaceAt(*m_starRow, {0.15f, 0.17f}, {5 * kStarSize + 4 * kStarGap, kStarSize});
        Place(m_Txt_Des->rect(), {0.32f, 0.24f}, {0.97f, 1}, {0, 0}, {0, -92});
        m_Txt_Des->SetAlignment(ui::TextAnchor::UpperLeft);
        Place(*m_evolution->GetComponent<ui::RectTransform>(), {0.32f, 0.03f}, {0.97f, 0.24f});
    } else {
        // Stacked: ribbon on top, icon, stars, text, the evolution row at the bottom.
        Place(m_Bg_Title->rect(), {0.05f, 1}, {0.95f, 1}, {0, -82}, {0, -16});
        PlaceAt(*m_Rec_Icon, {0.5f, 0.66f}, m_Rec_Icon->sizeDelta());
        PlaceAt(*m_starRow, {0.5f, 0.475f}, {5 * kStarSize + 4 * kStarGap, kStarSize});
        Place(m_Txt_Des->rect(), {0.07f, 0.15f}, {0.93f, 0.43f});
        m_Txt_Des->SetAlignment(ui::TextAnchor::UpperCenter);
        Place(*m_evolution->GetComponent<ui::RectTransform>(), {0.05f, 0.02f}, {0.95f, 0.15f});
    }
    m_Is_Updating_Data = false; // the text is wrapped for the new width
    // Before Start there may be no offer to draw; the cleared flag lets the next Set_Data or Start
    // do it.
    if (m_Is_Start) Draw();
}

Item_Select_Skill* Item_Select_Skill::Create(GameObject& parent, const std::string& name, int id) {
    ui::Image* frame = ui::CreateImage(parent, name);
    frame->SetSprite("card_frame");
    frame->SetType(ui::ImageType::Sliced);
    GameObject& root = frame->gameObject();
    auto* button = root.AddComponent<ui::Button>();
    ui::ColorBlock colors;
    colors.focused = Color::White(); // the focus ring carries the gold
    button->SetColors(colors);
    auto* card = root.AddComponent<Item_Select_Skill>();
    card->m_frame = frame;
    card->m_button = button;
    card->m_Id = id;

    card->m_Bg_Title = ui::CreateImage(root, "Bg_Title");
    card->m_Bg_Title->SetType(ui::ImageType::Sliced);
    card->m_Bg_Title->SetRaycastTarget(false);
    card->m_Txt_Title = ui::CreateText(card->m_Bg_Title->gameObject(), "Txt_Title", "", kTitleFont);
    card->m_Txt_Title->SetBold(true);
    card->m_Txt_Title->rect().Stretch(12, 0, 12, 0);

    card->m_Icon_Item = ui::CreateImage(root, "Icon_Item");
    card->m_Icon_Item->SetRaycastTarget(false);
    card->m_Rec_Icon = &card->m_Icon_Item->rect();
    card->m_Rec_Icon->SetSizeDelta({kDefaultHeight, kDefaultHeight});

    card->m_starRow = ui::CreateRect(root, "Stars");
    for (int i = 0; i < SkillCardUtils::kStars; ++i) {
        ui::Image* star = ui::CreateImage(card->m_starRow->gameObject(), "Star_" + std::to_string(i));
        star->SetRaycastTarget(false);
        star->SetPreserveAspect(true);
        star->rect().SetAnchors({0, 0.5f}, {0, 0.5f});
        star->rect().SetPivot({0, 0.5f});
        // Stars start at 0, 38, 76 and so on from the left end of the row; the fifth ends at 152 +
        // 34 = 186.
        star->rect().SetAnchoredPosition({float(i) * (kStarSize + kStarGap), 0});
        star->rect().SetSizeDelta({kStarSize, kStarSize});
        card->m_Icon_Stars[size_t(i)] = star;
        card->m_Anim_Stars[size_t(i)] = star->gameObject().AddComponent<Anim_Star>();
    }

    card->m_Txt_Des = ui::CreateText(root, "Txt_Des", "", kDescFont);
    card->m_Txt_Des->SetOutline(1.5f, {0.02f, 0.02f, 0.05f, 0.9f});

    ui::RectTransform* evolution = ui::CreateRect(root, "Evolution");
    card->m_evolution = &evolution->gameObject();
    card->m_Txt_Evolution = ui::CreateText(*card->m_evolution, "Txt_Evolution", "", 22);
    card->m_Txt_Evolution->SetAlignment(ui::TextAnchor::MiddleRight);
    card->m_Txt_Evolution->SetColor({0.75f, 1.0f, 0.85f, 1});
    Place(card->m_Txt_Evolution->rect(), {0, 0}, {1, 1}, {0, 0}, {-72, 0});
    card->m_Icon_Evolution = ui::CreateImage(*card->m_evolution, "Icon_Evolution");
    card->m_Icon_Evolution->SetRaycastTarget(false);
    card->m_Icon_Evolution->rect().SetAnchors({1, 0.5f}, {1, 0.5f});
    card->m_Icon_Evolution->rect().SetPivot({1, 0.5f});
    card->m_Icon_Evolution->rect().SetAnchoredPosition({-4, 0});
    card->m_Icon_Evolution->rect().SetSizeDelta(
        {SkillCardUtils::kConnectIconHeight, SkillCardUtils::kConnectIconHeight});
    card->m_evolution->SetActive(false);

    ui::Image* lock = ui::CreateImage(root, "Obj_Lock", {0.02f, 0.02f, 0.05f, 0.62f});
    lock->rect().Stretch(4, 4, 4, 4);
    lock->SetRaycastTarget(false);
    card->m_Obj_Lock = &lock->gameObject();
    card->m_Obj_Lock->SetActive(false);

    // The handler holds a plain pointer to the card, so the subscription is kept in m_click and
    // OnDestroy drops it with the card.
    card->m_click = button->onClick.Subscribe([card] { card->_Btn_Item_OnClick(); });
    // Comes last because Layout uses the widgets made above; m_Is_Start is still false, so the
    // default offer is not drawn.
    card->Layout(true);
    return card;
}

} // namespace horde
