#pragma once
// A software SDL renderer drawing into a memory surface, so render tests run
// without a display (SDL_VIDEODRIVER=dummy is enough, no video is opened).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Renderer.h"

namespace horde::test {

struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    SoftwareTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
};

struct Rgba {
    int r, g, b, a;
};
inline Rgba PixelAt(const std::vector<uint32_t>& argb, int width, int x, int y) {
    uint32_t p = argb[size_t(y) * size_t(width) + size_t(x)];
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
}

// A solid square image of one colour.
inline Image SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

} // namespace horde::test
