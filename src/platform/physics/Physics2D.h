#pragma once
// Project-wide physics settings (layers, which layers collide, the fixed time
// step) read from data/physics.json, and the static query API over the
// running engine's world.
//
//     uint32_t enemies = LayerMask::GetMask("Enemy");
//     std::vector<Collider2D*> hits;
//     Physics2D::OverlapCircleAll(hero, 3.0f, enemies, hits);   // sorted by creation id
//     RaycastHit2D hit = Physics2D::Raycast(from, dir, 10.0f, LayerMask::GetMask("Wall"));
//     if (hit) ... hit.point, hit.normal, hit.distance
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataFile.h"

namespace horde {

class Collider2D;
class DataCatalog;

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct PhysicsSettings {
    std::array<std::string, kLayerCount> layerNames; // "" for an unused layer
    std::array<uint32_t, kLayerCount> collides{};    // bit b of collides[a]: layers a and b interact
    float fixedTimestep = 0.02f;
    Vector2 gravity{0, -9.81f}; // bodies have gravity scale 0 unless set
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    // Sweeps fast bodies against static ones so they cannot pass through in one
    // step. Nothing in a horde moves that fast, and the sweep pass over every
    // contact costs a tenth of a crowded step, so the game turns it off.
    bool continuousPhysics = true;
    // Layers whose lone trigger colliders live in a second, small Box2D world
    // of their own: a carpet of pickups that only the hero's few triggers ever
    // meet. In the main world every foe that moved searched the broad phase
    // through them; there each of the hero's colliders that meets such a layer
    // has a stand-in. Callbacks and queries see one world either way.
    uint32_t sideLayers = 0;

    // Layer 0 "Default", every layer interacting with every other.
    static PhysicsSettings Defaults();
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct LayerMask {
    // Bits of the named layers; an unknown name is logged and adds nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static uint32_t GetMask(Names... names) { return GetMask({std::string_view(names)...}); }
    static int NameToLayer(std::string_view name); // -1 when no layer has that name
    static std::string LayerToName(int layer);     // "" for an unused or invalid layer
};

class Physics2D {
public:
    // [SECTION] Settings
    static const PhysicsSettings& Settings();
    // Takes effect at once: the fixed step of Time, the running world's gravity, and its filters.
    static void ApplySettings(const PhysicsSettings& settings);
    static void ResetSettings() { ApplySettings(PhysicsSettings::Defaults()); }
    // Reads settings from a parsed physics.json; problems go to the file's errors.
    static PhysicsSettings ReadSettings(const DataFile& file);
    // Loads <dataDir>/physics.json and applies it when it has no errors; returns
    // (and logs) the errors otherwise, keeping the settings in force.
    static std::vector<DataError> LoadSettings(const std::filesystem::path& dataDir);
    // Adds the "physics" check to `horde --check-data`.
    static void RegisterDataCheck(DataCatalog& catalog);

    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static bool GetLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers() { return Settings().queriesHitTriggers; }
    static void SetQueriesHitTriggers(bool hit);

    // [SECTION] Queries over the running engine's world
    // Every query tests the real shapes. Results are sorted by collider
    // creation id, so equal runs give equal answers. Queries see bodies where
    // the last fixed step left them (new colliders where they were made):
    // call SyncTransforms first to see transforms moved since.
    static void SyncTransforms();
    static size_t OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    static Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers);
    // Axis-aligned box between two corners.
    static size_t OverlapAreaAll(Vector2 cornerA, Vector2 cornerB, uint32_t layerMask, std::vector<Collider2D*>& out);
    static Collider2D* OverlapArea(Vector2 cornerA, Vector2 cornerB, uint32_t layerMask = kAllLayers);
    static size_t OverlapBoxAll(Vector2 center, Vector2 size, float angleDeg, uint32_t layerMask,
                                std::vector<Collider2D*>& out);
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
    // The nearest hit along the ray (ties go to the older collider). A ray that
    // starts inside a collider does not hit that collider.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kAllLayers);

private:
    friend class PhysicsWorld;
    static uint32_t Version(); // bumped by every settings change, so worlds notice
};

} // namespace horde
