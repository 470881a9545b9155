// Canvas scaling and RectTransform layout across phone and desktop window shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Ui.h"

namespace horde::ui {
namespace {

// Rectangles are in screen pixels with y growing downward from the top edge. The tolerance absorbs
// float rounding from the scale factor.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    constexpr float kTol = 0.01f;
    EXPECT_NEAR(r.x, x, kTol) << what;
    EXPECT_NEAR(r.y, y, kTol) << what;
    EXPECT_NEAR(r.width, w, kTol) << what;
    EXPECT_NEAR(r.height, h, kTol) << what;
}

struct ScreenCase {
    const char* name;
    Vector2 screen;
};

// Runs each layout test once per screen shape. Size and safe area are set through static calls on
// Canvas, so both are cleared afterwards to keep them from reaching other tests.
class CanvasLayout : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override { Canvas::SetScreenSize(GetParam().screen); }
    void TearDown() override {
        Canvas::ClearScreenSize();
        Canvas::ClearSafeArea();
    }
    Engine engine;
};

TEST_P(CanvasLayout, ScaleBlendsWidthAndHeightFits) {
    Vector2 s = GetParam().screen;
    Vector2 ref{1080, 1920};
    // Match 0 fits the width exactly, 1 the height, 0.5 lies between them in ratio.
    float byWidth = Canvas::ScaleFactorFor(s, ref, 0);
    float byHeight = Canvas::ScaleFactorFor(s, ref, 1);
    float half = Canvas::ScaleFactorFor(s, ref, 0.5f);
    EXPECT_NEAR(byWidth, s.x / ref.x, 1e-4f);
    EXPECT_NEAR(byHeight, s.y / ref.y, 1e-4f);
    // The blend is a geometric mean, not an average. At 1920x1080 the fits are 1.778 and 0.5625;
    // their product is 1, so the scale at 0.5 is 1, where averaging would give 1.17.
    EXPECT_NEAR(half * half, byWidth * byHeight, 1e-3f);
    EXPECT_GE(half, std::min(byWidth, byHeight) - 1e-5f);
    EXPECT_LE(half, std::max(byWidth, byHeight) + 1e-5f);

    Canvas* c = CreateCanvas("c", ref, 0);
    EXPECT_NEAR(c->Size().x, ref.x, 0.01f) << "match 0: the canvas is as wide as the reference";
}

TEST_P(CanvasLayout, CornerWidgetsStayInTheirCornersAtTheScaledSize) {
    Vector2 screen = GetParam().screen;
    Canvas* canvas = CreateCanvas();
    float s = canvas->ScaleFactor();
    struct Corner {
        const char* name;
        Vector2 anchor;
        Vector2 offset;         // inward from the corner, canvas units
        float expectX, expectY; // the widget's top-left corner on screen
    };
    // Sizes and margins are given in canvas units, so the expected pixels are those units times
    // the scale.
    float w = 200 * s, h = 80 * s, m = 20 * s;
    // Anchors count y upward, with 1 at the top, while the expected pixels count it downward. That
    // is why an inward offset from a top corner has a negative y but a positive margin on screen.
    Corner corners[] = {
        {"top-left", {0, 1}, {20, -20}, m, m},
        {"top-right", {1, 1}, {-20, -20}, screen.x - m - w, m},
        {"bottom-left", {0, 0}, {20, 20}, m, screen.y - m - h},
        {"bottom-right", {1, 0}, {-20, 20}, screen.x - m - w, screen.y - m - h},
    };
    for (auto& c : corners) {
        RectTransform* r = CreateRect(canvas->gameObject(), c.name);
        r->AnchorAt(c.anchor, c.offset, {200, 80});
        ExpectRect(r->ScreenRect(), c.expectX, c.expectY, w, h, std::string(GetParam().name) + " " + c.name);
    }
    RectTransform* center = CreateRect(canvas->gameObject(), "center");
    // Nothing but the size is set, so this also checks that a new rect is anchored and pivoted at
    // the centre of its parent.
    center->SetSizeDelta({300, 300});
    ExpectRect(center->ScreenRect(), screen.x / 2 - 150 * s, screen.y / 2 - 150 * s, 300 * s, 300 * s, "centre");
}

TEST_P(CanvasLayout, StretchedWidgetsFillTheirParent) {
    Vector2 screen = GetParam().screen;
    Canvas* canvas = CreateCanvas();
    float s = canvas->ScaleFactor();
    RectTransform* full = CreateRect(canvas->gameObject(), "full");
    full->Stretch();
    ExpectRect(full->ScreenRect(), 0, 0, screen.x, screen.y, "full");

    RectTransform* inset = CreateRect(canvas->gameObject(), "inset");
    inset->Stretch(10, 20, 30, 40); // left, bottom, right, top
    // Left and top give the position. The width loses 10 + 30 = 40 units and the height 20 + 40 =
    // 60.
    ExpectRect(inset->ScreenRect(), 10 * s, 40 * s, screen.x - 40 * s, screen.y - 60 * s, "inset");

    // A top bar: stretched across, fixed height, inside the inset panel.
    RectTransform* bar = CreateRect(inset->gameObject(), "bar");
    // The anchors span the parent's top edge, so width follows the parent while height comes from
    // the size delta alone.
    bar->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge the bar hangs down from the anchor line. A centred pivot
    // would push 50 of its 100 units above the panel.
    bar->SetPivot({0.5f, 1});
    bar->SetAnchoredPosition({0, 0});
    // Across the stretched axis this is added to the anchored width, so 0 means as wide as the
    // parent. Vertically the anchors coincide and 100 is the full height.
    bar->SetSizeDelta({0, 100});
    ExpectRect(bar->ScreenRect(), 10 * s, 40 * s, screen.x - 40 * s, 100 * s, "bar");
}

TEST_P(CanvasLayout, SafeAreaPanelKeepsItsChildrenOutOfTheNotch) {
    Vector2 screen = GetParam().screen;
    // The safe area is in screen pixels, unlike widget sizes, so the 90 expected below is not
    // multiplied by the scale.
    Rect safe{0, 90, screen.x, screen.y - 90 - 60}; // a notch at the top, a home bar at the bottom
    Canvas::SetSafeArea(safe);
    Canvas* canvas = CreateCanvas();
    float s = canvas->ScaleFactor();
    RectTransform* area = CreateRect(canvas->gameObject(), "safe");
    area->SetFitSafeArea(true);
    ExpectRect(area->ScreenRect(), safe.x, safe.y, safe.width, safe.height, "safe area");
    RectTransform* pause = CreateRect(area->gameObject(), "pause");
    // Anchored to the panel and not to the canvas, which is what moves it below the notch; its
    // size still scales as usual.
    pause->AnchorAt({1, 1}, {0, 0}, {100, 100});
    ExpectRect(pause->ScreenRect(), screen.x - 100 * s, 90, 100 * s, 100 * s, "top-right under the notch");
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasLayout,
                         testing::Values(ScreenCase{"Landscape16x9", {1920, 1080}},
                                         ScreenCase{"Portrait9x16", {1080, 1920}}, ScreenCase{"Tall9x20", {1080, 2400}},
                                         ScreenCase{"Tablet4x3", {1024, 768}}, ScreenCase{"SmallPhone", {720, 1280}}),
                         [](const testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

TEST(CanvasOrder, SortOrderThenEnableOrder) {
    Engine engine;
    // Created first but with the highest sort order, so it has to come last. The other two share a
    // default order and keep the order in which they were enabled.
    Canvas* top = CreateCanvas("top", {1080, 1920}, 0.5f, 10);
    Canvas* a = CreateCanvas("a");
    Canvas* b = CreateCanvas("b");
    EXPECT_EQ(Canvas::SortedCanvases(), (std::vector<Canvas*>{a, b, top}));
    // Deactivating the object takes its canvas out of the list at once, with no frame in between.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Canvas::SortedCanvases(), (std::vector<Canvas*>{b, top}));
}

} // namespace
} // namespace horde::ui
