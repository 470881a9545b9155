/*
 * Turns styled strings into SDL textures and keeps the recently used ones. Get builds a key from
 * the text and style, returns the stored entry on a hit, and otherwise renders through
 * RenderString and Font before evicting the oldest entries. Evicted textures wait in a list until
 * EndFrame, so EndFrame belongs after the frame's drawing. Fonts are opened on demand and kept
 * until the cache is destroyed. DecodeUtf8 stands apart and uses none of this state.
 */
#include "platform/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/render/RenderTypes.h"

namespace horde {
namespace {
const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// Packs a colour into one integer for the cache key, red in the top byte. Colours that convert to
// the same Color8 share a texture.
uint32_t Pack(Color c) {
    Color8 q = ToColor8(c);
    return uint32_t(q.r) << 24 | uint32_t(q.g) << 16 | uint32_t(q.b) << 8 | q.a;
}
SDL_Color ToSdl(Color c) {
    Color8 q = ToColor8(c);
    return {q.r, q.g, q.b, q.a};
}
int WrapAlign(TextAlign a) {
    return a == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
           : a == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                   : TTF_WRAPPED_ALIGN_LEFT;
}
} // namespace

// Decodes by reading the length from the lead byte, then adding six bits per continuation byte. E2
// 82 AC starts as 2, becomes 0x82, then 0x20AC.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        // A bad sequence gives one U+FFFD and skips a single byte, so decoding resumes at the next
        // possible lead byte. A cut-off E2 82 at the end gives two replacements.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

bool TextCache::InitFonts() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Prefers the font under the assets folder to the system one and returns an empty path when
// neither exists. The error_code overload keeps a failed file check from throwing.
std::filesystem::path TextCache::FindFontFile(bool bold, const std::filesystem::path& assetsDir) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    if (!assetsDir.empty() && std::filesystem::exists(assetsDir / "fonts" / name, ec))
        return assetsDir / "fonts" / name;
    std::filesystem::path sys = std::filesystem::path(kSystemFontDir) / name;
    if (std::filesystem::exists(sys, ec)) return sys;
    return {};
}

// Capacity is at least 1 because the eviction loop in Get would otherwise call back() on an empty
// list.
TextCache::TextCache(SDL_Renderer* renderer, size_t capacity)
    : m_renderer(renderer), m_capacity(std::max<size_t>(1, capacity)) {
    InitFonts();
}

// Must run while the SDL renderer still exists, since destroying the renderer frees its textures
// as well.
TextCache::~TextCache() {
    Clear();
    // Failed fonts are stored as null, and a font may not be closed once SDL_ttf has shut down.
    for (auto& [key, font] : m_fonts)
        if (font && TTF_WasInit()) TTF_CloseFont(font);
}

void TextCache::EndFrame() {
    for (SDL_Texture* t : m_evicted)
        SDL_DestroyTexture(t);
    m_evicted.clear();
}

void TextCache::Clear() {
    EndFrame();
    for (auto& slot : m_lru)
        if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
    m_lru.clear();
    m_index.clear();
}

// Clamps before building the key, so sizes 2 and 4 share one font. The outline is part of the key
// because it is set on the font itself, and the plain and outlined fonts are used together.
TTF_Font* TextCache::Font(int size, bool bold, int outline) {
    size = std::clamp(size, 4, 512);
    outline = std::clamp(outline, 0, 32);
    auto key = std::make_tuple(size, bold, outline);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (InitFonts()) {
        std::filesystem::path file = FindFontFile(bold, m_assetsDir);
        if (file.empty())
            Log::Error(std::string("Cannot find the font ") + (bold ? "DejaVu Sans Bold" : "DejaVu Sans"));
        else if (!(font = TTF_OpenFont(file.string().c_str(), size)))
            Log::Error("Cannot open the font " + file.string() + ": " + TTF_GetError());
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            if (outline > 0) TTF_SetFontOutline(font, outline);
        }
    }
    m_fonts[key] = font; // a failure is remembered too: one log line, not one a frame
    return font;
}

// Size 24 is only a way to get a font open; coverage depends on the font file. Without a font the
// answer is false.
bool TextCache::HasGlyph(uint32_t codePoint, bool bold) {
    TTF_Font* f = Font(24, bold);
    return f && TTF_GlyphIsProvided32(f, codePoint) != 0;
}

Vector2 TextCache::Measure(std::string_view text, const TextStyle& style) {
    TTF_Font* f = Font(style.size, style.bold);
    if (!f || text.empty()) return {};
    int maxW = 0, lines = 0;
    size_t start = 0;
    // The <= lets an empty last line count: "a\n" measures as two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
        maxW = std::max(maxW, w);
        ++lines;
        start = end + 1;
    }
    int outline = style.outline > 0 ? style.outline : 0;
    // The outline adds its width on both sides: a 100 pixel line with outline 2 measures 104.
    return {float(maxW + 2 * outline), float(lines * TTF_FontLineSkip(f) + 2 * outline)};
}

SDL_Texture* TextCache::RenderString(const Key& key, const TextStyle& style, int& w, int& h) {
    TTF_Font* fill = Font(key.size, key.bold);
    if (!fill || !m_renderer) return nullptr;
    // Fonts are shared between styles, so the alignment is set again before each render.
    TTF_SetFontWrappedAlign(fill, WrapAlign(style.align));
    // A wrap length of 0 breaks lines only at newlines.
    SDL_Surface* fg = TTF_RenderUTF8_Blended_Wrapped(fill, key.text.c_str(), ToSdl(style.color), 0);
    if (!fg) {
        Log::Error("Cannot render the text \"" + key.text + "\": " + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* result = fg;
    if (key.outline > 0) {
        TTF_Font* outer = Font(key.size, key.bold, key.outline);
        if (outer) {
            TTF_SetFontWrappedAlign(outer, WrapAlign(style.align));
            SDL_Surface* bg = TTF_RenderUTF8_Blended_Wrapped(outer, key.text.c_str(), ToSdl(style.outlineColor), 0);
            if (bg) {
                // The outlined surface extends past the fill by the outline width on each side, so
                // the fill goes in at that offset. If the outline can't be made, the plain fill is
                // used alone.
                SDL_Rect at{key.outline, key.outline, fg->w, fg->h};
                SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(fg, nullptr, bg, &at);
                SDL_FreeSurface(fg);
                result = bg;
            }
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, result);
    w = result->w;
    h = result->h;
    // Either fg or the bg that replaced it; the texture has its own copy of the pixels.
    SDL_FreeSurface(result);
    if (!tex) {
        Log::Error(std::string("Cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

const TextCache::Entry* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    // Uses the same limits as Font, so styles that would render alike share an entry.
    Key key{std::string(text), std::clamp(style.size, 4, 512), style.bold,      std::clamp(style.outline, 0, 32),
            Pack(style.color), Pack(style.outlineColor),       int(style.align)};
    if (auto it = m_index.find(key); it != m_index.end()) {
        ++m_hits;
        // Splice relinks the node without moving it, so the iterators in m_index stay valid.
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        return &it->second->entry;
    }
    ++m_misses;
    int w = 0, h = 0;
    SDL_Texture* tex = RenderString(key, style, w, h);
    // Failures are not cached and evict nothing; the next call tries again.
    if (!tex) return nullptr;
    while (m_lru.size() >= m_capacity) {
        Slot& old = m_lru.back();
        // Queued rather than destroyed, because a draw issued earlier this frame may still use it.
        // The Entry itself goes at once, so callers shouldn't keep the pointer across another Get.
        if (old.entry.texture) m_evicted.push_back(old.entry.texture);
        // Must come before pop_back, since old refers into the node being removed.
        m_index.erase(old.key);
        m_lru.pop_back();
    }
    m_lru.push_front(Slot{key, Entry{tex, w, h}});
    m_index[key] = m_lru.begin();
    return &m_lru.front().entry;
}

} // namespace horde
