/*
 * Holds the process-wide physics settings and forwards queries to the running engine's world.
 * Settings come from physics.json through ReadSettings, which records problems on the file, and
 * LoadSettings applies them only when there are none. Changes are stored in one shared State with
 * a version number that grows each time, and layer changes are also passed to the current world if
 * there is one. Queries log an error and return an empty result when no engine is running. The
 * single-hit overlap queries share one scratch list and return its first entry.
 */
#include "platform/physics/Physics2D.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/data/DataCatalog.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"

namespace horde {
namespace {

struct State {
    PhysicsSettings settings = PhysicsSettings::Defaults();
    // Raised by each function here that changes the settings, so code that remembers an earlier
    // Version() can tell that its copy is out of date.
    uint32_t version = 1;
};

// Lives outside any engine, so settings applied before one is running are kept.
State& Global() {
    static State state;
    return state;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

int FindLayer(const PhysicsSettings& s, std::string_view name) {
    // Unused layers have empty names, so without this test an empty name would match the first
    // unused layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (s.layerNames[size_t(i)] == name) return i;
    return -1;
}

// The layer a list entry of the settings names; -1, with the entry's error
// recorded, for a value that is not a string or names no layer.
int LayerNamed(const PhysicsSettings& s, DataReader item) {
    if (!item.IsString()) {
        item.String(); // records the type error
        return -1;
    }
    std::string name = item.String();
    int layer = FindLayer(s, name);
    if (layer < 0) item.Error("no layer named \"" + name + "\"");
    return layer;
}

// Writes both rows to keep the matrix symmetric, so a reader may look from either side. For layers
// 3 and 5, row 3 gets bit 5 (value 32) and row 5 gets bit 3 (value 8). When both layers are the
// same, the two writes hit the same bit.
void SetPair(PhysicsSettings& s, int a, int b, bool collide) {
    if (collide) {
        s.collides[size_t(a)] |= 1u << b;
        s.collides[size_t(b)] |= 1u << a;
    } else {
        s.collides[size_t(a)] &= ~(1u << b);
        s.collides[size_t(b)] &= ~(1u << a);
    }
}

Collider2D* First(const std::vector<Collider2D*>& hits) { return hits.empty() ? nullptr : hits.front(); }

// Queries reuse one buffer: they are called many times per step.
std::vector<Collider2D*>& Scratch() {
    static std::vector<Collider2D*> hits;
    return hits;
}

// Logs under the query's name and returns null when no engine is running; callers must test the
// result.
PhysicsWorld* WorldFor(const char* query) {
    PhysicsWorld* w = detail::CurrentWorld();
    if (!w) Log::Error(std::string("Physics2D::") + query + ": no engine is running");
    return w;
}

} // namespace

PhysicsSettings PhysicsSettings::Defaults() {
    PhysicsSettings s;
    s.layerNames[0] = "Default";
    s.collides.fill(kAllLayers);
    return s;
}

// [SECTION] Settings

const PhysicsSettings& Physics2D::Settings() { return Global().settings; }

uint32_t Physics2D::Version() { return Global().version; }

// The settings and version are stored before the world is told, so the world finds the new values
// if it reads them during these calls. The timestep is set even without a world.
void Physics2D::ApplySettings(const PhysicsSettings& settings) {
    State& g = Global();
    g.settings = settings;
    ++g.version;
    Time::SetFixedDeltaTime(settings.fixedTimestep);
    if (PhysicsWorld* w = detail::CurrentWorld()) {
        // Passes no particular layer pair, unlike SetLayerCollision, because the whole matrix may
        // have changed.
        w->Refilter(-1, -1);
        w->ApplyWorldSettings();
    }
}

// Starts from the defaults and overwrites them field by field. Errors end up on the file, not in
// the return value, so a caller must look at file.Ok() or file.Errors() afterwards. A file without
// a root gives plain defaults.
PhysicsSettings Physics2D::ReadSettings(const DataFile& file) {
    PhysicsSettings s = PhysicsSettings::Defaults();
    DataReader root = file.Root();
    if (!root.Exists()) return s;
    root.AllowOnly({"fixedTimestep", "gravity", "velocityIterations", "positionIterations", "queriesHitTriggers",
                    "continuousPhysics", "layers", "collide", "sideLayers"});
    s.fixedTimestep = root.Field("fixedTimestep").FloatInRange(0.001f, 0.1f, s.fixedTimestep);
    s.gravity = root.Optional("gravity").Vec2(s.gravity);
    s.velocityIterations = root.Optional("velocityIterations").IntInRange(1, 100, s.velocityIterations);
    s.positionIterations = root.Optional("positionIterations").IntInRange(1, 100, s.positionIterations);
    s.queriesHitTriggers = root.Optional("queriesHitTriggers").Bool(s.queriesHitTriggers);
    s.continuousPhysics = root.Optional("continuousPhysics").Bool(s.continuousPhysics);

    // "layers": names by layer number; "" leaves a number unused.
    DataReader layers = root.Field("layers");
    if (layers.IsArray() && layers.Size() > size_t(kLayerCount))
        layers.Error("has " + std::to_string(layers.Size()) + " layers; at most " + std::to_string(kLayerCount));
    // Clears the default name before reading. Otherwise a file that calls layer 0 "Default" would
    // find that name already taken and be told it is used twice.
    s.layerNames.fill("");
    layers.ForEach([&](size_t i, DataReader l) {
        // The excess was already reported above as one error; this keeps the write below inside
        // the array.
        if (i >= size_t(kLayerCount)) return;
        std::string name = l.String();
        if (name.empty()) return;
        if (FindLayer(s, name) >= 0) {
            l.Error("layer name \"" + name + "\" is used twice");
            return;
        }
        s.layerNames[i] = std::move(name);
    });

    // "collide": for each layer, the layers it interacts with; the relation is symmetric
    // and every pair not listed passes through each other.
    s.collides.fill(0);
    DataReader collide = root.Field("collide");
    // Must run after the layer names are read, since keys and entries are looked up by name.
    // Because SetPair writes both directions, listing a pair under one of its layers is enough,
    // and listing it under both changes nothing.
    collide.ForEachField([&](const std::string& key, DataReader list) {
        int a = FindLayer(s, key);
        if (a < 0) {
            list.Error("no layer named \"" + key + "\"");
            return;
        }
        list.ForEach([&](DataReader item) {
            if (int b = LayerNamed(s, item); b >= 0) SetPair(s, a, b, true);
        });
    });

    // "sideLayers": names of layers whose lone triggers go to the side world.
    root.Optional("sideLayers").ForEach([&](DataReader item) {
        // A failed lookup is skipped: -1 is no valid shift count.
        if (int layer = LayerNamed(s, item); layer >= 0) s.sideLayers |= 1u << layer;
    });
    return s;
}

// All or nothing: one problem anywhere leaves the settings in force untouched. Returns the
// problems, or an empty list once the settings are applied.
std::vector<DataError> Physics2D::LoadSettings(const std::filesystem::path& dataDir) {
    DataFile file = DataFile::Load(dataDir, "physics.json");
    PhysicsSettings s = ReadSettings(file);
    // Has to come after ReadSettings, because reading is what finds missing layers and wrong
    // values.
    if (!file.Ok()) {
        for (const DataError& e : file.Errors())
            Log::Error(e.ToString());
        Log::Error("physics settings not applied: " + std::to_string(file.Errors().size()) + " problem(s) in " +
                   file.Name());
        return file.Errors();
    }
    ApplySettings(s);
    return {};
}

void Physics2D::RegisterDataCheck(DataCatalog& catalog) {
    catalog.RegisterCheck("physics", [](const std::filesystem::path& dataDir) {
        DataFile file = DataFile::Load(dataDir, "physics.json");
        // Run for the errors it records; the settings are dropped, so a data check doesn't change
        // the running game.
        ReadSettings(file);
        return file.Errors();
    });
}

// Changes one pair in the live settings. A later ApplySettings replaces the whole matrix, and this
// change with it.
void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics2D::SetLayerCollision: layers must be 0.." + std::to_string(kLayerCount - 1) + ", got " +
                   std::to_string(layerA) + " and " + std::to_string(layerB));
        return;
    }
    State& g = Global();
    SetPair(g.settings, layerA, layerB, collide);
    ++g.version;
    // Pairs now apart end at the next step; pairs now allowed are looked for again.
    if (PhysicsWorld* w = detail::CurrentWorld()) w->Refilter(layerA, layerB);
}

bool Physics2D::GetLayerCollision(int layerA, int layerB) {
    // An out-of-range layer collides with nothing, and the test also keeps the index and the shift
    // valid.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (Settings().collides[size_t(layerA)] >> layerB) & 1u;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    Global().settings.queriesHitTriggers = hit;
    ++Global().version;
}

// [SECTION] Layer masks

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0)
            Log::Error("LayerMask::GetMask: no layer named \"" + std::string(n) + "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return FindLayer(Physics2D::Settings(), name); }

std::string LayerMask::LayerToName(int layer) {
    return ValidLayer(layer) ? Physics2D::Settings().layerNames[size_t(layer)] : std::string();
}

// [SECTION] Queries

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = WorldFor("SyncTransforms")) w->SyncTransforms();
}

size_t Physics2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    // Cleared before the world is looked up, so the caller's old hits are gone even when no engine
    // is running.
    out.clear();
    if (PhysicsWorld* w = WorldFor("OverlapCircleAll")) w->OverlapCircle(center, radius, layerMask, out);
    return out.size();
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    // The result is picked from the scratch list at once, since the next single-hit query
    // overwrites it.
    OverlapCircleAll(center, radius, layerMask, Scratch());
    return First(Scratch());
}

size_t Physics2D::OverlapAreaAll(Vector2 cornerA, Vector2 cornerB, uint32_t layerMask, std::vector<Collider2D*>& out) {
    // The corners may come in any order: (3, 1) and (1, 5) become lo (1, 1) and hi (3, 5), a box
    // centred on (2, 3) with size (2, 4).
    Vector2 lo{std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y)};
    Vector2 hi{std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y)};
    return OverlapBoxAll((lo + hi) / 2, hi - lo, 0, layerMask, out);
}

Collider2D* Physics2D::OverlapArea(Vector2 cornerA, Vector2 cornerB, uint32_t layerMask) {
    OverlapAreaAll(cornerA, cornerB, layerMask, Scratch());
    return First(Scratch());
}

size_t Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angleDeg, uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
    out.clear();
    if (PhysicsWorld* w = WorldFor("OverlapBoxAll")) w->OverlapBox(center, size, angleDeg, layerMask, out);
    return out.size();
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    // The other single-hit queries leave clearing to their list versions. This one calls the world
    // directly, so without the clear it could return a hit from an earlier query.
    Scratch().clear();
    if (PhysicsWorld* w = WorldFor("OverlapPoint")) w->OverlapPoint(point, layerMask, Scratch());
    return First(Scratch());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    PhysicsWorld* w = WorldFor("Raycast");
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

} // namespace horde
