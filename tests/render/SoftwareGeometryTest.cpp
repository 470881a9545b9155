// Geometry handed to SDL's software renderer, the one a machine without a GPU
// gets: nothing outside the target, and no triangle so big for its texture that
// the rasteriser's 32-bit sums overflow. Both used to read outside the texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "render/RenderTestSupport.h"

namespace horde {
namespace {

// Where SDL's per-pixel texel sum, texel * 8 * pixel area in an int, overflows.
constexpr double kSdlOverflow = 2147483648.0 / 8.0;

// A vertex whose texture coordinates and colour are the same affine function of
// its position everywhere, so any vertex the fitting makes can be checked
// against what the rasteriser would have interpolated at that point. `k` keeps
// the colours of far vertices within a byte.
RenderVertex Affine(float x, float y, float k) {
    RenderVertex v;
    v.x = x;
    v.y = y;
    v.u = 0.5f + x * k / 400.0f;
    v.v = 0.5f + y * k / 400.0f;
    v.r = uint8_t(std::lround(128 + x * k));
    v.g = uint8_t(std::lround(128 + y * k));
    v.b = 200;
    v.a = 255;
    return v;
}

double Area(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    return ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) * 0.5;
}

TEST(SoftwareGeometry, TrianglesAreCutToTheTargetKeepingTheirLookAndWinding) {
    struct Case {
        const char* name;
        Vector2 a, b, c;
        double visibleArea; // of the triangle inside the 200 x 100 target, worked out by hand
    };
    const Case cases[] = {
        {"wholly inside", {10, 10}, {50, 10}, {10, 50}, 800},
        {"wholly left", {-90, 10}, {-10, 10}, {-50, 90}, 0},
        {"wholly below", {10, 120}, {90, 130}, {40, 400}, 0},
        {"over the top edge", {20, -20}, {60, 20}, {20, 20}, 600},            // 800 less the 200 above y = 0
        {"round the top-left corner", {-10, -10}, {50, -10}, {-10, 50}, 800}, // x, y >= 0, x + y <= 40
        {"far beyond, covering it all", {-1e5f, -1e5f}, {1e5f, -1e5f}, {0, 1e5f}, 200.0 * 100.0},
        {"turned the other way", {20, 20}, {60, 20}, {20, -20}, -600},
    };
    for (const Case& c : cases) {
        float far = 1;
        for (Vector2 p : {c.a, c.b, c.c})
            far = std::max({far, std::fabs(p.x), std::fabs(p.y)});
        const float k = 100 / far;
        std::vector<RenderVertex> in = {Affine(c.a.x, c.a.y, k), Affine(c.b.x, c.b.y, k), Affine(c.c.x, c.c.y, k)};
        std::vector<int> indices = {0, 1, 2};
        std::vector<RenderVertex> out;
        std::vector<int> outIndices;
        FitTrianglesToTarget(in, indices, {200, 100, 0, 0}, out, outIndices);
        ASSERT_EQ(outIndices.size() % 3, 0u) << c.name;
        double area = 0;
        for (size_t i = 0; i < outIndices.size(); i += 3) {
            const RenderVertex &p = out[size_t(outIndices[i])], &q = out[size_t(outIndices[i + 1])],
                               &r = out[size_t(outIndices[i + 2])];
            area += Area(p, q, r);
            for (const RenderVertex* v : {&p, &q, &r}) {
                EXPECT_TRUE(v->x >= 0 && v->x <= 200 && v->y >= 0 && v->y <= 100)
                    << c.name << ": vertex at " << v->x << ", " << v->y;
                RenderVertex expected = Affine(v->x, v->y, k);
                EXPECT_NEAR(v->u, expected.u, 1e-4) << c.name;
                EXPECT_NEAR(v->v, expected.v, 1e-4) << c.name;
                EXPECT_NEAR(v->r, expected.r, 1) << c.name;
                EXPECT_NEAR(v->g, expected.g, 1) << c.name;
            }
        }
        EXPECT_NEAR(area, c.visibleArea, 1e-3 * std::max(1.0, std::fabs(c.visibleArea))) << c.name;
    }
}

TEST(SoftwareGeometry, BigTrianglesDeepInABigTextureAreSplitUntilSdlsSumsFit) {
    // A quad the size of a 1280 x 720 window reading the far corner of a 2048 atlas page:
    // as the ground of a run is drawn.
    std::vector<RenderVertex> in(4);
    const float xs[4] = {0, 1280, 1280, 0}, ys[4] = {0, 0, 720, 720};
    for (int k = 0; k < 4; ++k) {
        in[size_t(k)].x = xs[k];
        in[size_t(k)].y = ys[k];
        in[size_t(k)].u = 0.6f + 0.35f * xs[k] / 1280;
        in[size_t(k)].v = 0.6f + 0.35f * ys[k] / 720;
    }
    std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    std::vector<RenderVertex> out;
    std::vector<int> outIndices;
    FitTrianglesToTarget(in, indices, {1280, 720, 2048, 2048}, out, outIndices);
    ASSERT_GT(outIndices.size(), indices.size()) << "the two halves of the quad overflow and must be split";
    double area = 0;
    for (size_t i = 0; i < outIndices.size(); i += 3) {
        const RenderVertex &p = out[size_t(outIndices[i])], &q = out[size_t(outIndices[i + 1])],
                           &r = out[size_t(outIndices[i + 2])];
        double a = Area(p, q, r);
        EXPECT_GT(a, 0) << "splitting keeps the winding";
        area += a;
        double reach = 0;
        for (const RenderVertex* v : {&p, &q, &r})
            reach = std::max({reach, double(v->u) * 2048 + 1, double(v->v) * 2048 + 1});
        EXPECT_LT(std::fabs(a) * reach, kSdlOverflow) << "triangle " << i / 3;
    }
    EXPECT_NEAR(area, 1280.0 * 720.0, 1.0);

    // Small sprites inside the target keep their own vertices: SDL's software renderer
    // draws a quad of two triangles as one stretched copy only while they share them.
    std::vector<RenderVertex> small = in;
    for (RenderVertex& v : small) {
        v.x = v.x / 20 + 100;
        v.y = v.y / 20 + 100;
    }
    out.clear();
    outIndices.clear();
    FitTrianglesToTarget(small, indices, {1280, 720, 2048, 2048}, out, outIndices);
    EXPECT_EQ(outIndices, indices);
}

TEST(SoftwareGeometry, IndicesOutOfRangeSkipTheirTriangleOnly) {
    std::vector<RenderVertex> in = {Affine(10, 10, 1), Affine(50, 10, 1), Affine(10, 50, 1)};
    std::vector<int> indices = {0, 1, 7, 0, 1, 2, -1, 0, 1};
    std::vector<RenderVertex> out;
    std::vector<int> outIndices;
    FitTrianglesToTarget(in, indices, {200, 100, 0, 0}, out, outIndices);
    ASSERT_EQ(outIndices.size(), 3u);
    EXPECT_FLOAT_EQ(float(Area(out[size_t(outIndices[0])], out[size_t(outIndices[1])], out[size_t(outIndices[2])])),
                    800.0f);
}

// The whole way through a real software renderer: sprites from deep in a full
// atlas page stretched past every edge of a window-sized target, as the ground
// of a run is (the atlas's white square, tinted). Before the geometry was
// fitted SDL read rows before the texture here: wrong colours, or a crash. Every
// pixel is checked: a seam between the pieces would show as one line.
TEST(SoftwareGeometry, AWindowSizedSpriteFromAFullAtlasPageDrawsItsOwnColourEverywhere) {
    struct Case {
        const char* name;
        const char* sprite;
        Color tint;
        Vector2 position; // world units; the view is 720 units tall, one pixel each
        Vector2 size;
        test::Rgba expected;
    };
    const Color plain = Color::White(), grass{93 / 255.0f, 138 / 255.0f, 60 / 255.0f, 1};
    const Case cases[] = {
        {"filling the target", "big", plain, {0, 0}, {1280, 720}, {40, 160, 90, 255}},
        {"past every edge", "big", plain, {0, 0}, {4000, 3000}, {40, 160, 90, 255}},
        {"half off the top", "big", plain, {0, 300}, {1400, 800}, {40, 160, 90, 255}},
        {"a tinted speck", "speck", grass, {-20, 10}, {1500, 900}, {93, 138, 60, 255}},
        {"a tinted speck, tall", "speck", grass, {0, 0}, {700, 3000}, {93, 138, 60, 255}},
    };
    for (const Case& c : cases) {
        test::SoftwareTarget target{1280, 720};
        Engine engine;
        RendererOptions options;
        options.loadSprites = false;
        Renderer renderer{target.sdl, options};
        auto* go = GameObject::Create("Camera");
        Camera* camera = go->AddComponent<Camera>();
        camera->SetOrthographicSize(360);
        camera->SetBackgroundColor(Color::Black());
        // Nearly a page of its own (its flash silhouette takes the other half): its
        // texels reach row 2000 of a 2048 page, and the speck lands beside it.
        renderer.Sprites().AddImage("big", test::SolidImage(1000, 2000, 40, 160, 90), 1);
        renderer.Sprites().AddImage("speck", test::SolidImage(8, 8, 255, 255, 255), 1);
        renderer.Sprites().Build(target.sdl);
        SpriteDraw draw;
        draw.sprite = renderer.FindSprite(c.sprite);
        draw.color = c.tint;
        draw.position = c.position;
        draw.size = c.size;
        renderer.DrawSprite(draw);
        renderer.RenderFrame();
        EXPECT_EQ(renderer.LastFrameStats().refitted, 1) << c.name << ": too big for SDL as it is";

        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(px, w, h));
        ASSERT_EQ(w, 1280);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Only what the sprite covers, less a pixel of filtered edge.
                Vector2 world{float(x) + 0.5f - 640, 360 - float(y) - 0.5f};
                if (std::fabs(world.x - c.position.x) > c.size.x / 2 - 2 ||
                    std::fabs(world.y - c.position.y) > c.size.y / 2 - 2)
                    continue;
                test::Rgba p = test::PixelAt(px, w, x, y);
                if (std::abs(p.r - c.expected.r) > 2 || std::abs(p.g - c.expected.g) > 2 ||
                    std::abs(p.b - c.expected.b) > 2) {
                    if (wrong++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p.r) + " " +
                                std::to_string(p.g) + " " + std::to_string(p.b);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.name << ": first wrong pixel " << first;
    }
}

} // namespace
} // namespace horde
