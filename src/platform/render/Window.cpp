/*
 * Opens and owns one SDL window and its renderer, held with the fullscreen flag and the remembered
 * windowed size in variables that the static methods share. Open creates both and then registers a
 * handler with Platform, which turns SDL events into focus and resize notifications and the toggle
 * keys into a fullscreen switch. SetFullscreen and SetSize update the SDL window and the shared
 * state together before raising their events. Close releases everything, after which Open can
 * start again.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Platform.h"

namespace horde {
namespace {
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
int g_eventHandler = 0;
// Kept up to date only from windowed sizes, so it still holds the size to return to while the
// window is fullscreen. Close leaves it alone.
int g_windowedW = 0, g_windowedH = 0;
bool g_fullscreen = false;

bool HandleWindowEvent(const SDL_Event& e) {
    if (!g_window) return false;
    // Repeats are skipped because holding the key down would otherwise flip the mode back and
    // forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        bool f11 = e.key.keysym.sym == SDLK_F11;
        bool altEnter =
            (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (f11 || altEnter) {
            Window::ToggleFullscreen();
            return true;
        }
    }
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(g_window) &&
        (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        Window::OnFocusChanged.Raise(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(g_window) &&
        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Fullscreen sizes are the display's, not the player's choice: only windowed sizes are remembered.
        if (!g_fullscreen && !(SDL_GetWindowFlags(g_window) & SDL_WINDOW_MAXIMIZED)) {
            int w = e.window.data1, h = e.window.data2;
            // SetSize stores its numbers before SDL reports the change, so the report for 1280x720
            // finds 1280x720 already here and OnResized is not raised twice.
            if (w > 0 && h > 0 && (w != g_windowedW || h != g_windowedH)) {
                g_windowedW = w;
                g_windowedH = h;
                Window::OnResized.Raise(w, h);
            }
        }
    }
    return false; // others (input) may want the same events
}
} // namespace

bool Window::Open(const WindowConfig& config) {
    if (g_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it is set before there is a renderer to
    // create one with.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
    if (!g_window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(g_window, 160, 160);
    if (!config.software) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
    // Serves two cases: the software renderer was asked for, or the accelerated one could not be
    // created.
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        // Without this, IsOpen would report a window that has no renderer, and a later Open would
        // return true without trying again.
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
    // Stored even when starting in fullscreen, so that leaving it has a size to restore.
    g_windowedW = config.width;
    g_windowedH = config.height;
    g_fullscreen = config.fullscreen;
    // Registered last, so a failed Open leaves no handler behind.
    g_eventHandler = Platform::AddEventHandler(HandleWindowEvent, 100);
    return true;
}

void Window::Close() {
    // Each step is guarded, so Close may be called twice or without Open. The renderer goes before
    // the window it draws to.
    if (g_eventHandler) Platform::RemoveEventHandler(g_eventHandler);
    g_eventHandler = 0;
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_window = nullptr;
    g_fullscreen = false;
}

bool Window::IsOpen() { return g_window != nullptr; }
SDL_Window* Window::Native() { return g_window; }
SDL_Renderer* Window::Renderer() { return g_renderer; }

int Window::Width() {
    int w = 0, h = 0;
    if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &w, &h);
    return w;
}

int Window::Height() {
    int w = 0, h = 0;
    if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &w, &h);
    return h;
}

int Window::WindowedWidth() { return g_windowedW; }
int Window::WindowedHeight() { return g_windowedH; }

void Window::SetFullscreen(bool fullscreen) {
    if (!g_window || fullscreen == g_fullscreen) return;
    if (SDL_SetWindowFullscreen(g_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("Cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // Set only once SDL has agreed, so a failed switch leaves the flag matching the window and
    // raises nothing.
    g_fullscreen = fullscreen;
    if (!fullscreen) SDL_SetWindowSize(g_window, g_windowedW, g_windowedH);
    OnFullscreenChanged.Raise(fullscreen);
}

void Window::SetSize(int width, int height) {
    if (!g_window || width <= 0 || height <= 0) return;
    // In fullscreen this is all that happens to the size; SetFullscreen(false) applies it later.
    g_windowedW = width;
    g_windowedH = height;
    if (!g_fullscreen) {
        SDL_RestoreWindow(g_window); // a maximised window ignores a new size
        SDL_SetWindowSize(g_window, width, height);
    }
    OnResized.Raise(width, height);
}

bool Window::IsFullscreen() { return g_fullscreen; }
void Window::ToggleFullscreen() { SetFullscreen(!g_fullscreen); }

bool Window::SaveScreenshot(const std::string& file) {
    if (!g_renderer) return false;
    int w = Width(), h = Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // The surface and the read use the same pixel format, and the pitch tells SDL how far apart
    // the surface's rows are.
    bool ok = SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) Log::Error("Cannot write the screenshot " + file + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace horde
