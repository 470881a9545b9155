#pragma once
// The game window and its SDL renderer. Headless runs never open one.
// The window is resizable; F11 or Alt+Enter toggles desktop fullscreen.
// OnResized reports the windowed size (screen coordinates) whenever the player
// changes it, so the app can remember it for the next start.
#include <string>

#include "platform/Event.h"

struct SDL_Window;
struct SDL_Renderer;

namespace horde {

struct WindowConfig {
    std::string title = "Horde";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool software = false; // force the software renderer
};

class Window {
public:
    // Opens the window with a hardware renderer where there is one, else software.
    static bool Open(const WindowConfig& config);
    static void Close();
    static bool IsOpen();
    static SDL_Window* Native();
    static SDL_Renderer* Renderer();
    static int Width(); // drawable size in pixels
    static int Height();
    // The windowed size in screen coordinates: what to store and pass back to Open.
    static int WindowedWidth();
    static int WindowedHeight();

    static void SetFullscreen(bool fullscreen);
    static bool IsFullscreen();
    static void ToggleFullscreen();
    // The windowed size in screen coordinates; in fullscreen it is the size the
    // window gets back when it leaves fullscreen. Raises OnResized.
    static void SetSize(int width, int height);

    // Raised after the window went into (true) or out of (false) fullscreen,
    // whoever asked: the settings screen or the F11 key.
    static inline Event<bool> OnFullscreenChanged;

    // Windowed size (width, height) after a resize by the player or the system;
    // not raised for the switch into fullscreen.
    static inline Event<int, int> OnResized;
    // The window gained (true) or lost (false) the keyboard focus: on a
    // desktop, the game coming to the foreground or going to the background.
    static inline Event<bool> OnFocusChanged;

    // Writes what was last drawn to a PNG; false (and a log line) on failure.
    static bool SaveScreenshot(const std::string& file);
};

} // namespace horde
