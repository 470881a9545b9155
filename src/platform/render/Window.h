#pragma once
// The game window and its SDL renderer. Headless runs never open one.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace horde {

struct WindowConfig {
    std::string title = "Horde";
    int width = 1280;
    int height = 720;
};

class Window {
public:
    // Opens the window with a hardware renderer where there is one, else software.
    static bool Open(const WindowConfig& config);
    static void Close();
    static bool IsOpen();
    static SDL_Window* Native();
    static SDL_Renderer* Renderer();
    static int Width();    // drawable size in pixels
    static int Height();
    // Writes what was last drawn to a PNG; false (and a log line) on failure.
    static bool SaveScreenshot(const std::string& file);
};

} // namespace horde
