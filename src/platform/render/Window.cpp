#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"

namespace horde {
namespace {
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
} // namespace

bool Window::Open(const WindowConfig& config) {
    if (g_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return false;
    }
    g_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void Window::Close() {
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_window = nullptr;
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

bool Window::SaveScreenshot(const std::string& file) {
    if (!g_renderer) return false;
    int w = Width(), h = Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) Log::Error("Cannot write the screenshot " + file + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace horde
