// The demo scene, built headless (null renderer) at landscape, portrait and
// square window sizes: it runs without logging errors, its world stays in the
// part of the window the HUD leaves free, and its moving parts move.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/DemoScene.h"
#include "app/Scenes.h"
#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiRender.h"

namespace horde {
namespace {

// Steps the demo scene through simulated time and reads its objects back between frames. A DemoRun
// sets up the process-wide services around its own engine, loads the scene and tears it down when
// it goes out of scope, so each test, and each window size within one, gets a scene of its own.
// The fixture loads the texts and the animation data once, before any DemoRun exists. Only the
// hero's walk is driven by injected input; the other movements have to come from the scene itself.
constexpr double kFrame = 1.0 / 60.0;

// The app's set-up for the demo, headless, at one window size.
class DemoRun {
public:
    // Input, Joystick and FocusNavigation hold static state that outlives a DemoRun, so it is
    // reset before this run's engine is hooked up. The screen size is set before the scene loads.
    DemoRun(int width, int height) {
        Platform::Init({true});
        Input::Reset();
        Joystick::Reset();
        ui::FocusNavigation::Reset();
        TweenRunner::Install(engine);
        Input::Install(engine);
        RendererOptions options;
        options.nullWidth = width;
        options.nullHeight = height;
        Renderer::Install(engine, true, options);
        ui::UiRender::Install(engine);
        ui::Canvas::SetScreenSize({float(width), float(height)});
        // As --demo does: through the scene manager, which holds Awake back while the scene is built.
        RegisterScenes();
        // The scene's objects exist once this returns, so a test may look them up before it runs a
        // frame.
        SceneManager::LoadSceneImmediate(kDemoScene);
    }
    // The engine is a member, so it is destroyed only after this body, and therefore after
    // Platform::Shutdown; its hooks are emptied first.
    ~DemoRun() {
        Tweens::KillAll();
        Renderer::Uninstall(engine);
        Input::Uninstall(engine);
        ui::UiEvents::Uninstall();
        ui::Canvas::ClearScreenSize();
        engine.Hooks() = {};
        Platform::Shutdown();
    }
    // The step is fixed, so 60 calls make one simulated second however fast the machine is.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    static GameObject& Find(const char* name) {
        GameObject* o = GameObject::Find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }

    Engine engine;
};

// Edges count as inside, and slack widens all four sides: with 0.5, a right edge at 1280.4 still
// fits a window 1280 wide. An inner rect of zero size turns this into a point test.
bool Inside(const Rect& outer, const Rect& inner, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Strict comparisons let neighbours share an edge: a rect ending at y 100 does not overlap one
// starting at y 100.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class DemoScene : public ::testing::Test {
protected:
    // Both loads return something that is empty on success. The assertion is fatal, so if the
    // texts fail the animations are not loaded.
    static void SetUpTestSuite() {
        ASSERT_TRUE(Localization::Load(HORDE_SOURCE_DATA_DIR).empty());
        ASSERT_TRUE(AnimationLibrary::Load(HORDE_SOURCE_DATA_DIR).empty());
    }
    static void TearDownTestSuite() { Localization::Clear(); }
};

TEST_F(DemoScene, RunsWithoutErrorsAndKeepsTheWorldInTheFreePartOfTheWindow) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1280, 720}, Size{720, 1280}, Size{1000, 1000}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Declared before the run so that errors logged while the scene is built are caught too.
        test::LogCatcher log;
        DemoRun demo(size.width, size.height);
        demo.Frames(240);
        EXPECT_EQ(log.errors, std::vector<std::string>{});

        // The HUD's parts stay inside the window and clear of the world's rect.
        Rect window{0, 0, float(size.width), float(size.height)};
        Rect world = DemoRun::Find("World Area").GetComponent<ui::RectTransform>()->ScreenRect();
        // A collapsed world rect could pass the overlap checks below without proving anything. A
        // failure here ends the test, so the remaining sizes are not tried.
        ASSERT_GT(world.width, 100);
        ASSERT_GT(world.height, 100);
        for (const char* part : {"Header", "Widgets", "Pause", "Bar"}) {
            Rect r = DemoRun::Find(part).GetComponent<ui::RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(window, r, 0.5f)) << part;
            EXPECT_FALSE(Overlap(world, r)) << part;
        }

        // Every sprite and label of the world (the ground aside) is drawn inside that rect.
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        int checked = 0;
        demo.engine.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->sortingLayerName() != "Ground") {
                Rect b = sr->WorldBounds();
                // World y grows upwards and screen y downwards, so the sprite's upper left corner
                // is b.y + b.height: for bounds from y 1 to 3, a comes from 3 and c from 1, which
                // keeps the height c.y - a.y positive.
                Vector2 a = cam->WorldToScreenPoint({b.x, b.y + b.height});
                Vector2 c = cam->WorldToScreenPoint({b.x + b.width, b.y});
                EXPECT_TRUE(Inside(world, {a.x, a.y, c.x - a.x, c.y - a.y}, 2)) << o.name();
                ++checked;
            }
            if (o.GetComponent<TextRenderer>()) {
                // Only the label's position is tested, not the extent of its text, hence a point
                // and no slack.
                Vector2 p = cam->WorldToScreenPoint(o.transform().position());
                EXPECT_TRUE(Inside(world, {p.x, p.y, 0, 0}, 0)) << o.name();
                ++checked;
            }
        });
        // Guards against a walk that finds nothing, which would pass every check above.
        EXPECT_GT(checked, 20);
    }
}

TEST_F(DemoScene, FiguresChangeStatesAndTheStickMovesTheHero) {
    test::LogCatcher log;
    DemoRun demo(1280, 720);
    auto* animator = DemoRun::Find("Animator Figure").GetComponent<Animator>();
    GameObject& blob = DemoRun::Find("Skeleton Figure");
    auto* blobSprite = blob.transform().Find("Body")->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(blobSprite, nullptr);

    std::set<std::string> states;
    // Both start at the end that fails the checks below, so the sprite itself has to move them.
    float brightest = 0, faintest = 1;
    // Six seconds, sampled after each frame so that a short flash or state is not missed.
    for (int i = 0; i < 6 * 60; ++i) {
        demo.Frames(1);
        states.insert(animator->currentStateName());
        brightest = std::max(brightest, blobSprite->GetFloat("_FlashAmount"));
        faintest = std::min(faintest, blobSprite->alpha());
    }
    // Equality of sets: a state never reached fails, and so does an unexpected one.
    EXPECT_EQ(states, (std::set<std::string>{"idle", "run", "attack"}));
    EXPECT_GT(brightest, 0.5f) << "the hurt flash reaches the sprite";
    EXPECT_LT(faintest, 0.05f) << "the fall fades the sprite out";

    // D held: the stick reports right, the hero walks right and runs.
    GameObject& hero = DemoRun::Find("Hero");
    float x0 = hero.transform().position().x;
    // The key counts as held until the KeyUp further down, through both stretches of frames.
    Input::Inject(InputEvent::KeyDown(KeyCode::D));
    demo.Frames(30);
    // More than one unit in half a second, so over 2 units per second on average.
    EXPECT_GT(hero.transform().position().x, x0 + 1.0f);
    EXPECT_EQ(hero.GetComponent<SkeletonAnimation>()->GetCurrent(0)->name(), "run");
    // Held on, it stops at the stage's edge instead of walking off.
    demo.Frames(600);
    Rect world = DemoRun::Find("World Area").GetComponent<ui::RectTransform>()->ScreenRect();
    Vector2 s = Camera::main()->WorldToScreenPoint(hero.transform().position());
    EXPECT_TRUE(Inside(world, {s.x, s.y, 0, 0}, 0));
    Input::Inject(InputEvent::KeyUp(KeyCode::D));
    demo.Frames(2);
    EXPECT_EQ(hero.GetComponent<SkeletonAnimation>()->GetCurrent(0)->name(), "idle");
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

TEST_F(DemoScene, TheShowHideButtonTogglesItsPanelAndShowsItsPressedLook) {
    DemoRun demo(1280, 720);
    auto* toggle = DemoRun::Find("Show Hide").GetComponent<ui::Button>();
    Transform* toggled = DemoRun::Find("Widgets").transform().Find("Toggled"); // found while hidden too
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(toggled, nullptr);
    GameObject* panel = &toggled->gameObject();
    // sawHiddenAfter is set only once the panel has been shown, so a panel that merely starts
    // hidden does not count: hidden, shown, hidden sets it on the third.
    bool sawPressed = false, sawShown = false, sawHiddenAfter = false;
    for (int i = 0; i < 5 * 60; ++i) {
        demo.Frames(1);
        if (toggle->State() == ui::SelectionState::Pressed) {
            sawPressed = true;
            EXPECT_EQ(toggle->StateSprite(), Renderer::Current()->FindSprite("ui_button_pressed"));
        }
        if (panel->activeSelf())
            sawShown = true;
        else if (sawShown)
            sawHiddenAfter = true;
    }
    // Also proves that the sprite comparison in the loop ran at least once.
    EXPECT_TRUE(sawPressed);
    EXPECT_TRUE(sawShown);
    EXPECT_TRUE(sawHiddenAfter);
}

} // namespace
} // namespace horde
