#pragma once
// The thin layer over SDL's start-up, event pump and clock. Game code never
// sees SDL: platform modules (window, input, audio) register handlers for the
// raw events here, and the application only asks whether to quit.
#include <cstdint>
#include <functional>

union SDL_Event;

namespace horde {

struct PlatformConfig {
    bool headless = false; // no window, no audio device, no event pump
};

class Platform {
public:
    // Initialises SDL's event and timer parts; video and audio are opened by their own modules.
    static bool Init(const PlatformConfig& config);
    static void Shutdown();
    static bool IsHeadless();

    // A handler returns true when it consumed the event.
    using EventHandler = std::function<bool(const SDL_Event&)>;
    static int AddEventHandler(EventHandler handler, int priority = 0); // higher priority sees events first
    static void RemoveEventHandler(int id);

    // Delivers pending events to the handlers; returns false once the player asked to quit.
    static bool PumpEvents();
    static void RequestQuit();
    static bool QuitRequested();

    // Wall clock in seconds, monotonic.
    static double Now();
    static void SleepSeconds(double seconds);
    // Largest resident memory of this process so far, in megabytes.
    static double PeakRssMb();
    // Resident memory of this process now, in megabytes; 0 where the system does not tell.
    static double CurrentRssMb();
};

} // namespace horde
