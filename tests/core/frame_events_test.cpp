// The platform's events are pumped inside the frame, as the first thing of its
// input step: a loop that does nothing but call Frame still hears the window
// close, and the input layer sees this frame's events, not last frame's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Platform.h"

using namespace horde;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// A platform with its event pump (headless has none), shut down after the test.
struct PumpingPlatform {
    PumpingPlatform() { initialised = Platform::Init({false}); }
    ~PumpingPlatform() { Platform::Shutdown(); }
    bool initialised = false;
};
} // namespace

TEST(FrameEvents, AreDeliveredBeforeTheInputStepAndAQuitAmongThemShowsWhenTheFrameReturns) {
    PumpingPlatform platform;
    ASSERT_TRUE(platform.initialised);
    Engine engine;
    std::vector<std::string> order;
    Platform::AddEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) order.push_back("quit event");
        return false;
    });
    engine.Hooks().input = [&] { order.push_back("input"); };
    engine.Hooks().render = [&] { order.push_back("render"); };

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(Platform::QuitRequested()) << "the event waits in SDL's queue until a frame pumps it";
    engine.Frame(kFrame);
    EXPECT_TRUE(Platform::QuitRequested());
    engine.Frame(kFrame); // nothing left to deliver
    EXPECT_EQ(order, (std::vector<std::string>{"quit event", "input", "render", "input", "render"}));
    engine.Hooks() = {};
}
