// How images draw: radial fills through the renderer's screen geometry (read
// back from a software target) and buttons swapping in their state sprites.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRender.h"
#include "render/RenderTestSupport.h"

namespace horde::ui {
namespace {

constexpr int kSize = 200;

class ImageDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(target.sdl, nullptr) << SDL_GetError();
        Canvas::SetScreenSize({float(kSize), float(kSize)});
        // Reference size = screen size: one canvas unit per pixel.
        canvas = CreateCanvas("test", {float(kSize), float(kSize)}, 0);
    }
    void TearDown() override { Canvas::ClearScreenSize(); }

    // Draws the UI alone and reads the frame back.
    void Render() {
        UiRender::DrawAll(renderer);
        renderer.RenderFrame();
        ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
    }
    bool Red(int x, int y) const {
        test::Rgba p = test::PixelAt(pixels, width, x, y);
        return p.r > 200 && p.g < 60 && p.b < 60;
    }

    Engine engine;
    test::SoftwareTarget target{kSize, kSize};
    Renderer renderer{target.sdl, RendererOptions{}}; // the built-in sprites: white, buttons
    Canvas* canvas = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

TEST_F(ImageDraw, RadialFillColoursOnlyTheSweptQuartersClockwiseFromTheTop) {
    Image* image = CreateImage(canvas->gameObject(), "dial", {1, 0, 0, 1});
    image->rect().Stretch();
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);

    // Sample points in the middle of each quarter of the screen: top-right,
    // bottom-right, bottom-left, top-left (the order a clockwise sweep reaches them).
    const int qx[] = {150, 150, 50, 50}, qy[] = {50, 150, 150, 50};
    struct Case {
        float amount;
        bool clockwise;
        bool filled[4];
    };
    const Case cases[] = {
        {0.25f, true, {true, false, false, false}},  {0.50f, true, {true, true, false, false}},
        {0.75f, true, {true, true, true, false}},    {1.00f, true, {true, true, true, true}},
        {0.25f, false, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount) + (c.clockwise ? " clockwise" : " counter-clockwise"));
        image->SetFillAmount(c.amount);
        image->SetFillClockwise(c.clockwise);
        Render();
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(Red(qx[q], qy[q]), c.filled[q]) << "quarter " << q;
    }

    // A horizontal fill of the same amount keeps the left quarter of the width instead.
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    Render();
    EXPECT_TRUE(Red(25, 50));
    EXPECT_TRUE(Red(25, 150));
    EXPECT_FALSE(Red(150, 50));
}

TEST_F(ImageDraw, ScreenGeometryIsOneBatchAndSkipsBrokenTriangles) {
    const ScreenVertex v[] = {{{10, 10}, {0, 0, 1, 1}}, {{190, 10}, {0, 0, 1, 1}}, {{10, 190}, {0, 0, 1, 1}}};
    const int indices[] = {0, 1, 2, 0, 1, 7}; // the second triangle names a vertex that is not there
    renderer.DrawScreenGeometry(nullptr, v, indices);
    renderer.RenderFrame();
    EXPECT_EQ(renderer.LastFrameStats().batches, 1);
    ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
    test::Rgba inside = test::PixelAt(pixels, width, 40, 40), outside = test::PixelAt(pixels, width, 170, 170);
    EXPECT_GT(inside.b, 200);
    EXPECT_LT(outside.b, 100);
}

TEST_F(ImageDraw, ButtonsSwapInTheirPressedAndDisabledSpritesUntinted) {
    const Sprite* normal = renderer.FindSprite("ui_button");
    const Sprite* pressed = renderer.FindSprite("ui_button_pressed");
    const Sprite* disabled = renderer.FindSprite("ui_button_disabled");
    ASSERT_FALSE(pressed->placeholder);
    ASSERT_FALSE(disabled->placeholder);
    Button* b = CreateButton(canvas->gameObject(), "b", ""); // no label over the sampled middle
    b->rect()->Stretch();
    EXPECT_EQ(b->GetComponent<Image>()->sprite(), normal);

    EXPECT_EQ(b->StateSprite(), nullptr);
    PointerEvent down{1, {100, 100}, PointerPhase::Began};
    b->OnPointerDown(down);
    EXPECT_EQ(b->State(), SelectionState::Pressed);
    EXPECT_EQ(b->StateSprite(), pressed);
    EXPECT_EQ(b->Tint(), Color::White()) << "the sprite carries the look: untinted";
    b->OnPointerUp(down, true);
    b->SetInteractable(false);
    EXPECT_EQ(b->StateSprite(), disabled);
    EXPECT_EQ(b->Tint(), Color::White());

    // Drawn: the disabled sprite's grey, not the normal sprite's blue.
    Render();
    test::Rgba mid = test::PixelAt(pixels, width, 100, 100);
    EXPECT_LT(std::abs(mid.r - mid.b), 40) << "grey expected, got " << mid.r << "," << mid.g << "," << mid.b;
    b->SetInteractable(true);
    Render();
    mid = test::PixelAt(pixels, width, 100, 100);
    EXPECT_GT(mid.b - mid.r, 60) << "blue expected, got " << mid.r << "," << mid.g << "," << mid.b;
}

// [SECTION] Focus and hover looks
//
// Three buttons in a row: the focused one must read clearly brighter than a
// resting one and carry a ring, and never look like the disabled one; the
// mouse resting over a button outside the focused screen lights it up too.
class ButtonLooksDrawn : public ImageDraw {
protected:
    void SetUp() override {
        ImageDraw::SetUp();
        FocusNavigation::Reset();
        Input::Reset();
        UiEvents::Install();
        screen = &CreateRect(canvas->gameObject(), "screen")->gameObject();
        screen->GetComponent<RectTransform>()->Stretch();
        for (int i = 0; i < 3; ++i) {
            buttons[i] = CreateButton(*screen, "b" + std::to_string(i), "");
            buttons[i]->rect()->SetAnchors({0, 0}, {0, 0});
            buttons[i]->rect()->SetPivot({0, 0});
            buttons[i]->rect()->SetAnchoredPosition({12 + 64 * float(i), 70});
            buttons[i]->rect()->SetSizeDelta({48, 60});
        }
    }
    void TearDown() override {
        UiEvents::Uninstall();
        FocusNavigation::Reset();
        Input::Reset();
        ImageDraw::TearDown();
    }
    // Window pixels, y down: the middle of button i, and a point just left of its edge.
    Vector2 Middle(int i) const { return {12 + 64 * float(i) + 24, float(kSize) - 100}; }
    int Brightness(Vector2 p) const {
        test::Rgba c = test::PixelAt(pixels, width, int(p.x), int(p.y));
        return c.r + c.g + c.b;
    }
    bool Gold(Vector2 p) const {
        test::Rgba c = test::PixelAt(pixels, width, int(p.x), int(p.y));
        return c.r > 180 && c.g > 140 && c.b < 140;
    }
    GameObject* screen = nullptr;
    Button* buttons[3] = {};
};

TEST_F(ButtonLooksDrawn, TheFocusIsBrighterThanRestingWithARingAndUnlikeDisabled) {
    FocusNavigation::PushScope(screen, buttons[0]);
    buttons[2]->SetInteractable(false);
    Render();
    int focused = Brightness(Middle(0)), resting = Brightness(Middle(1)), disabled = Brightness(Middle(2));
    EXPECT_GT(focused, resting + 60) << "focused " << focused << ", resting " << resting;
    EXPECT_GT(focused, disabled + 60) << "focused " << focused << ", disabled " << disabled;
    Vector2 ringAt{Middle(0).x - 24 - 3, Middle(0).y}; // in the gap left of the focused button
    Vector2 noRingAt{Middle(1).x - 24 - 3, Middle(1).y};
    test::Rgba ring = test::PixelAt(pixels, width, int(ringAt.x), int(ringAt.y));
    EXPECT_TRUE(Gold(ringAt)) << ring.r << "," << ring.g << "," << ring.b;
    EXPECT_FALSE(Gold(noRingAt));
}

TEST_F(ButtonLooksDrawn, TheRestingMouseLightsAButtonAndMovesTheFocusOfItsScreen) {
    // No screen has the focus: the hover alone lights the button.
    Input::Inject(InputEvent::Hover(Middle(1)));
    Input::Update();
    EXPECT_EQ(buttons[1]->State(), SelectionState::Highlighted);
    Render();
    EXPECT_GT(Brightness(Middle(1)), Brightness(Middle(0)) + 30);
    // Within the focused screen the hover takes the focus, so Enter presses what the mouse shows.
    FocusNavigation::PushScope(screen, buttons[0]);
    Input::Inject(InputEvent::Hover(Middle(2)));
    Input::Update();
    EXPECT_EQ(FocusNavigation::Focused(), buttons[2]);
    // The mouse leaving the window drops the hover; the focus stays where it was.
    Input::Inject(InputEvent::HoverLeft());
    Input::Update();
    EXPECT_EQ(UiEvents::Hovered(), nullptr);
    EXPECT_EQ(FocusNavigation::Focused(), buttons[2]);
}

// [SECTION] Text that must fit

TEST_F(ImageDraw, ALongLineSetToShrinkStaysInsideItsRect) {
    // A rect in the middle, narrower than the line at its font size.
    Text* text = CreateText(canvas->gameObject(), "name", "Map 9: Sky Ruins", 24);
    text->rect().SetAnchors({0.25f, 0.4f}, {0.75f, 0.6f});
    text->rect().SetSizeDelta({0, 0});
    text->SetColor({1, 0, 0, 1});
    text->SetOutline(0, Color::Clear());
    auto ink = [&](int x, int y) { return test::PixelAt(pixels, width, x, y).r > 90; }; // antialiased edges count
    auto inkOutside = [&] {
        int n = 0;
        for (int y = 80; y < 120; ++y)
            for (int x = 0; x < 48; ++x)
                n += ink(x, y) + ink(kSize - 1 - x, y);
        return n;
    };
    Render();
    ASSERT_GT(inkOutside(), 0) << "the line must be too wide for the test to mean anything";
    text->SetShrinkToFit(0.4f);
    Render();
    EXPECT_EQ(inkOutside(), 0);
    int inside = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 52; x < 148; ++x)
            inside += ink(x, y);
    EXPECT_GT(inside, 20) << "still drawn, only smaller";
}

TEST(ButtonLooks, WithoutStateSpritesTheTintShowsTheState) {
    Engine engine; // no renderer: no sprites to swap in
    Canvas* canvas = CreateCanvas("test");
    Button* b = CreateButton(canvas->gameObject(), "b", "B");
    EXPECT_EQ(b->spriteState().pressed, nullptr);
    b->SetInteractable(false);
    EXPECT_EQ(b->StateSprite(), nullptr);
    EXPECT_EQ(b->Tint(), b->colors().disabled);
}

} // namespace
} // namespace horde::ui
