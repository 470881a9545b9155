// The ten ground tiles: how each is put together (trigger, neighbour points,
// marked spots, a handful of sprites on the ground layer kept clear of the
// edges), that copies are identical so they join without a seam, and -- drawn
// for real with a software renderer -- that the ten read as different places
// while staying quiet behind the foes.
//
// HORDE_GROUND_SHOTS=<folder> also writes the drawn grounds there as PNGs
// (one sheet with all ten, and each ground on its own) for a look by eye.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "map/MapTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "render/RenderTestSupport.h"

namespace horde::test {
namespace {

const char* const kGroundNames[10] = {"grass plains", "autumn woods", "desert dunes", "frozen lake", "swamp",
                                      "volcano",      "graveyard",    "crystal cave", "sky ruins",   "abyss"};

std::string TemplateName(int n) { return "Ground_Map_" + std::to_string(n); }

RendererOptions ShippedSprites() {
    RendererOptions o;
    o.dataDir = HORDE_SOURCE_DATA_DIR;
    o.assetsDir = HORDE_SOURCE_ASSETS_DIR;
    return o;
}

class GroundLook : public MapFixture {};

// [SECTION] How a tile is put together

TEST_F(GroundLook, EveryGroundTileHasItsTriggerSensorsSpotsAndAFewGroundSprites) {
    Renderer renderer{nullptr, ShippedSprites()}; // sprite sizes without a screen
    const int mapLayer = LayerMask::NameToLayer("MapSensor");
    ASSERT_GE(mapLayer, 0);
    EXPECT_TRUE(Physics2D::GetLayerCollision(mapLayer, LayerMask::NameToLayer("Hero")));
    const std::pair<SensorPointType, Vector2> sensors[8] = {
        {SensorPointType::Top, {0, 20}},           {SensorPointType::Left, {-20, 0}},
        {SensorPointType::Right, {20, 0}},         {SensorPointType::Bottom, {0, -20}},
        {SensorPointType::TopLeft, {-20, 20}},     {SensorPointType::TopRight, {20, 20}},
        {SensorPointType::BottomLeft, {-20, -20}}, {SensorPointType::BottomRight, {20, -20}},
    };
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(TemplateName(n));
        GameObject* tile = Templates::Instantiate(TemplateName(n), {40, -20});
        ASSERT_NE(tile, nullptr);
        auto* map = tile->GetComponent<MapController2>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(tile->layer(), mapLayer);
        ASSERT_NE(map->MapCollider(), nullptr);
        EXPECT_TRUE(map->MapCollider()->isTrigger());
        EXPECT_EQ(map->MapCollider()->size(), (Vector2{20, 20}));
        EXPECT_EQ(map->configVector, (Vector2{20, 20}));
        EXPECT_EQ(map->mapLayer, 1u << mapLayer);
        EXPECT_EQ(map->playerLayer, LayerMask::GetMask("Hero"));
        EXPECT_EQ(map->woodChestLayer, LayerMask::GetMask("Pickup"));

        ASSERT_EQ(map->sensors.size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(map->sensors[i].sensorPointType, sensors[i].first);
            ASSERT_NE(map->sensors[i].sensorTransform, nullptr);
            EXPECT_EQ(map->sensors[i].sensorTransform->gameObject().name(), SensorPointTypeName(sensors[i].first));
            EXPECT_EQ(map->sensors[i].sensorTransform->position(), (Vector2{40, -20} + sensors[i].second));
        }

        std::vector<Transform*> spots = map->SpawnPoints();
        EXPECT_GE(spots.size(), 4u);
        for (Transform* spot : spots) {
            Vector2 local = spot->position() - Vector2{40, -20};
            EXPECT_LE(std::fabs(local.x), 10 - 2.0f) << spot->gameObject().name();
            EXPECT_LE(std::fabs(local.y), 10 - 2.0f) << spot->gameObject().name();
        }

        std::vector<SpriteRenderer*> sprites;
        tile->GetComponentsInChildren(sprites);
        EXPECT_GE(sprites.size(), 11u) << "one base and ten or more decorations";
        EXPECT_LE(sprites.size(), 21u) << "cheap to draw";
        for (SpriteRenderer* s : sprites) {
            EXPECT_EQ(s->sortingLayerName(), "Ground");
            EXPECT_FALSE(s->sprite()->placeholder) << s->gameObject().name();
        }
        // The base covers the tile; every decoration stays inside it, so copies
        // laid side by side never cut one in half at the seam.
        Rect base = sprites[0]->WorldBounds();
        EXPECT_LE(base.x, 30.0f);
        EXPECT_GE(base.x + base.width, 50.0f);
        for (size_t i = 1; i < sprites.size(); ++i) {
            Rect b = sprites[i]->WorldBounds();
            EXPECT_GE(b.x, 30.0f) << sprites[i]->gameObject().name();
            EXPECT_LE(b.x + b.width, 50.0f) << sprites[i]->gameObject().name();
            EXPECT_GE(b.y, -30.0f) << sprites[i]->gameObject().name();
            EXPECT_LE(b.y + b.height, -10.0f) << sprites[i]->gameObject().name();
        }

        // A second copy is laid out exactly like the first.
        GameObject* copy = Templates::Instantiate(TemplateName(n), {40, -20});
        std::vector<SpriteRenderer*> again;
        copy->GetComponentsInChildren(again);
        ASSERT_EQ(again.size(), sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(again[i]->transform().position(), sprites[i]->transform().position());
            EXPECT_EQ(again[i]->transform().rotation(), sprites[i]->transform().rotation());
        }
        GameObject::Destroy(tile);
        GameObject::Destroy(copy);
        Steps(1);
    }
}

// [SECTION] How the grounds look

struct Drawn {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
};

struct Stats {
    double r = 0, g = 0, b = 0; // mean, 0..255
    double lumaSpread = 0;      // standard deviation of luminance
};

Stats Measure(const Drawn& d, int x0, int x1) {
    Stats s;
    double n = 0, l2 = 0, l1 = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgba p = PixelAt(d.argb, d.width, x, y);
            s.r += p.r, s.g += p.g, s.b += p.b;
            double l = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
            l1 += l, l2 += l * l, n += 1;
        }
    s.r /= n, s.g /= n, s.b /= n;
    s.lumaSpread = std::sqrt(std::max(0.0, l2 / n - (l1 / n) * (l1 / n)));
    return s;
}

double ColumnLuma(const Drawn& d, int x) {
    double sum = 0;
    for (int y = 0; y < d.height; ++y) {
        Rgba p = PixelAt(d.argb, d.width, x, y);
        sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    }
    return sum / d.height;
}

class GroundScene {
public:
    static constexpr int kW = 640, kH = 360;
    static constexpr float kOrtho = 10; // 20 units tall, as a phone in landscape sees about

    explicit GroundScene(bool withFoes) : m_withFoes(withFoes) {}

    // Six tiles of map n around the seam at x = 10, the camera on the seam.
    Drawn Draw(int n, SDL_Surface** keep = nullptr) {
        Engine engine;
        SoftwareTarget target(kW, kH);
        Renderer renderer(target.sdl, ShippedSprites());
        auto* cam = GameObject::Create("Camera");
        cam->transform().SetPosition({10, 0});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(kOrtho);
        camera->SetBackgroundColor(Color{1, 0, 1, 1});
        for (Vector2 at :
             {Vector2{0, 0}, Vector2{20, 0}, Vector2{0, 20}, Vector2{20, 20}, Vector2{0, -20}, Vector2{20, -20}})
            Templates::Instantiate(TemplateName(n), at);
        if (m_withFoes) {
            auto put = [](const char* sprite, const char* layer, Vector2 at) {
                auto* o = GameObject::Create(sprite);
                o->transform().SetPosition(at);
                o->AddComponent<SpriteRenderer>(sprite, layer, 0);
            };
            put("hero", "Player", {10, -1});
            for (Vector2 at : {Vector2{2, 5}, Vector2{5, 6.5f}, Vector2{16, 4}, Vector2{22, -5}, Vector2{3, -6}})
                put("enemy_blob", "Enemies", at);
            put("enemy_brute", "Enemies", {24, 3});
            put("enemy_runner", "Enemies", {-2, -2});
            put("enemy_runner", "Enemies", {18, -7});
            for (Vector2 at : {Vector2{7, 2}, Vector2{13, 1}, Vector2{12, -4}})
                put("gem_xp", "Pickups", at);
            put("coin", "Pickups", {8, -5});
        }
        engine.Frame(0.02);
        renderer.RenderFrame();
        Drawn d;
        EXPECT_TRUE(renderer.ReadPixels(d.argb, d.width, d.height));
        if (keep) {
            *keep = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_BlitSurface(target.surface, nullptr, *keep, nullptr);
        }
        return d;
    }

private:
    bool m_withFoes;
};

TEST_F(GroundLook, TheTenGroundsReadAsDifferentPlacesStayQuietAndJoinWithoutASeam) {
    const char* shots = std::getenv("HORDE_GROUND_SHOTS");
    std::vector<Stats> stats;
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(kGroundNames[n - 1]);
        Drawn d = GroundScene(false).Draw(n);
        ASSERT_EQ(d.width, GroundScene::kW);
        Stats s = Measure(d, 0, d.width);
        stats.push_back(s);
        // The magenta background never shows: the tiles cover the view.
        bool magenta = false;
        for (int y = 0; y < d.height; y += 7)
            for (int x = 0; x < d.width; x += 7) {
                Rgba p = PixelAt(d.argb, d.width, x, y);
                magenta |= p.r > 240 && p.g < 15 && p.b > 240;
            }
        EXPECT_FALSE(magenta) << "a gap between tiles, or a missing sprite";
        // Quiet: decorations vary the ground without turning it into noise that hides foes.
        EXPECT_LT(s.lumaSpread, 28.0) << "too busy";
        EXPECT_GT(s.lumaSpread, 1.5) << "a flat colour: decorations missing";
        // No line at the seam (x = 10 world is the middle column): its brightness
        // is in line with the columns beside it.
        int seam = d.width / 2;
        double beside = (ColumnLuma(d, seam - 3) + ColumnLuma(d, seam + 3)) / 2;
        EXPECT_NEAR(ColumnLuma(d, seam), beside, 6.0);
        std::cout << "[ " << kGroundNames[n - 1] << " ] mean " << int(s.r) << "," << int(s.g) << "," << int(s.b)
                  << " luma spread " << s.lumaSpread << "\n";
    }
    // Any two grounds differ clearly in their overall colour.
    for (size_t a = 0; a < stats.size(); ++a)
        for (size_t b = a + 1; b < stats.size(); ++b) {
            double dr = stats[a].r - stats[b].r, dg = stats[a].g - stats[b].g, db = stats[a].b - stats[b].b;
            EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 25.0) << kGroundNames[a] << " vs " << kGroundNames[b];
        }

    if (!shots) return;
    std::filesystem::path dir = shots;
    std::filesystem::create_directories(dir);
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, GroundScene::kW * 2, GroundScene::kH * 5, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int n = 1; n <= 10; ++n) {
        SDL_Surface* one = nullptr;
        GroundScene(true).Draw(n, &one);
        ASSERT_NE(one, nullptr);
        SDL_Rect at{((n - 1) % 2) * GroundScene::kW, ((n - 1) / 2) * GroundScene::kH, GroundScene::kW, GroundScene::kH};
        SDL_BlitSurface(one, nullptr, sheet, &at);
        std::string name = "ground-" + std::to_string(n) + ".png";
        EXPECT_EQ(IMG_SavePNG(one, (dir / name).string().c_str()), 0);
        SDL_FreeSurface(one);
    }
    EXPECT_EQ(IMG_SavePNG(sheet, (dir / "ground-sheet.png").string().c_str()), 0);
    SDL_FreeSurface(sheet);
}

} // namespace
} // namespace horde::test
