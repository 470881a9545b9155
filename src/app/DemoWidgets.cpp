#include "app/DemoWidgets.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Localization.h"
#include "platform/Time.h"
#include "platform/input/Joystick.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/Ui.h"

namespace horde {
namespace {

using namespace horde::ui;

// [SECTION] Layout, in canvas units
constexpr float kMargin = 32;
constexpr float kColumnWidth = 680; // header and widget panel
constexpr Vector2 kPanelSize{kColumnWidth, 620};
constexpr float kHeaderHeight = 220; // title, stick read-out and two language lines
constexpr float kPauseSize = 120;
constexpr float kBarHeight = 36, kBarBottom = 36; // the XP-style bar along the bottom
constexpr float kGap = 16;

// Every cycle the demo presses the show/hide button for a moment, so its
// pressed look and the panel it toggles are seen without touching anything.
// It stops once the player clicks a button of the panel.
constexpr double kAutoPressPeriod = 2.0;
constexpr double kAutoPressDown = 0.7, kAutoPressUp = 1.3; // within the period

// A line of terms in one language, read by switching to it for a moment.
std::string TermsIn(std::string_view language, std::string_view fallback) {
    bool enabled = false;
    for (const std::string& l : Localization::EnabledLanguages())
        enabled = enabled || l == language;
    if (!enabled) return std::string(fallback);
    std::string previous = Localization::CurrentLanguage();
    Localization::SetLanguage(language);
    std::string line = Localization::Translate("language/name") + ": " + Localization::Translate("ui/settings") +
                       " · " + Localization::Translate("ui/sound") + " · " + Localization::Translate("ui/resume");
    if (!previous.empty()) Localization::SetLanguage(previous);
    return line;
}

Text* Label(GameObject& parent, const char* name, std::string text, float size, Vector2 anchor, Vector2 offset,
            Vector2 box, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = CreateText(parent, name, std::move(text), size);
    t->rect().AnchorAt(anchor, offset, box);
    t->SetAlignment(align);
    return t;
}

// Keeps the demo's subscriptions, lays the HUD out for the window's shape and
// runs the parts that move on their own.
class DemoHud : public Component {
public:
    void Update() override {
        Layout();
        double t = Time::timeAsDouble();
        if (m_radial) m_radial->SetFillAmount(float(std::fmod((t + 1.8) / 3.0, 1.0)));
        if (m_stick) {
            Vector2 a = Joystick::Axis();
            char text[80];
            std::snprintf(text, sizeof text, "Stick %+.2f, %+.2f  ·  drag, WASD or a pad", a.x, a.y);
            m_stick->SetText(text);
        }
        if (m_autoPress) AutoPress(t);
    }

    void ClickedByPlayer() {
        if (m_inAutoPress) return;
        m_autoPress = false;
    }

    // Widgets the HUD moves or reads.
    RectTransform* safe = nullptr;
    RectTransform* header = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* world = nullptr;
    Image* m_radial = nullptr;
    Text* m_stick = nullptr;
    Button* m_toggle = nullptr;
    std::vector<Subscription> m_subs;

private:
    // Landscape: header and panel in a column on the left, the world to the right.
    // Portrait: header on top, panel at the bottom, the world between them.
    void Layout() {
        if (!safe || !header || !panel || !world) return;
        Rect area = safe->CanvasRect();
        int mode = area.width >= area.height ? 1 : 2;
        if (mode == m_mode) return;
        m_mode = mode;
        float bottom = kBarBottom + kBarHeight + kGap;
        header->AnchorAt({0, 1}, {kMargin, -kMargin / 2}, {kColumnWidth, kHeaderHeight});
        if (mode == 1) {
            float top = kMargin / 2 + kHeaderHeight + kGap;
            panel->AnchorAt({0, 1}, {kMargin, -top}, kPanelSize);
            world->SetAnchors({0, 0}, {1, 1});
            world->SetPivot({0.5f, 0.5f});
            world->Stretch(kMargin + kColumnWidth + kMargin, bottom, kMargin, kMargin + kPauseSize + kGap);
        } else {
            panel->AnchorAt({0.5f, 0}, {0, bottom}, kPanelSize);
            world->Stretch(kMargin / 2, bottom + kPanelSize.y + kGap, kMargin / 2, kMargin / 2 + kHeaderHeight + kGap);
        }
    }

    void AutoPress(double t) {
        if (!m_toggle) return;
        double phase = std::fmod(t, kAutoPressPeriod);
        bool down = phase >= kAutoPressDown && phase < kAutoPressUp;
        if (down == m_autoDown) return;
        m_autoDown = down;
        RectTransform* r = m_toggle->rect();
        PointerEvent e;
        e.pointerId = kAutoPointer;
        if (r) {
            Rect s = r->ScreenRect();
            e.position = {s.x + s.width / 2, s.y + s.height / 2};
        }
        m_inAutoPress = true;
        if (down) {
            e.phase = PointerPhase::Began;
            m_toggle->OnPointerDown(e);
        } else {
            e.phase = PointerPhase::Ended;
            m_toggle->OnPointerUp(e, true);
        }
        m_inAutoPress = false;
    }

    static constexpr int kAutoPointer = 99;
    int m_mode = 0;
    bool m_autoPress = true, m_autoDown = false, m_inAutoPress = false;
};

// [SECTION] The parts

void BuildHeader(DemoHud& hud, GameObject& area) {
    hud.header = CreateRect(area, "Header");
    GameObject& h = hud.header->gameObject();
    Text* title = Label(h, "Title", "Horde engine demo", 52, {0, 1}, {0, 0}, {kColumnWidth, 64}, TextAnchor::UpperLeft);
    title->SetBold(true);
    hud.m_stick = Label(h, "Stick", "", 28, {0, 1}, {0, -68}, {kColumnWidth, 40}, TextAnchor::UpperLeft);
    Label(h, "English", TermsIn("English", "English: Settings · Sound · Resume"), 30, {0, 1}, {0, -116},
          {kColumnWidth, 44}, TextAnchor::UpperLeft);
    Label(h, "Vietnamese", TermsIn("Vietnamese", "Tiếng Việt: Cài đặt · Âm thanh · Tiếp tục"), 30, {0, 1}, {0, -166},
          {kColumnWidth, 44}, TextAnchor::UpperLeft);
}

// The widgets of the panel that its wiring connects, made by the steps below.
struct PanelParts {
    Text* volumeText = nullptr;
    Slider* volume = nullptr;
    Button* counter = nullptr;
    Button* toggle = nullptr;
    Image* volumeFill = nullptr; // the horizontal fill that follows the slider
    GameObject* shown = nullptr; // the panel the show/hide button toggles
};

// Slider, with its value read out above it and shown by the horizontal fill below; the dropdown.
void BuildVolumeControls(GameObject& p, PanelParts& parts) {
    parts.volumeText = Label(p, "Volume Text", "Volume 70%", 30, {0, 1}, {40, -20}, {600, 40}, TextAnchor::MiddleLeft);
    parts.volume = CreateSlider(p, "Volume", 0.7f);
    parts.volume->rect()->AnchorAt({0.5f, 1}, {0, -68}, {600, 48});
    if (Transform* f = parts.volume->transform().Find("Fill"))
        if (auto* img = f->gameObject().GetComponent<Image>()) img->SetColor({0.35f, 0.75f, 1.0f, 1});
    Dropdown* quality = CreateDropdown(p, "Quality", {"Low", "Medium", "High"}, 1);
    quality->rect()->AnchorAt({0.5f, 1}, {0, -136}, {600, 84});
}

// Buttons: a working one, a disabled one and the show/hide one.
void BuildPanelButtons(DemoHud& hud, GameObject& p, PanelParts& parts) {
    parts.counter = CreateButton(p, "Clicks", "Clicks: 0", 28);
    parts.counter->rect()->AnchorAt({0.5f, 1}, {-205, -240}, {190, 90});
    Button* off = CreateButton(p, "Disabled", "Disabled", 28);
    off->rect()->AnchorAt({0.5f, 1}, {0, -240}, {190, 90});
    off->SetInteractable(false);
    parts.toggle = CreateButton(p, "Show Hide", "Show/Hide", 28);
    parts.toggle->rect()->AnchorAt({0.5f, 1}, {205, -240}, {190, 90});
    hud.m_toggle = parts.toggle;
}

// Images: radial fill over a dim disc, horizontal fill over a bar, a fading
// image and a fading canvas group, each with its caption.
void BuildImageSamples(DemoHud& hud, GameObject& p, PanelParts& parts) {
    const float imagesTop = -346, labelsTop = -474;
    Image* disc = CreateImage(p, "Radial Back", {1, 1, 1, 0.18f});
    disc->SetSprite("white_circle");
    disc->rect().AnchorAt({0.5f, 1}, {-225, imagesTop}, {120, 120});
    hud.m_radial = CreateImage(p, "Radial", {1.0f, 0.7f, 0.25f, 1});
    hud.m_radial->SetSprite("white_circle");
    hud.m_radial->SetType(ImageType::Filled);
    hud.m_radial->SetFillMethod(FillMethod::Radial360);
    hud.m_radial->rect().AnchorAt({0.5f, 1}, {-225, imagesTop}, {120, 120});

    Image* barBack = CreateImage(p, "Horizontal Back", {0.1f, 0.1f, 0.14f, 0.9f});
    barBack->SetSprite("bar_bg");
    barBack->SetType(ImageType::Sliced);
    barBack->rect().AnchorAt({0.5f, 1}, {-75, imagesTop - 40}, {130, 40});
    Image* fill = CreateImage(barBack->gameObject(), "Horizontal", {0.35f, 0.75f, 1.0f, 1});
    fill->SetSprite("bar_fill");
    fill->SetType(ImageType::Filled);
    fill->SetFillAmount(parts.volume->value());
    fill->rect().Stretch(4, 4, 4, 4);
    fill->SetRaycastTarget(false);
    parts.volumeFill = fill;

    Image* star = CreateImage(p, "Fade Image");
    star->SetSprite("star_filled");
    star->SetPreserveAspect(true);
    star->rect().AnchorAt({0.5f, 1}, {75, imagesTop}, {120, 120});
    Tweens::Fade(*star, 0.1f, 1.2f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);

    RectTransform* group = CreateRect(p, "Fade Group");
    group->AnchorAt({0.5f, 1}, {225, imagesTop}, {120, 120});
    auto* canvasGroup = group->gameObject().AddComponent<CanvasGroup>();
    Image* badge = CreateImage(group->gameObject(), "Badge", {0.45f, 0.3f, 0.85f, 1});
    badge->SetSprite("ui_button");
    badge->SetType(ImageType::Sliced);
    badge->rect().Stretch();
    Text* badgeText = CreateText(group->gameObject(), "Badge Text", "Group", 30);
    badgeText->rect().Stretch();
    badgeText->SetBold(true);
    Tweens::Fade(*canvasGroup, 0.1f, 1.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);

    const char* captions[] = {"Radial", "Horizontal", "Fade image", "Fade group"};
    for (int i = 0; i < 4; ++i)
        Label(p, captions[i], captions[i], 24, {0.5f, 1}, {-225 + 150 * float(i), labelsTop}, {150, 30});
}

// The panel the show/hide button toggles; it starts hidden.
void BuildToggledPanel(GameObject& p, PanelParts& parts) {
    Panel* shown = CreatePanel(p, "Toggled");
    shown->SetColor({0.2f, 0.45f, 0.3f, 0.95f});
    shown->rect().AnchorAt({0.5f, 1}, {0, -516}, {600, 80});
    Label(shown->gameObject(), "Toggled Text", "Shown by Show/Hide", 30, {0.5f, 0.5f}, {0, 0}, {580, 60});
    shown->gameObject().SetActive(false);
    parts.shown = &shown->gameObject();
}

// What the panel's controls do: show/hide, the volume read-outs, the click counter.
void WirePanel(DemoHud& hud, const PanelParts& parts) {
    Handle<GameObject> shownHandle = parts.shown;
    Handle<Image> fillHandle = parts.volumeFill;
    Handle<Text> volumeHandle = parts.volumeText;
    Handle<Button> counterHandle = parts.counter;
    DemoHud* self = &hud;
    hud.m_subs.push_back(parts.toggle->onClick.Subscribe([self, shownHandle] {
        self->ClickedByPlayer();
        if (GameObject* s = shownHandle.Get()) s->SetActive(!s->activeSelf());
    }));
    hud.m_subs.push_back(parts.volume->onValueChanged.Subscribe([fillHandle, volumeHandle](float v) {
        if (Image* f = fillHandle.Get()) f->SetFillAmount(v);
        if (Text* t = volumeHandle.Get()) t->SetText("Volume " + std::to_string(int(std::lround(v * 100))) + "%");
    }));
    auto clicks = std::make_shared<int>(0);
    hud.m_subs.push_back(parts.counter->onClick.Subscribe([self, counterHandle, clicks] {
        self->ClickedByPlayer();
        if (Button* b = counterHandle.Get())
            if (auto* label = b->gameObject().transform().Find("Label"))
                if (auto* t = label->gameObject().GetComponent<Text>())
                    t->SetText("Clicks: " + std::to_string(++*clicks));
    }));
}

void BuildWidgetPanel(DemoHud& hud, GameObject& area) {
    Panel* panel = CreatePanel(area, "Widgets");
    hud.panel = &panel->rect();
    GameObject& p = panel->gameObject();
    PanelParts parts;
    BuildVolumeControls(p, parts);
    BuildPanelButtons(hud, p, parts);
    BuildImageSamples(hud, p, parts);
    BuildToggledPanel(p, parts);
    WirePanel(hud, parts);
}

// The pause button and the settings screen it opens over everything.
void BuildSettings(DemoHud& hud, GameObject& area) {
    Button* pause = CreateButton(area, "Pause", "II", 56);
    pause->rect()->AnchorAt({1, 1}, {-kMargin, -kMargin}, {kPauseSize, kPauseSize});

    RectTransform* dim = CreateRect(area, "Settings Screen");
    dim->Stretch();
    dim->gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.55f}); // blocks the stick while open
    Panel* panel = CreatePanel(dim->gameObject(), "Settings");
    panel->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {760, 560});
    GameObject& settings = panel->gameObject();
    std::string heading =
        Localization::EnabledLanguages().empty() ? "Settings" : Localization::Translate("ui/settings");
    Label(settings, "Heading", heading, 52, {0.5f, 1}, {0, -40}, {600, 70});
    Slider* music = CreateSlider(settings, "Music", 0.5f);
    music->rect()->AnchorAt({0.5f, 1}, {0, -170}, {600, 48});
    Dropdown* language = CreateDropdown(settings, "Language", {"English", "Tiếng Việt"}, 0);
    language->rect()->AnchorAt({0.5f, 1}, {0, -260}, {600, 96});
    Button* close = CreateButton(settings, "Close", "Close");
    close->rect()->AnchorAt({0.5f, 0}, {0, 40}, {360, 110});
    dim->gameObject().SetActive(false);

    Handle<GameObject> screen = &dim->gameObject();
    Handle<Selectable> first = music;
    hud.m_subs.push_back(pause->onClick.Subscribe([screen, first] {
        GameObject* s = screen.Get();
        if (!s || s->activeSelf()) return;
        s->SetActive(true);
        Joystick::SetEnabled(false);
        FocusNavigation::PushScope(s, first.Get());
    }));
    hud.m_subs.push_back(close->onClick.Subscribe([screen] {
        GameObject* s = screen.Get();
        if (!s) return;
        FocusNavigation::PopScope(s);
        s->SetActive(false);
        Joystick::SetEnabled(true);
    }));
}

// An XP-style bar along the bottom: a sliced fill whose right edge a looping value tween moves.
void BuildBar(GameObject& area) {
    Image* barBack = CreateImage(area, "Bar", {0.1f, 0.1f, 0.14f, 0.9f});
    barBack->SetSprite("bar_bg");
    barBack->SetType(ImageType::Sliced);
    barBack->rect().SetAnchors({0, 0}, {1, 0});
    barBack->rect().SetPivot({0.5f, 0});
    barBack->rect().SetAnchoredPosition({0, kBarBottom});
    barBack->rect().SetSizeDelta({-2 * kMargin, kBarHeight});
    barBack->SetRaycastTarget(false);
    Image* fill = CreateImage(barBack->gameObject(), "Fill", {0.4f, 0.8f, 0.5f, 1});
    fill->SetSprite("bar_fill");
    fill->SetType(ImageType::Sliced);
    fill->rect().Stretch(4, 4, 4, 4);
    fill->SetRaycastTarget(false);
    RectTransform* r = &fill->rect();
    Tweens::Value(
        0.f, 1.f, 4.f,
        [r](float v) {
            r->SetAnchorMax({0.04f + 0.96f * v, 1});
        },
        r)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
}

} // namespace

RectTransform* BuildDemoWidgets() {
    Canvas* canvas = CreateCanvas("Demo HUD");
    GameObject& root = canvas->gameObject();
    auto* hud = root.AddComponent<DemoHud>();

    hud->safe = CreateRect(root, "Safe Area");
    hud->safe->SetFitSafeArea(true);
    GameObject& area = hud->safe->gameObject();

    hud->world = CreateRect(area, "World Area");
    BuildHeader(*hud, area);
    BuildBar(area);
    BuildWidgetPanel(*hud, area);
    // The stick over the HUD (it only starts where no widget took the pointer), under the settings screen.
    GameObject* stick = GameObject::Create("Joystick", &area.transform());
    stick->AddComponent<RectTransform>()->Stretch();
    stick->AddComponent<JoystickView>();
    BuildSettings(*hud, area);
    return hud->world;
}

} // namespace horde
