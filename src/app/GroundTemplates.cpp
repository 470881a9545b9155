// The ten ground tiles of the endless map, "Ground_Map_1" .. "Ground_Map_10":
// each a 20 x 20 tile with a trigger over its area, eight neighbour points,
// six marked spots for map pickups, and its own cheap look -- one flat base
// sprite and a dozen or so decorations on the "Ground" sorting layer, all kept
// clear of the edges so copies laid side by side join without a seam.
#include "scenarios/MapPickups.h"
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "run/MapController2.h"
#include "run/MapLoopInfinity.h"

namespace horde {

namespace {

constexpr Vector2 kTileSize{20, 20};
constexpr float kBaseOverlap = 0.04f; // the base is drawn this much larger, so no hairline shows between copies
constexpr float kSpotBound = 1.5f;    // margins GetRandomPointOnMap keeps free

// Decorations are flat, muted and a little see-through, with no outline and
// no glint: nothing on the ground may be shaped or lit like a gem, a coin or
// an orb, or the player walks to it for nothing (their recipes are in
// data/sprites/grounds.json).
struct Decoration {
    const char* sprite;
    int count;
    bool turn; // any rotation (leaves, cracks); else upright with a small tilt
    float scaleMin, scaleMax;
    float margin; // distance kept from every edge, world units, for the sprite's centre
};

struct GroundLook {
    const char* name; // what the ground stands for
    Color base;
    std::vector<Decoration> decorations; // drawn in this order: patches first, small things on top
};

constexpr Color Hex(unsigned rgb, float a = 1) {
    return Color{float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}

const std::array<GroundLook, 10>& Looks() {
    static const std::array<GroundLook, 10> looks{{
        {"grass plains",
         Hex(0x5d8a3c),
         {{"ground_grass_patch", 3, true, 0.9f, 1.3f, 4.0f},
          {"ground_grass_tuft", 9, true, 0.8f, 1.2f, 1.2f},
          {"ground_grass_flower", 4, true, 0.8f, 1.1f, 1.0f},
          {"ground_grass_stone", 2, false, 0.8f, 1.1f, 1.0f}}},
        {"autumn woods",
         Hex(0x6e5a32),
         {{"ground_autumn_patch", 3, true, 0.9f, 1.3f, 4.0f},
          {"ground_autumn_leaf", 7, true, 0.9f, 1.3f, 1.0f},
          {"ground_autumn_leaf_red", 5, true, 0.9f, 1.3f, 1.0f},
          {"ground_autumn_twig", 2, true, 0.9f, 1.1f, 1.5f}}},
        {"desert dunes",
         Hex(0xd4b070),
         {{"ground_desert_patch", 3, true, 1.0f, 1.4f, 4.0f},
          {"ground_desert_ripple", 6, false, 0.9f, 1.2f, 1.8f},
          {"ground_desert_pebble", 5, true, 0.8f, 1.2f, 1.0f},
          {"ground_desert_bones", 1, true, 1.0f, 1.0f, 1.5f}}},
        {"frozen lake",
         Hex(0x9cc6da),
         {{"ground_snow_patch", 3, true, 0.8f, 1.2f, 4.0f},
          {"ground_ice_crack", 6, true, 0.9f, 1.3f, 1.8f},
          {"ground_ice_glint", 6, false, 0.8f, 1.2f, 1.0f}}},
        {"swamp",
         Hex(0x3d5a37),
         {{"ground_swamp_puddle", 3, false, 0.8f, 1.1f, 2.6f},
          {"ground_swamp_lily", 6, true, 0.8f, 1.2f, 1.0f},
          {"ground_swamp_reed", 6, false, 0.9f, 1.2f, 1.2f}}},
        {"volcano",
         Hex(0x3a2b27),
         {{"ground_ash_patch", 3, true, 1.0f, 1.3f, 4.0f},
          {"ground_lava_crack", 6, true, 0.9f, 1.3f, 1.8f},
          {"ground_basalt_rock", 6, true, 0.8f, 1.3f, 1.0f}}},
        {"graveyard",
         Hex(0x4a4d57),
         {{"ground_grave_patch", 3, true, 1.0f, 1.3f, 4.0f},
          {"ground_gravestone", 6, false, 0.9f, 1.1f, 1.2f},
          {"ground_grave_tuft", 7, true, 0.8f, 1.2f, 1.0f}}},
        {"crystal cave",
         Hex(0x2f2b47),
         {{"ground_cave_patch", 3, true, 1.0f, 1.3f, 4.0f},
          {"ground_crystal_blue", 6, false, 0.8f, 1.2f, 1.2f},
          {"ground_crystal_pink", 4, false, 0.8f, 1.1f, 1.2f},
          {"ground_cave_rock", 4, true, 0.8f, 1.2f, 1.0f}}},
        {"sky ruins",
         Hex(0xb7a5cf),
         {{"ground_cloud", 4, false, 0.9f, 1.3f, 3.0f},
          {"ground_ruin_slab", 7, true, 0.9f, 1.3f, 1.2f},
          {"ground_ruin_pillar", 3, false, 0.9f, 1.1f, 1.0f}}},
        {"abyss",
         Hex(0x17131f),
         {{"ground_abyss_void", 3, true, 1.0f, 1.4f, 4.0f},
          {"ground_abyss_rune", 5, true, 0.9f, 1.2f, 1.4f},
          {"ground_abyss_spark", 8, false, 0.8f, 1.3f, 1.0f}}},
    }};
    return looks;
}

// Neighbour points in SensorPointType order, in tiles.
constexpr std::array<std::pair<SensorPointType, Vector2>, 8> kSensors{{
    {SensorPointType::Top, {0, 1}},
    {SensorPointType::Left, {-1, 0}},
    {SensorPointType::Right, {1, 0}},
    {SensorPointType::Bottom, {0, -1}},
    {SensorPointType::TopLeft, {-1, 1}},
    {SensorPointType::TopRight, {1, 1}},
    {SensorPointType::BottomLeft, {-1, -1}},
    {SensorPointType::BottomRight, {1, -1}},
}};

// The marked spots for map pickups, local to the tile: away from the centre
// (where a run starts) and from the edges.
constexpr std::array<Vector2, 6> kSpots{{{0, 6}, {0, -6}, {-6, 0}, {6, 0}, {-5.5f, 5.5f}, {5.5f, -5.5f}}};

int LayerOrDefault(const char* name) {
    int layer = LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

// Decorations are laid from a fixed seed per map, so every copy of a tile is
// the same and its neighbours line up; centres keep apart so nothing piles up.
void Decorate(GameObject& art, const GroundLook& look, int mapNumber) {
    Random rng(uint64_t(0x6a09e667u) + uint64_t(mapNumber) * 7919u);
    std::vector<Vector2> placed;
    int order = 1;
    for (const Decoration& d : look.decorations) {
        for (int i = 0; i < d.count; ++i) {
            float half = kTileSize.x / 2 - d.margin;
            Vector2 at;
            float best = -1;
            // Best of a few tries: the candidate farthest from what is already placed.
            for (int attempt = 0; attempt < 12; ++attempt) {
                Vector2 p{rng.Range(-half, half), rng.Range(-half, half)};
                float nearest = 1e9f;
                for (Vector2 q : placed)
                    nearest = std::min(nearest, Vector2::Distance(p, q));
                if (nearest > best) {
                    best = nearest;
                    at = p;
                }
            }
            placed.push_back(at);
            auto* o = GameObject::Create(d.sprite, &art.transform());
            o->transform().SetLocalPosition(at);
            o->transform().SetLocalRotation(d.turn ? rng.Range(0.0f, 360.0f) : rng.Range(-8.0f, 8.0f));
            float s = rng.Range(d.scaleMin, d.scaleMax);
            o->transform().SetLocalScale({rng.Below(2) ? s : -s, s});
            o->AddComponent<SpriteRenderer>(d.sprite, "Ground", order++);
        }
    }
}

GameObject* BuildGroundTile(int mapNumber) {
    const GroundLook& look = Looks()[size_t(mapNumber - 1)];
    std::string name = "Ground_Map_" + std::to_string(mapNumber);
    auto* root = GameObject::Create(name);
    root->SetLayer(LayerOrDefault("MapSensor"));

    auto* area = root->AddComponent<BoxCollider2D>(kTileSize);
    area->SetTrigger(true);
    auto* map = root->AddComponent<MapController2>();
    map->configVector = kTileSize;
    map->mapLayer = LayerMask::GetMask("MapSensor");
    map->playerLayer = LayerMask::GetMask("Hero");
    map->woodChestLayer = LayerMask::GetMask("Pickup");
    map->mapCollider = area;
    map->mapBoundTop = map->mapBoundLeft = map->mapBoundRight = map->mapBoundBottom = kSpotBound;
    AddMapPickups(*map);

    for (const auto& [type, offset] : kSensors) {
        auto* s = GameObject::Create(SensorPointTypeName(type), &root->transform());
        s->transform().SetLocalPosition({offset.x * kTileSize.x, offset.y * kTileSize.y});
        map->sensors.push_back(MapSensor{type, &s->transform()});
    }

    auto* spots = GameObject::Create(MapController2::kSpawnPointsName, &root->transform());
    for (size_t i = 0; i < kSpots.size(); ++i) {
        auto* spot = GameObject::Create("SpawnPoint_" + std::to_string(i + 1), &spots->transform());
        spot->transform().SetLocalPosition(kSpots[i]);
    }

    auto* art = GameObject::Create("Art", &root->transform());
    auto* base = art->AddComponent<SpriteRenderer>("white", "Ground", 0);
    base->SetSize({kTileSize.x + kBaseOverlap, kTileSize.y + kBaseOverlap});
    base->SetColor(look.base);
    Decorate(*art, look, mapNumber);
    return root;
}

} // namespace

void RegisterGroundTemplates() {
    for (int n = 1; n <= int(Looks().size()); ++n)
        Templates::Register("Ground_Map_" + std::to_string(n), [n] { return BuildGroundTile(n); });
}

} // namespace horde
