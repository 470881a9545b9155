#pragma once
// Text with SDL_ttf (HarfBuzz shaping) in DejaVu Sans and DejaVu Sans Bold.
// Whole strings are rendered once into textures and cached by (text, size,
// style, colours); the cache forgets the least recently used strings past its
// bound. UTF-8 throughout, so English and Vietnamese (precomposed and
// combining diacritics) both render. An outline keeps text readable on any
// background.
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace horde {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    int size = 24; // pixels (screen text); world text derives it from its line height
    bool bold = false;
    Color color = Color::White();
    int outline = 2; // pixels; 0 for none
    Color outlineColor{0.05f, 0.05f, 0.08f, 0.9f};
    TextAlign align = TextAlign::Left; // also aligns the lines of multi-line text
    TextVAlign valign = TextVAlign::Top;
};

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    // renderer may be null: fonts and measuring work, rendering returns null.
    explicit TextCache(SDL_Renderer* renderer, size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    static bool InitFonts(); // TTF_Init once; false (logged) when it fails
    // The font file: assets/fonts/ first, then the system's DejaVu folder.
    static std::filesystem::path FindFontFile(bool bold, const std::filesystem::path& assetsDir = {});
    void SetAssetsDir(std::filesystem::path dir) { m_assetsDir = std::move(dir); }

    // The rendered string (null if it cannot be rendered). Its texture stays valid
    // until EndFrame() even if the string is evicted meanwhile.
    const Entry* Get(std::string_view text, const TextStyle& style);
    // Size in pixels the string would have, outline included.
    Vector2 Measure(std::string_view text, const TextStyle& style);
    // Whether the font draws this code point itself (not the missing-glyph box).
    bool HasGlyph(uint32_t codePoint, bool bold);
    TTF_Font* Font(int size, bool bold, int outline = 0);

    size_t Size() const { return m_lru.size(); }
    size_t Capacity() const { return m_capacity; }
    uint64_t Misses() const { return m_misses; }
    uint64_t Hits() const { return m_hits; }
    void Clear();
    // Frees the textures of strings evicted since the last call (the renderer calls it after drawing).
    void EndFrame();

private:
    struct Key {
        std::string text;
        int size;
        bool bold;
        int outline;
        uint32_t color, outlineColor;
        int align;
        bool operator<(const Key& o) const {
            return std::tie(size, bold, outline, color, outlineColor, align, text) <
                   std::tie(o.size, o.bold, o.outline, o.color, o.outlineColor, o.align, o.text);
        }
    };
    struct Slot {
        Key key;
        Entry entry;
    };
    SDL_Texture* RenderString(const Key& key, const TextStyle& style, int& w, int& h);

    SDL_Renderer* m_renderer;
    size_t m_capacity;
    std::filesystem::path m_assetsDir;
    std::list<Slot> m_lru; // most recent first
    std::map<Key, std::list<Slot>::iterator> m_index;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_fonts;
    std::vector<SDL_Texture*> m_evicted;
    uint64_t m_hits = 0, m_misses = 0;
};

} // namespace horde
