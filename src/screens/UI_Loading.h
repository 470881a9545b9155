#pragma once
// The loading screen, the first thing a launch shows: the title, a bar and a
// percentage that fill in random steps, an app-open advert from the second
// launch on, then the home scene loaded in the background and let in once it
// is ready. The pace is data/loading.json.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/data/DataTable.h"

namespace horde {

class AsyncOperation;
class GameObject;
namespace ui {
class Canvas;
class Image;
class Text;
} // namespace ui

// [SECTION] The pace

struct LoadingPace {
    float stepSecondsMin = 0.04f, stepSecondsMax = 1.5f; // how long one step of the bar lasts (scaled seconds)
    float stepGainMin = 0.06f, stepGainMax = 0.2f;       // how much one step adds (share of the bar)
    float homeAt = 0.9f;                                 // the home scene starts loading once the bar shows this much
    float afterAdvert = 0.99f;                           // the bar jumps here when an advert was shown
    float advertWaitSeconds = 3; // how long the scene waits for an advert still loading (unscaled)

    static std::vector<DataError> Read(const DataFile& file, LoadingPace& into);
    // One step of the whole bar, at once: for tests and development runs that are not about loading.
    static LoadingPace Quick();
};
// data/loading.json, checked as "loading".
extern const DataTable<LoadingPace> kLoadingPace;

// The fill routine's arithmetic, apart from the screen so it can be stepped
// in a test: each step draws its wait and its gain, and an advert shown at a
// step puts the bar at `afterAdvert`.
class LoadingFill {
public:
    struct Step {
        float wait = 0;     // scaled seconds the bar then holds
        float progress = 0; // what the bar shows during the wait
    };
    LoadingFill(const LoadingPace& pace, Random& random) : m_pace(pace), m_random(random) {}

    Step Next(bool advertShown);
    // The bar shows enough for the home scene to start loading.
    // The slack is float rounding: fifteen of the smallest gains, 0.06 each,
    // must reach 0.9 as they do on paper.
    bool Done() const { return m_countLoad >= m_pace.homeAt - 1e-5f; }
    float countLoad() const { return m_countLoad; }

private:
    LoadingPace m_pace;
    Random& m_random;
    float m_countLoad = 0;
};

// [SECTION] The screen

class UI_Loading : public Component {
public:
    // --quick-loading: the bar fills in one step.
    static inline bool quickLoading = false;

    ui::Text* txt_loading = nullptr;
    ui::Image* loadingSlider = nullptr; // the bar's fill: its fill amount is the progress
    bool isShowADLoading = false;       // this screen has shown an app-open advert
    int sceneIndex = 1;                 // what the screen loads once the bar is full enough

    void Start() override;
    void Update() override;

    void LoadingShow();
    void LoadingProgress(float progress);
    // "Loading...99%": the text for a progress, capped at 1.
    static std::string ProgressText(float progress);

    // The widgets under canvas: the title art over a backdrop that fills any
    // window shape, the bar and its text. The screen takes them.
    static UI_Loading* Create(ui::Canvas& canvas);

private:
    Routine LoadingIE();
    Routine LoadWithLoading(int index);
    bool TryShowAdvert();

    Random m_random{Random::Global().NextU32()}; // from the launch's seed, so a --seed launch loads alike
    bool isIntall = false;
    std::shared_ptr<AsyncOperation> async;
    float loadingTime = 0; // unscaled seconds the scene load has taken
    float m_waited = 0;    // unscaled seconds since the screen started, for the advert's wait
};

} // namespace horde
