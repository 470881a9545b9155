// The batcher and the atlases: draw order, how many SDL_RenderGeometry calls a
// frame takes, the material floats read back from real pixels, packing, and
// sprites behaving the same with and without textures.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/render/SpriteRecipes.h"
#include "platform/render/SpriteRenderer.h"
#include "render/RenderTestSupport.h"

namespace horde {
namespace {

// Renders small scenes into a 128 by 128 memory surface and reads back pixels and frame counts,
// then tests packing, the sprite library and recipe shapes without a scene. NoFiles turns off
// loading from disk, so the sprites in a scene are those the test added. Scene prepares the
// target, engine, renderer and camera and builds three coloured squares. A test then adds sprites
// or submits draws, calls RenderFrame, and only after that reads a pixel or the stats. An image
// added later needs another Build before it is drawn.
RendererOptions NoFiles() {
    RendererOptions o;
    o.loadSprites = false;
    return o;
}

// A 128x128 target where one world unit is 64 pixels and the camera sits at the origin.
struct Scene {
    // The order of these members matters: the renderer is given target.sdl, so the target must be
    // made first. Destruction runs in reverse, so the renderer is gone before the SDL renderer it
    // draws with.
    test::SoftwareTarget target{128, 128};
    Engine engine;
    Renderer renderer{target.sdl, NoFiles()};
    Camera* camera = nullptr;
    Scene() {
        auto* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        // Half the height is 1 unit, so 2 units span 128 pixels. A 64 pixel image is 1 unit wide
        // and, at the origin, covers pixels 32 to 95.
        camera->SetOrthographicSize(1);
        camera->SetBackgroundColor(Color::Black());
        renderer.Sprites().AddImage("red", test::SolidImage(64, 64, 255, 0, 0));
        renderer.Sprites().AddImage("blue", test::SolidImage(64, 64, 0, 0, 255));
        renderer.Sprites().AddImage("green", test::SolidImage(64, 64, 0, 255, 0));
        renderer.Sprites().Build(target.sdl);
    }
    SpriteRenderer* Add(const char* sprite, const char* layer, int order, Vector2 at = {}) {
        auto* go = GameObject::Create(sprite);
        go->transform().SetPosition(at);
        return go->AddComponent<SpriteRenderer>(sprite, layer, order);
    }
    // Copies the whole target on each call and shows the last rendered frame, so RenderFrame must
    // come first. It uses EXPECT because a fatal ASSERT cannot be used in a function that returns
    // a value.
    test::Rgba Pixel(int x, int y) {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadPixels(px, w, h));
        return test::PixelAt(px, w, x, y);
    }
};

TEST(Renderer, LayerThenOrderDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        const char *firstSprite, *firstLayer;
        int firstOrder;
        const char *secondSprite, *secondLayer;
        int secondOrder;
        int expectRed, expectGreen, expectBlue;
    };
    // Both sprites lie at the origin, so the middle pixel shows the one drawn last. In the first
    // and third rows the order numbers pull against the layers: 50 loses to 0 and 9 loses to -9,
    // because the layer is compared first.
    const Case cases[] = {
        // Submitted first but on a later layer: still drawn on top.
        {"later layer wins", "blue", "Player", 0, "red", "Enemies", 50, 0, 0, 255},
        {"higher order wins", "green", "Enemies", 5, "red", "Enemies", 1, 0, 255, 0},
        {"ground under default", "red", "Ground", 9, "green", "Default", -9, 0, 255, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        s.Add(c.firstSprite, c.firstLayer, c.firstOrder);
        s.Add(c.secondSprite, c.secondLayer, c.secondOrder);
        s.renderer.RenderFrame();
        test::Rgba p = s.Pixel(64, 64);
        EXPECT_EQ(p.r, c.expectRed) << c.name;
        EXPECT_EQ(p.g, c.expectGreen) << c.name;
        EXPECT_EQ(p.b, c.expectBlue) << c.name;
    }
}

TEST(Renderer, OneAtlasIsOneBatchAndOtherAtlasesSplitRuns) {
    Scene s;
    // Two large images cannot share a 2048 page (each needs room for its silhouette too).
    s.renderer.Sprites().AddImage("bigA", test::SolidImage(1000, 1100, 200, 200, 0));
    s.renderer.Sprites().AddImage("bigB", test::SolidImage(1000, 1100, 0, 200, 200));
    s.renderer.Sprites().Build(s.target.sdl);
    const Sprite* red = s.renderer.FindSprite("red");
    const Sprite* a = s.renderer.FindSprite("bigA");
    const Sprite* b = s.renderer.FindSprite("bigB");
    // The batch counts below depend on which textures are shared: red and blue on one page, bigA
    // and bigB on two different ones.
    ASSERT_NE(a->texture, b->texture);
    EXPECT_EQ(red->texture, s.renderer.FindSprite("blue")->texture);

    Random rng(3);
    // Positions stay within 0.9 and a sprite reaches 0.05 from its centre, so nothing passes the
    // visible edge at 1 and no draw is lost to culling.
    auto draw = [&](const Sprite* sprite, int order) {
        SpriteDraw d;
        d.sprite = sprite;
        d.size = {0.1f, 0.1f};
        d.position = {rng.Range(-0.9f, 0.9f), rng.Range(-0.9f, 0.9f)};
        d.order = order;
        s.renderer.DrawSprite(d);
    };
    for (int i = 0; i < 500; ++i)
        draw(i % 2 ? s.renderer.FindSprite("red") : s.renderer.FindSprite("blue"), 0);
    // A frame uses up the draws submitted for it, so each block below starts from an empty list
    // and its stats count that frame alone.
    s.renderer.RenderFrame();
    EXPECT_EQ(s.renderer.LastFrameStats().batches, 1);
    EXPECT_EQ(s.renderer.LastFrameStats().submitted, 500);

    // Same order: sorted by atlas, one batch per atlas.
    for (int i = 0; i < 300; ++i)
        draw(i % 3 == 0 ? red : i % 3 == 1 ? a : b, 0);
    s.renderer.RenderFrame();
    // The 300 draws arrive with the three textures interleaved. Their equal order leaves the
    // renderer free to group them, which brings up to 300 runs down to 3.
    EXPECT_EQ(s.renderer.LastFrameStats().batches, 3);

    // Orders that alternate atlases force a new batch at every change.
    for (int i = 0; i < 10; ++i)
        draw(i % 2 ? a : red, i);
    s.renderer.RenderFrame();
    // Here even orders use red and odd ones bigA. Joining the red draws would change what lies on
    // top of what, so the ten orders need ten batches.
    EXPECT_EQ(s.renderer.LastFrameStats().batches, 10);

    // Off-screen sprites are culled, not drawn.
    SpriteDraw far;
    far.sprite = red;
    far.position = {50, 50};
    s.renderer.DrawSprite(far);
    s.renderer.RenderFrame();
    EXPECT_EQ(s.renderer.LastFrameStats().culled, 1);
    EXPECT_EQ(s.renderer.LastFrameStats().batches, 0);
}

TEST(Renderer, NullBackendCountsTheSameBatches) {
    Engine engine;
    Renderer r(nullptr, NoFiles());
    r.Sprites().AddImage("red", test::SolidImage(64, 64, 255, 0, 0));
    r.Sprites().AddImage("bigA", test::SolidImage(1000, 1100, 1, 1, 1));
    r.Sprites().Build(nullptr);
    EXPECT_EQ(r.FindSprite("red")->texture, nullptr);
    // The size comes from the image and not from a texture: 64 pixels make 1 world unit here too.
    EXPECT_FLOAT_EQ(r.FindSprite("red")->WorldSize().x, 1.0f);
    for (int i = 0; i < 6; ++i) {
        SpriteDraw d;
        d.sprite = r.FindSprite("red");
        d.order = i;
        r.DrawSprite(d);
    }
    r.RenderFrame();
    // No textures: everything is one run, but the work up to the draw call still happened.
    EXPECT_EQ(r.LastFrameStats().batches, 1);
    EXPECT_EQ(r.LastFrameStats().submitted, 6);
    EXPECT_GT(r.LastFrameStats().vertices, 0);
}

TEST(Renderer, MaterialFloatsClipFillAndFlash) {
    struct Case {
        const char* name;
        const char* material;
        float value;
        int x, y;    // pixel to read; the sprite covers 32..95 both ways
        int r, g, b; // expected colour there (tolerance 3)
    };
    // Each value is traced on the square at 32 to 95. A clip of 0.5 keeps columns 32 to 63, so 40
    // is red and 80 is background. A fill of 0.25 keeps the lowest 16 rows, 80 to 95, so 88 is red
    // and 40 is not. Half a flash moves green and blue halfway from 0 to 255, about 128, while red
    // is already full.
    const Case cases[] = {
        {"clip keeps the left part", "_ClipRight", 0.5f, 40, 64, 255, 0, 0},
        {"clip drops the right part", "_ClipRight", 0.5f, 80, 64, 0, 0, 0},
        {"clip of zero draws nothing", "_ClipRight", 0.0f, 40, 64, 0, 0, 0},
        {"fill keeps the bottom", "_FillAmount", 0.25f, 64, 88, 255, 0, 0},
        {"fill drops the top", "_FillAmount", 0.25f, 64, 40, 0, 0, 0},
        {"full flash is white", "_FlashAmount", 1.0f, 64, 64, 255, 255, 255},
        {"half flash is halfway to white", "_FlashAmount", 0.5f, 64, 64, 255, 128, 128},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no material value or sprite is left from the one before.
        Scene s;
        SpriteRenderer* sr = s.Add("red", "Default", 0);
        sr->SetFloat(c.material, c.value);
        s.renderer.RenderFrame();
        test::Rgba p = s.Pixel(c.x, c.y);
        EXPECT_NEAR(p.r, c.r, 3) << c.name;
        EXPECT_NEAR(p.g, c.g, 3) << c.name;
        EXPECT_NEAR(p.b, c.b, 3) << c.name;
    }
}

TEST(Renderer, FlipAndClipTogetherKeepTheLeftOfWhatIsShown) {
    Scene s;
    // Left half red, right half blue.
    Image img = test::SolidImage(64, 64, 255, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) {
            img.At(x, y)[0] = 0;
            img.At(x, y)[2] = 255;
        }
    s.renderer.Sprites().AddImage("halves", std::move(img));
    s.renderer.Sprites().Build(s.target.sdl);
    SpriteRenderer* sr = s.Add("halves", "Default", 0);
    sr->SetFlipX(true);
    s.renderer.RenderFrame();
    EXPECT_GT(s.Pixel(40, 64).b, 200); // flipped: blue on the left
    EXPECT_GT(s.Pixel(88, 64).r, 200);
    // The cut applies to what is seen, after the flip. Clipping the image first would keep its red
    // half and show it on the right, turning both checks below around.
    sr->SetFloat("_ClipRight", 0.5f);
    s.renderer.RenderFrame();
    EXPECT_GT(s.Pixel(40, 64).b, 200);
    EXPECT_EQ(s.Pixel(88, 64).r, 0);
}

TEST(Renderer, DisabledAndTransparentSpritesAreNotDrawn) {
    Scene s;
    SpriteRenderer* sr = s.Add("red", "Default", 0);
    // Three separate reasons not to draw are tried in turn: a disabled renderer, zero alpha and an
    // inactive object. Each is undone before the next, so each black pixel has a single cause, and
    // the last check shows that the sprite comes back.
    sr->SetEnabled(false);
    s.renderer.RenderFrame();
    EXPECT_EQ(s.Pixel(64, 64).r, 0);
    sr->SetEnabled(true);
    sr->SetAlpha(0);
    s.renderer.RenderFrame();
    EXPECT_EQ(s.Pixel(64, 64).r, 0);
    sr->SetAlpha(1);
    sr->gameObject().SetActive(false);
    s.renderer.RenderFrame();
    EXPECT_EQ(s.Pixel(64, 64).r, 0);
    sr->gameObject().SetActive(true);
    s.renderer.RenderFrame();
    EXPECT_EQ(s.Pixel(64, 64).r, 255);
}

TEST(Renderer, ScreenSpaceDrawsComeAfterTheWorldInCallOrder) {
    Scene s;
    s.Add("red", "Effects", 1000);
    // Screen draws take pixels from the top left and carry no layer or order, so only the order of
    // the calls counts. All three sprites cover (32, 32), and blue, the last call, is what shows.
    s.renderer.DrawScreenSprite(s.renderer.FindSprite("green"), ScreenRect{0, 0, 128, 128});
    s.renderer.DrawScreenSprite(s.renderer.FindSprite("blue"), ScreenRect{0, 0, 64, 64});
    s.renderer.RenderFrame();
    EXPECT_EQ(s.Pixel(32, 32).b, 255); // blue drawn last, top-left quarter
    EXPECT_EQ(s.Pixel(96, 96).g, 255); // green over the world sprite elsewhere
    EXPECT_EQ(s.Pixel(96, 96).r, 0);
}

TEST(Packer, PlacesEveryRectWithoutOverlapInsideItsPage) {
    Random rng(11);
    std::vector<PackSize> sizes;
    for (int i = 0; i < 600; ++i)
        sizes.push_back({int(rng.Range(4, 260)), int(rng.Range(4, 260))});
    sizes.push_back({2048, 10}); // cannot fit with its padding
    const int page = 1024, pad = 2;
    std::vector<PackPlacement> places = PackRects(sizes, page, pad);
    ASSERT_EQ(places.size(), sizes.size());
    // Placements match the sizes index for index. A rectangle too big for a page gets page -1 in
    // its own slot, and the others are still placed.
    EXPECT_EQ(places.back().page, -1);
    int pages = 0;
    // Leaves out the last, oversized entry. Writing i + 1 < size avoids subtracting from an
    // unsigned size.
    for (size_t i = 0; i + 1 < sizes.size(); ++i) {
        const PackPlacement& p = places[i];
        ASSERT_GE(p.page, 0) << i;
        pages = std::max(pages, p.page + 1);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        // The padding to the right and below must also fit on the page, not just the image.
        EXPECT_LE(p.x + sizes[i].width + pad, page);
        EXPECT_LE(p.y + sizes[i].height + pad, page);
        // Comparing with earlier rectangles only checks each pair once. Rectangles on different
        // pages may have the same coordinates.
        for (size_t j = 0; j < i; ++j) {
            const PackPlacement& q = places[j];
            if (q.page != p.page) continue;
            // Padded rects must not overlap: at least `pad` clear pixels between images.
            bool apart = p.x + sizes[i].width + pad <= q.x || q.x + sizes[j].width + pad <= p.x ||
                         p.y + sizes[i].height + pad <= q.y || q.y + sizes[j].height + pad <= p.y;
            ASSERT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    // Skyline packing of this mix fills pages well: far fewer than one page per 20 rects.
    long area = 0;
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        area += long(sizes[i].width + pad) * (sizes[i].height + pad);
    // Allows the pages needed at 70 percent fill, plus one for the remainder. A 1024 page counts
    // as 734003 pixels, so a padded area of 11000000 gives 14 + 1 = 15 pages at most.
    EXPECT_LE(pages, int(area / (long(page) * page * 7 / 10)) + 1);
}

TEST(Sprites, MissingNameGivesThePlaceholderAndOneLogLine) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    SpriteLibrary lib;
    const Sprite* a = lib.Find("no_such_sprite");
    const Sprite* b = lib.Find("no_such_sprite");
    // The sink writes to a local vector, so the old one goes back before any assertion can leave
    // the test early.
    Log::SetSink(previous);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a, b);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_sprite"), std::string::npos);
    EXPECT_FALSE(lib.Has("no_such_sprite"));
}

TEST(Sprites, HeadlessLoadKeepsTheSameSizesWithoutTextures) {
    // Declared before the libraries, so it outlives them and the textures made with its renderer.
    test::SoftwareTarget target(64, 64);
    SpriteLibrary withTextures, metadataOnly;
    withTextures.Load(HORDE_SOURCE_ASSETS_DIR, HORDE_SOURCE_DATA_DIR, target.sdl);
    metadataOnly.Load(HORDE_SOURCE_ASSETS_DIR, HORDE_SOURCE_DATA_DIR, nullptr);
    // A fatal check, because the loop below looks up the names of one library in the other and a
    // missing one would only compare placeholders.
    ASSERT_EQ(withTextures.Names(), metadataOnly.Names());
    for (const char* needed :
         {"white", "white_circle", "joystick_base", "joystick_knob", "ui_button", "ui_button_pressed",
          "ui_button_disabled", "ui_panel", "bar_bg", "bar_fill", "star_filled", "star_empty"})
        EXPECT_TRUE(metadataOnly.Has(needed)) << needed;
    for (const std::string& name : withTextures.Names()) {
        const Sprite* t = withTextures.Find(name);
        const Sprite* m = metadataOnly.Find(name);
        EXPECT_EQ(t->width, m->width) << name;
        EXPECT_EQ(t->height, m->height) << name;
        EXPECT_EQ(t->pixelsPerUnit, m->pixelsPerUnit) << name;
        EXPECT_EQ(t->borderLeft, m->borderLeft) << name;
        EXPECT_NE(t->texture, nullptr) << name;
        EXPECT_EQ(m->texture, nullptr) << name;
    }
    EXPECT_TRUE(metadataOnly.Find("ui_panel")->HasBorder());
}

TEST(Sprites, RecipeErrorsNameTheField) {
    DataFile file = DataFile::Parse("data/sprites/test.json", R"({"sprites": [
        {"name": "a", "size": [32, 32], "shapes": [{"type": "circle", "radius": 10, "fill": "red"}]},
        {"name": "b", "size": [32, 32], "shapes": [{"type": "hexagon"}]},
        {"name": "c", "size": [32, 32]}
    ]})");
    std::vector<SpriteRecipe> recipes = ReadRecipes(file);
    std::vector<std::string> errors;
    for (auto& e : file.Errors())
        errors.push_back(e.ToString());
    // Reading goes on after an error, so one pass reports all three bad sprites. The check is
    // fatal because the lines below index the list.
    ASSERT_EQ(errors.size(), 3u);
    // The path carries array positions, which leads straight to the faulty entry. The third check
    // looks for the sprite alone, since its shapes field is absent.
    EXPECT_NE(errors[0].find("sprites[0].shapes[0].fill"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("sprites[1].shapes[0].type"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("sprites[2]"), std::string::npos) << errors[2];
}

TEST(Sprites, RecipeShapesCoverWhereTheyShould) {
    RecipeShape ring;
    ring.kind = ShapeKind::Ring;
    ring.radius = 20;
    ring.thickness = 6;
    ring.fill = Color{0, 1, 0, 1};
    RecipeShape star;
    star.kind = ShapeKind::Star;
    // The outer points reach 30 from the centre and the notches 12. Pixel (32, 5) is 27 above the
    // centre, inside the top point; (32, 60) is 28 below it, far past the notch there, so it stays
    // empty.
    star.radius = 30;
    star.innerRadius = 12;
    star.fill = Color{1, 1, 0, 1};
    Image r = RasteriseRecipe(64, 64, {ring});
    EXPECT_EQ(r.At(32, 32)[3], 0);   // the hole
    // 20 pixels from the centre, right at the radius, so the band has to reach beyond that radius
    // to cover this pixel fully.
    EXPECT_EQ(r.At(52, 32)[3], 255); // on the band
    EXPECT_EQ(r.At(2, 2)[3], 0);
    Image s = RasteriseRecipe(64, 64, {star});
    EXPECT_EQ(s.At(32, 32)[3], 255);
    EXPECT_EQ(s.At(32, 5)[3], 255); // the top point
    EXPECT_EQ(s.At(32, 60)[3], 0);  // between the two lower points
}

} // namespace
} // namespace horde

namespace horde {
namespace {

// The skill effects' opacity setting: a sprite of the group is drawn at the
// group's opacity over what is under it; one outside the group is not touched.
TEST(Renderer, AnOpacityGroupFadesItsRenderersOnly) {
    struct Case {
        const char* name;
        Renderable::OpacityGroup group;
        float opacity;
        int expectRed; // a red sprite over black
    };
    // Over black a quarter of 255 is about 64. The last row also sets the group to a quarter, but
    // its sprite belongs to no group and keeps the full 255.
    const Case cases[] = {
        {"in the group at a quarter", Renderable::OpacityGroup::SkillEffects, 0.25f, 64},
        {"in the group at full", Renderable::OpacityGroup::SkillEffects, 1, 255},
        {"outside the group", Renderable::OpacityGroup::None, 0.25f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Renderable::SetGroupOpacity(Renderable::OpacityGroup::SkillEffects, c.opacity);
        s.Add("red", "Effects", 0)->SetOpacityGroup(c.group);
        s.renderer.RenderFrame();
        EXPECT_NEAR(s.Pixel(64, 64).r, c.expectRed, 3);
        // The group's opacity is static and outlives the scene, so it is put back to 1; otherwise
        // later tests in the same process would draw this group faded.
        Renderable::SetGroupOpacity(Renderable::OpacityGroup::SkillEffects, 1);
    }
}

} // namespace
} // namespace horde
