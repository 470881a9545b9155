#pragma once
// Sprites and their atlases. Sprites come from image files in assets/sprites/
// (SVG rasterised by SDL_image at the size asked for, or PNG) and from recipes
// in data/sprites/*.json (shapes drawn in code). At start-up everything is
// packed into 2048x2048 atlas pages, so a frame of thousands of sprites needs
// only a few textures. Every sprite also gets a white silhouette copy next to
// it on the same page: the hit flash draws it on top without breaking a batch.
//
// Headless runs load only the metadata (sizes, pivots, borders): game logic
// that reads a sprite's size behaves the same with and without a window.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace horde {

struct Sprite {
    std::string name;
    int width = 0, height = 0; // pixels
    float pixelsPerUnit = 64;  // 64 px = one world unit (about one enemy across)
    Vector2 pivot{0.5f, 0.5f}; // 0..1 from the lower-left corner
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0; // 9-slice, pixels
    bool placeholder = false;                                             // the magenta stand-in for a missing name

    // Where it sits; texture is null in headless runs.
    int page = -1;
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;     // UV of the image (v0 = top row)
    float su0 = 0, sv0 = 0, su1 = 0, sv1 = 0; // UV of its white silhouette

    Vector2 WorldSize() const { return {float(width) / pixelsPerUnit, float(height) / pixelsPerUnit}; }
    bool HasBorder() const { return borderLeft || borderBottom || borderRight || borderTop; }
};

// [SECTION] Packing
struct PackSize {
    int width = 0, height = 0;
};
struct PackPlacement {
    int page = -1; // -1: larger than a page, not placed
    int x = 0, y = 0;
};
// Skyline packing, tallest first, `padding` pixels clear around every rect.
// Returns one placement per input, in input order.
std::vector<PackPlacement> PackRects(const std::vector<PackSize>& sizes, int pageSize, int padding);

// RGBA8 image, rows top to bottom, bytes r,g,b,a.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// [SECTION] The library
class SpriteLibrary {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kPadding = 2;

    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Reads <assetsDir>/sprites/ and <dataDir>/sprites/*.json. With a renderer
    // the images are rasterised and packed into textures; without one only the
    // metadata is kept. Problems are logged; the library still works.
    void Load(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir, SDL_Renderer* renderer);
    // Adds an image made in code (tests, generated art). Call Build() afterwards.
    void AddImage(std::string name, Image image, float pixelsPerUnit = 64, Vector2 pivot = {0.5f, 0.5f});
    // Packs everything added so far into pages (textures when a renderer is given).
    void Build(SDL_Renderer* renderer);
    void Clear();

    // Never null: a missing name logs one line naming it and returns the magenta placeholder.
    const Sprite* Find(std::string_view name) const;
    bool Has(std::string_view name) const;
    const Sprite* White() const; // a white square; trails and solid rectangles use it
    size_t Count() const { return m_sprites.size(); }
    int PageCount() const { return int(m_pages.size()); }
    SDL_Texture* PageTexture(int page) const;
    std::vector<std::string> Names() const;

    // The library of the installed renderer (or a metadata-only one before that).
    static SpriteLibrary& Global();

private:
    struct Pending {
        std::string name;
        Image image; // empty in metadata-only mode
    };
    void AddBuiltIns();
    void EnsurePlaceholder();

    std::unordered_map<std::string, std::unique_ptr<Sprite>> m_sprites;
    std::vector<Pending> m_pending;
    std::vector<SDL_Texture*> m_pages;
    mutable std::unordered_set<std::string> m_reportedMissing;
    Sprite* m_placeholder = nullptr;
    Sprite* m_white = nullptr;
};

} // namespace horde
