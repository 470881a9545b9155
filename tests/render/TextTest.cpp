// Text: UTF-8 decoding, Vietnamese coverage of the shipped fonts, the string
// cache's bound, and that rendered strings have ink where expected.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/Text.h"
#include "render/RenderTestSupport.h"

namespace horde {
namespace {

TEST(Text, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> expected;
    };
    // Each byte that can't be part of a valid sequence becomes its own U+FFFD and decoding resumes
    // at the next byte, so the count of replacements matters: E1 BB lacks its third byte and gives
    // two. C0 AF would be an overlong '/', and ED A0 80 would be the surrogate U+D800. The
    // combining accent stays separate from its e.
    const Case cases[] = {
        {"ascii", "Ok", {'O', 'k'}},
        {"vietnamese", "Việt", {'V', 'i', 0x1EC7, 't'}},
        {"combining", "e\xCC\x81", {'e', 0x301}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation", "a\x80z", {'a', 0xFFFD, 'z'}},
        {"cut short", "\xE1\xBB", {0xFFFD, 0xFFFD}},
        {"overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
}

TEST(Text, FontsCoverVietnamese) {
    // Font and glyph lookups need no renderer; nothing is drawn here.
    TextCache cache(nullptr);
    const std::string sample = "Tiếng Việt: Bắt đầu, Cài đặt, Người chơi. Đường, Ữ, ỹ, Ỵ, ẩ, ợ";
    for (bool bold : {false, true}) {
        ASSERT_NE(cache.Font(24, bold), nullptr) << "DejaVu Sans not found";
        for (uint32_t cp : DecodeUtf8(sample))
            EXPECT_TRUE(cache.HasGlyph(cp, bold)) << std::hex << cp << " bold " << bold;
    }
    // Without this check, a HasGlyph that always returned true would pass the loop above.
    EXPECT_FALSE(cache.HasGlyph(0x10FFFD, false)); // a private-use code point DejaVu has no glyph for
}

TEST(Text, CacheReusesStringsAndForgetsTheOldest) {
    test::SoftwareTarget target(64, 64);
    // Room for three entries, so the fourth distinct string must push one out.
    TextCache cache(target.sdl, 3);
    TextStyle st;
    const TextCache::Entry* first = cache.Get("Người chơi", st);
    ASSERT_NE(first, nullptr);
    SDL_Texture* tex = first->texture;
    EXPECT_EQ(cache.Get("Người chơi", st)->texture, tex);
    EXPECT_EQ(cache.Misses(), 1u);
    EXPECT_EQ(cache.Hits(), 1u);
    st.bold = true;
    cache.Get("Người chơi", st); // another style is another entry
    EXPECT_EQ(cache.Misses(), 2u);
    cache.Get("a", st);
    // Fourth miss: the regular-style name goes, being both the first added and the least recently
    // used.
    cache.Get("b", st);
    EXPECT_EQ(cache.Size(), 3u);
    st.bold = false;
    cache.Get("Người chơi", st); // evicted: rendered again
    EXPECT_EQ(cache.Misses(), 5u);
    cache.EndFrame();
}

TEST(Text, RenderedStringHasInkAndOutlineWidensIt) {
    test::SoftwareTarget target(64, 64);
    TextCache cache(target.sdl);
    TextStyle plain;
    plain.outline = 0;
    TextStyle outlined = plain;
    outlined.outline = 3;
    Vector2 a = cache.Measure("Cài đặt", plain);
    Vector2 b = cache.Measure("Cài đặt", outlined);
    EXPECT_GT(a.x, 40);
    // The outline adds its 3 pixels on both the left and the right: 2 * 3 = 6.
    EXPECT_FLOAT_EQ(b.x, a.x + 6);
    const TextCache::Entry* e = cache.Get("Cài đặt", outlined);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->width, b.x, 2);
    Vector2 twoLines = cache.Measure("Bắt đầu\nCài đặt", plain);
    // A factor under 2 leaves room for line spacing that differs from a single line's height.
    EXPECT_GT(twoLines.y, a.y * 1.8f);
}

} // namespace
} // namespace horde
