#include "app/DemoWidgets.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Time.h"
#include "platform/input/Joystick.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/JoystickView.h"
#include "platform/ui/Ui.h"

namespace horde {
namespace {

using namespace horde::ui;

// Keeps the demo's subscriptions and animates the bar; lives on the canvas.
class DemoHud : public Component {
public:
    void Update() override {
        if (m_bar) m_bar->SetFillAmount(float(std::fmod(Time::unscaledTimeAsDouble() / 4.0, 1.0)));
        if (m_stick) {
            Vector2 a = Joystick::Axis();
            char text[64];
            std::snprintf(text, sizeof text, "stick %.2f, %.2f", a.x, a.y);
            m_stick->SetText(text);
        }
    }
    Image* m_bar = nullptr;
    Text* m_stick = nullptr;
    std::vector<Subscription> m_subs;
};

} // namespace

void BuildDemoWidgets() {
    Canvas* canvas = CreateCanvas("Demo HUD");
    GameObject& root = canvas->gameObject();
    auto* hud = root.AddComponent<DemoHud>();

    RectTransform* safe = CreateRect(root, "Safe Area");
    safe->SetFitSafeArea(true);
    GameObject& area = safe->gameObject();

    Text* title = CreateText(area, "Title", "Horde UI demo", 56);
    title->rect().AnchorAt({0, 1}, {32, -32}, {640, 80});
    title->SetAlignment(TextAnchor::UpperLeft);
    title->SetBold(true);

    hud->m_stick = CreateText(area, "Stick", "", 36);
    hud->m_stick->rect().AnchorAt({0, 1}, {32, -120}, {640, 60});
    hud->m_stick->SetAlignment(TextAnchor::UpperLeft);

    Image* barBack = CreateImage(area, "Bar", {0.1f, 0.1f, 0.14f, 0.9f});
    barBack->SetSprite("bar_bg");
    barBack->SetType(ImageType::Sliced);
    barBack->rect().SetAnchors({0, 0}, {1, 0});
    barBack->rect().SetPivot({0.5f, 0});
    barBack->rect().SetAnchoredPosition({0, 40});
    barBack->rect().SetSizeDelta({-80, 36});
    barBack->SetRaycastTarget(false);
    hud->m_bar = CreateImage(barBack->gameObject(), "Fill", {0.4f, 0.8f, 0.5f, 1});
    hud->m_bar->SetSprite("bar_fill");
    hud->m_bar->SetType(ImageType::Filled);
    hud->m_bar->rect().Stretch(4, 4, 4, 4);
    hud->m_bar->SetRaycastTarget(false);

    Button* pause = CreateButton(area, "Pause", "II", 56);
    pause->rect()->AnchorAt({1, 1}, {-32, -32}, {128, 128});

    // The settings panel, hidden until the pause button opens it.
    Panel* panel = CreatePanel(area, "Settings");
    panel->rect().AnchorAt({0.5f, 0.5f}, {0, 0}, {760, 620});
    GameObject& settings = panel->gameObject();
    Text* heading = CreateText(settings, "Heading", "Settings", 52);
    heading->rect().AnchorAt({0.5f, 1}, {0, -40}, {600, 70});
    Slider* volume = CreateSlider(settings, "Volume", 0.7f);
    volume->rect()->AnchorAt({0.5f, 1}, {0, -170}, {600, 48});
    Dropdown* quality = CreateDropdown(settings, "Quality", {"Low", "Medium", "High"}, 1);
    quality->rect()->AnchorAt({0.5f, 1}, {0, -260}, {600, 96});
    Button* close = CreateButton(settings, "Close", "Close");
    close->rect()->AnchorAt({0.5f, 0}, {0, 40}, {360, 110});
    settings.SetActive(false);

    Handle<GameObject> settingsHandle = &settings;
    Handle<Selectable> first = volume;
    hud->m_subs.push_back(pause->onClick.Subscribe([settingsHandle, first] {
        GameObject* s = settingsHandle.Get();
        if (!s || s->activeSelf()) return;
        s->SetActive(true);
        Joystick::SetEnabled(false);
        FocusNavigation::PushScope(s, first.Get());
    }));
    hud->m_subs.push_back(close->onClick.Subscribe([settingsHandle] {
        GameObject* s = settingsHandle.Get();
        if (!s) return;
        FocusNavigation::PopScope(s);
        s->SetActive(false);
        Joystick::SetEnabled(true);
    }));

    GameObject* stick = GameObject::Create("Joystick", &area.transform());
    stick->AddComponent<RectTransform>()->Stretch();
    stick->AddComponent<JoystickView>();
}

} // namespace horde
