/*
 * Asks whether to continue or end a cut-off run, then shows the progress of what follows. Start
 * reads map and clockSeconds once to build the prompt, so both must be set before it runs. Both
 * buttons lead to Answer, which hides the prompt, puts up the bar at zero and then calls onAnswer.
 * The bar is kept in file-level state, not in the component, so the static calls need no instance
 * and it stays up until HideProgress.
 */
#include "home/UI_Continue_Run.h"

#include <algorithm>
#include <string>

#include "platform/Localization.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "profile/MyExtensions.h"
#include "run/MapData.h"
#include "services/SoundController.h"

namespace horde {
namespace {

// Above the home screen (0) and its popups (10); the progress is above every run screen too.
constexpr int kOfferSortOrder = 50;
constexpr int kProgressSortOrder = 1000;

struct Progress {
    Handle<GameObject> root;
    ui::Canvas* canvas = nullptr;
    ui::Image* fill = nullptr;
    ui::Text* percent = nullptr;
};
// The raw pointers belong to the canvas under root, so they may be used only while root.Get() is
// not null.
Progress g_progress;
bool g_keeping = true; // the answer the progress is for: its title says continuing or ending

// Takes the 0-based index and shows it 1-based: map 2 reads as number 3.
std::string MapTitle(int map) {
    return Localization::Translate("ui/map") + " " + std::to_string(map + 1) + ": " +
           Localization::Translate(MapData::Global().GetMap(map).name);
}

} // namespace

void UI_Continue_Run::Start() {
    ui::Canvas* canvas = ui::CreateCanvas("ContinueRunCanvas", {1080, 1920}, 0.5f, kOfferSortOrder);
    m_canvas = &canvas->gameObject();
    GameObject& root = canvas->gameObject();
    // A dim over the whole home screen: it takes the taps meant for what is under it.
    ui::Image* dim = ui::CreateImage(root, "Dim", {0, 0, 0, 0.75f});
    dim->rect().Stretch();
    ui::Panel* panel = ui::CreatePanel(root, "Panel");
    // Spans are fractions of the parent with y going up: 0.3 to 0.7 is the middle 40% of the
    // height.
    panel->rect().Span({0.08f, 0.3f}, {0.92f, 0.7f});
    GameObject& box = panel->gameObject();

    ui::Text* title = ui::CreateText(box, "Title", Localization::Translate("resume/title"), 60);
    title->SetBold(true);
    title->SetAlignment(ui::TextAnchor::MiddleCenter);
    title->SetShrinkToFit(0.5f);
    title->rect().Span({0.05f, 0.78f}, {0.95f, 0.95f});
    ui::Text* where = ui::CreateText(box, "Map", MapTitle(map), 48);
    where->SetAlignment(ui::TextAnchor::MiddleCenter);
    where->SetShrinkToFit(0.5f);
    where->rect().Span({0.05f, 0.62f}, {0.95f, 0.76f});
    ui::Text* time = ui::CreateText(
        box, "Time",
        Localization::Translate("resume/run_time") + " " + MyExtensions::TimeText(std::max(0, clockSeconds)), 48);
    time->SetAlignment(ui::TextAnchor::MiddleCenter);
    time->rect().Span({0.05f, 0.48f}, {0.95f, 0.62f});

    ui::Button* keep = ui::CreateButton(box, "Continue", Localization::Translate("resume/continue"));
    keep->rect()->Span({0.12f, 0.26f}, {0.88f, 0.42f});
    ui::Button* end = ui::CreateButton(box, "End", Localization::Translate("resume/end"));
    end->rect()->Span({0.12f, 0.06f}, {0.88f, 0.22f});
    // The handlers capture this; OnDestroy clears m_subs so that they don't outlive the component.
    m_subs.push_back(keep->onClick.Subscribe([this] { Answer(true); }));
    m_subs.push_back(end->onClick.Subscribe([this] { Answer(false); }));
    // Enter or the pad's A continues: the run the player was in is the likely wish.
    ui::FocusNavigation::PushScope(&root, keep);
}

void UI_Continue_Run::Answer(bool keep) {
    // Only the first answer counts, so onAnswer runs at most once.
    if (m_answered) return;
    m_answered = true;
    SoundController::Play_Sound_Clicks();
    if (m_canvas) {
        ui::FocusNavigation::PopScope(m_canvas);
        m_canvas->SetActive(false);
    }
    // Must come before ShowProgress, which reads it only while building the canvas; a title
    // already up does not change.
    g_keeping = keep;
    ShowProgress(0);
    if (onAnswer) onAnswer(keep);
}

void UI_Continue_Run::ShowProgress(float fraction) {
    // Builds the canvas on the first call or after HideProgress; other calls only move the bar and
    // the number.
    if (!g_progress.root.Get()) {
        ui::Canvas* canvas = ui::CreateCanvas("ResumeProgressCanvas", {1080, 1920}, 0.5f, kProgressSortOrder);
        GameObject::DontDestroyOnLoad(&canvas->gameObject());
        GameObject& root = canvas->gameObject();
        ui::Image* back = ui::CreateImage(root, "Back", {0.05f, 0.06f, 0.1f, 1});
        back->rect().Stretch();
        ui::Text* title = ui::CreateText(
            root, "Title", Localization::Translate(g_keeping ? "resume/continuing" : "resume/ending"), 56);
        title->SetAlignment(ui::TextAnchor::MiddleCenter);
        title->SetShrinkToFit(0.5f);
        title->rect().Span({0.08f, 0.52f}, {0.92f, 0.6f});
        ui::Image* bar = ui::CreateImage(root, "Bar", {0.2f, 0.22f, 0.3f, 1});
        bar->rect().Span({0.12f, 0.46f}, {0.88f, 0.5f});
        ui::Image* fill = ui::CreateImage(bar->gameObject(), "Fill", {0.95f, 0.75f, 0.2f, 1});
        fill->rect().Stretch();
        // The image keeps the bar's full size, and the fill amount decides how much of it is
        // drawn.
        fill->SetType(ui::ImageType::Filled);
        fill->SetFillMethod(ui::FillMethod::Horizontal);
        ui::Text* percent = ui::CreateText(root, "Percent", "0%", 44);
        percent->SetAlignment(ui::TextAnchor::MiddleCenter);
        percent->rect().Span({0.3f, 0.39f}, {0.7f, 0.45f});
        g_progress = {&root, canvas, fill, percent};
    }
    float f = std::clamp(fraction, 0.0f, 1.0f);
    g_progress.fill->SetFillAmount(f);
    // Adding 0.5 before the cut to int rounds to the nearest percent: 0.256 gives 26.1, shown as
    // 26%, and 0.996 already shows 100%.
    g_progress.percent->SetText(std::to_string(int(f * 100.0f + 0.5f)) + "%");
}

const ui::Canvas* UI_Continue_Run::ProgressCanvas() { return g_progress.root.Get() ? g_progress.canvas : nullptr; }

void UI_Continue_Run::HideProgress() {
    if (GameObject* root = g_progress.root.Get()) GameObject::Destroy(root);
    // Emptying the record makes the next ShowProgress build afresh, with the title for the current
    // answer.
    g_progress = {};
}

} // namespace horde
