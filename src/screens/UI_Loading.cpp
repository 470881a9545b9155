// The loading screen: its pace, its fill routine, the scene load and its widgets.
#include "screens/UI_Loading.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "services/AppOpenAdManager.h"

namespace horde {

// [SECTION] The pace

namespace {

// A [min, max] pair within [low, high], min <= max.
void ReadSpan(DataReader r, float low, float high, float& min, float& max) {
    Vector2 v = r.Vec2({min, max});
    if (!r.Exists() || !r.IsArray()) return;
    if (v.x < low || v.y > high || v.x > v.y) {
        r.Error("expected [min, max] with " + std::to_string(low).substr(0, 4) +
                " <= min <= max <= " + std::to_string(high).substr(0, 4));
        return;
    }
    min = v.x;
    max = v.y;
}

} // namespace

std::vector<DataError> LoadingPace::Read(const DataFile& file, LoadingPace& into) {
    DataReader root = file.Root();
    root.AllowOnly({"stepSeconds", "stepGain", "homeAt", "afterAdvert", "advertWaitSeconds"});
    ReadSpan(root.Field("stepSeconds"), 0, 10, into.stepSecondsMin, into.stepSecondsMax);
    // A gain of 0 would leave the player on the loading screen for ever.
    ReadSpan(root.Field("stepGain"), 0.01f, 1, into.stepGainMin, into.stepGainMax);
    into.homeAt = root.Field("homeAt").FloatInRange(0.05f, 1, into.homeAt);
    DataReader after = root.Field("afterAdvert");
    into.afterAdvert = after.FloatInRange(0, 1, into.afterAdvert);
    if (file.Ok() && into.afterAdvert < into.homeAt)
        after.Error("expected at least homeAt (" + std::to_string(into.homeAt).substr(0, 4) +
                    "): after an advert the home scene loads at once");
    into.advertWaitSeconds = root.Field("advertWaitSeconds").FloatInRange(0, 30, into.advertWaitSeconds);
    return file.Errors();
}

LoadingPace LoadingPace::Quick() {
    LoadingPace pace = kLoadingPace.Global();
    pace.stepSecondsMin = pace.stepSecondsMax = 0.04f;
    pace.stepGainMin = pace.stepGainMax = 1;
    return pace;
}

constexpr DataTable<LoadingPace> kLoadingPace{.name = "loading", .file = "loading.json", .read = LoadingPace::Read};

LoadingFill::Step LoadingFill::Next(bool advertShown) {
    Step step;
    step.wait = m_random.Range(m_pace.stepSecondsMin, m_pace.stepSecondsMax);
    m_countLoad += m_random.Range(m_pace.stepGainMin, m_pace.stepGainMax);
    if (advertShown) m_countLoad = m_pace.afterAdvert;
    step.progress = m_countLoad;
    return step;
}

// [SECTION] Drawing

std::string UI_Loading::ProgressText(float progress) {
    float p = std::clamp(progress, 0.0f, 1.0f);
    // The small lift keeps a share such as 0.29 from showing as 28% by float rounding.
    int percent = int(std::floor(double(p) * 100.0 + 1e-4));
    return Localization::Translate("loading/text") + std::to_string(percent) + "%";
}

void UI_Loading::LoadingShow() { LoadingProgress(0); }

void UI_Loading::LoadingProgress(float progress) {
    float p = std::min(progress, 1.0f);
    if (loadingSlider) loadingSlider->SetFillAmount(p);
    if (txt_loading) txt_loading->SetText(ProgressText(p));
}

// [SECTION] The routines

void UI_Loading::Start() { StartCoroutine(LoadingIE()); }

void UI_Loading::Update() { m_waited += Time::unscaledDeltaTime(); }

bool UI_Loading::TryShowAdvert() {
    AppOpenAdManager* ads = AppOpenAdManager::Instance();
    // Never on the very first launch: the player has not even seen the game yet.
    if (!isIntall || isShowADLoading || !ads || !ads->IsAdAvailable()) return false;
    ads->ShowAdIfAvailable();
    ads->setUpdateTimeResume();
    isShowADLoading = true;
    return true;
}

Routine UI_Loading::LoadingIE() {
    LoadingShow();
    if (AppOpenAdManager* ads = AppOpenAdManager::Instance()) ads->LoadAd();
    isIntall = DataSaved::Get_Is_Installed();
    const LoadingPace pace = quickLoading ? LoadingPace::Quick() : kLoadingPace.Global();
    LoadingFill fill(pace, m_random);
    for (;;) {
        LoadingFill::Step step = fill.Next(TryShowAdvert());
        LoadingProgress(step.progress);
        Trace::Emit("loading_step", {{"progress", step.progress}, {"wait", step.wait}, {"advert", isShowADLoading}});
        co_await WaitForSeconds(step.wait);
        if (fill.Done()) break;
    }
    StartCoroutine(LoadWithLoading(sceneIndex));
    co_await NextFrame();
}

Routine UI_Loading::LoadWithLoading(int index) {
    async = SceneManager::LoadSceneAsync(index);
    async->allowSceneActivation = false;
    loadingTime = 0;
    const LoadingPace pace = quickLoading ? LoadingPace::Quick() : kLoadingPace.Global();
    while (!async->isDone) {
        loadingTime += Time::unscaledDeltaTime();
        // An advert that finished loading while the bar filled still gets its
        // turn, but the home scene waits for one still loading only so long.
        TryShowAdvert();
        AppOpenAdManager* ads = AppOpenAdManager::Instance();
        bool adPending = isIntall && !isShowADLoading && ads && ads->IsLoading() && m_waited < pace.advertWaitSeconds;
        if (async->progress >= 0.9f && !adPending) async->allowSceneActivation = true;
        co_await NextFrame();
    }
}

// [SECTION] Widgets

UI_Loading* UI_Loading::Create(ui::Canvas& canvas) {
    GameObject& root = canvas.gameObject();
    // The backdrop is a vertical shade stretched over the whole window, with a
    // dark rim: it has no shape of its own to crop or squash, so a tall phone
    // and a wide desktop window both show all of it.
    ui::Image* sky = ui::CreateImage(root, "Backdrop");
    sky->SetSprite("loading_backdrop");
    sky->rect().Stretch();
    auto* rim = ui::CreateRect(root, "Rim")->gameObject().AddComponent<ui::EdgeGlow>();
    rim->SetColor({0, 0, 0, 0.65f});
    rim->SetWidth(220);
    rim->rect().Stretch();

    // The title block sits in the upper part at a fixed size: the canvas scales
    // it with the window, and the emblem keeps its own proportions.
    ui::RectTransform* title = ui::CreateRect(root, "Title");
    title->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    title->SetSizeDelta({900, 620});
    ui::Image* emblem = ui::CreateImage(title->gameObject(), "Emblem");
    emblem->SetSprite("loading_emblem");
    emblem->SetPreserveAspect(true);
    emblem->rect().Stretch(120, 40, 120, 0);
    ui::Text* name = ui::CreateText(title->gameObject(), "Name", Localization::Translate("loading/title"), 190);
    name->SetBold(true);
    name->SetColor({1.0f, 0.86f, 0.45f, 1});
    name->SetOutline(10, {0.18f, 0.04f, 0.04f, 1});
    name->SetShrinkToFit(0.5f);
    name->rect().Span({0, 0.28f}, {1, 0.62f});
    ui::Text* tagline = ui::CreateText(title->gameObject(), "Tagline", Localization::Translate("loading/tagline"), 52);
    tagline->SetColor({0.92f, 0.88f, 0.82f, 1});
    tagline->SetShrinkToFit(0.5f);
    tagline->rect().Span({0, 0.08f}, {1, 0.22f});

    // The bar, in the lower part.
    ui::RectTransform* bar = ui::CreateRect(root, "Bar");
    bar->SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
    bar->SetSizeDelta({760, 170});
    ui::Image* back = ui::CreateImage(bar->gameObject(), "Back");
    back->SetSprite("loading_bar_back");
    back->SetType(ui::ImageType::Sliced);
    back->rect().Span({0, 0}, {1, 0.42f});
    ui::Image* fillImage = ui::CreateImage(back->gameObject(), "Fill");
    fillImage->SetSprite("loading_bar_fill");
    fillImage->SetType(ui::ImageType::Filled);
    fillImage->SetFillMethod(ui::FillMethod::Horizontal);
    fillImage->rect().Stretch(10, 10, 10, 10);
    ui::Text* text = ui::CreateText(bar->gameObject(), "Txt_Loading", "", 50);
    text->SetShrinkToFit(0.6f);
    text->rect().Span({0, 0.5f}, {1, 1});

    auto* screen = root.AddComponent<UI_Loading>();
    screen->loadingSlider = fillImage;
    screen->txt_loading = text;
    screen->LoadingShow();
    return screen;
}

} // namespace horde
