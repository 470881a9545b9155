// Draw order of the UI: canvases by sort order, each in hierarchy order, hidden
// parts skipped, canvas groups fading what is under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRender.h"

namespace horde::ui {
namespace {

// Records the name and effective alpha of each probe as the UI pass reaches it, then compares that
// sequence with the expected one. Probes paint nothing; they append to one static log that
// outlives a single pass, so the log is cleared before each pass whose result is checked.
struct Drawn {
    std::string name;
    float alpha;
};

std::vector<Drawn>& Log() {
    static std::vector<Drawn> log;
    return log;
}

class Probe : public Graphic {
public:
    void Draw(const DrawContext& ctx) override { Log().push_back({gameObject().name(), ctx.alpha}); }
};

GameObject* Add(GameObject& parent, const std::string& name) {
    GameObject* o = &CreateRect(parent, name)->gameObject();
    o->AddComponent<Probe>();
    return o;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& d : Log())
        out.push_back(d.name);
    return out;
}

TEST(UiRender, CanvasesBySortOrderThenHierarchyOrder) {
    Engine engine;
    RendererOptions options;
    options.loadSprites = false;
    Renderer renderer(nullptr, options);
    Log().clear();

    // The popup is created first but has the higher sort order, so creation order alone would put
    // it in front of the hud entries and fail the check.
    Canvas* popup = CreateCanvas("popup", {1080, 1920}, 0.5f, 10);
    Canvas* hud = CreateCanvas("hud");
    Add(popup->gameObject(), "popup.panel");
    GameObject* bar = Add(hud->gameObject(), "hud.bar");
    Add(*bar, "hud.bar.fill");
    GameObject* hidden = Add(hud->gameObject(), "hud.hidden");
    Add(*hidden, "hud.hidden.child");
    Add(hud->gameObject(), "hud.top");
    // Only the parent is switched off; its child keeps its own flag and must still vanish from the
    // log.
    hidden->SetActive(false);

    UiRender::DrawAll(renderer);
    EXPECT_EQ(Names(), (std::vector<std::string>{"hud.bar", "hud.bar.fill", "hud.top", "popup.panel"}));

    // A fading group: its alpha reaches every graphic under it, and 0 draws nothing.
    Log().clear();
    auto* group = bar->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    UiRender::DrawAll(renderer);
    // Entries 0 and 1 are the bar and its fill, both inside the group; entry 2 is hud.top, a
    // sibling outside it, so it stays at 1.
    ASSERT_EQ(Log().size(), 4u);
    EXPECT_FLOAT_EQ(Log()[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(Log()[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(Log()[2].alpha, 1.0f);
    Log().clear();
    group->SetAlpha(0);
    UiRender::DrawAll(renderer);
    EXPECT_EQ(Names(), (std::vector<std::string>{"hud.top", "popup.panel"}));
}

} // namespace
} // namespace horde::ui
