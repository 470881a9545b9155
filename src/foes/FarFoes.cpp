#include "foes/FarFoes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/EngineGeneration.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"

namespace horde {

// [SECTION] The rules

bool FarFoeRules::Far(bool wasFar, float outside, float fromHero) const {
    if (!enabled) return false;
    // A far foe comes back once it is inside either line; a near one leaves
    // only once it is beyond both, by the hysteresis.
    float margin = wasFar ? 0 : hysteresis;
    return outside > outsideView + margin && fromHero > nearHero + margin;
}

std::vector<DataError> FarFoeRules::Read(const DataFile& file, FarFoeRules& into) {
    into = FarFoeRules{};
    DataReader root = file.Root();
    root.AllowOnly({"enabled", "outsideView", "nearHero", "hysteresis"});
    into.enabled = root.Field("enabled").Bool(true);
    // The biggest foe's figure reaches about a unit past its centre: a margin
    // under that would show a foe without its collider at the edge of the view.
    // Past the recycle distance no foe is ever far.
    into.outsideView = root.Field("outsideView").FloatInRange(1, 30, 4);
    into.nearHero = root.Field("nearHero").FloatInRange(0, 30, 11);
    // A foe walks up to about 0.15 units a frame: a band narrower than a few
    // frames' walk would let a foe on the line switch back and forth.
    into.hysteresis = root.Field("hysteresis").FloatInRange(0.5f, 10, 2);
    return file.Errors();
}

FarFoeRules& FarFoeRules::Global() { return kFarFoeTable.Global(); }

constexpr DataTable<FarFoeRules> kFarFoeTable{
    .name = "far_foes", .file = FarFoeRules::kFile, .read = FarFoeRules::Read};

// [SECTION] Measuring

float DistanceOutside(const Rect& view, Vector2 point) {
    float dx = std::max({view.x - point.x, 0.0f, point.x - (view.x + view.width)});
    float dy = std::max({view.y - point.y, 0.0f, point.y - (view.y + view.height)});
    return std::sqrt(dx * dx + dy * dy);
}

bool FarFoeView(Rect& view) {
    // The camera moves in LateUpdate, after every foe's Update: one look per
    // frame gives all of them the same view, and saves a camera look-up per foe.
    struct Seen {
        uint64_t generation = 0;
        long frame = -1;
        bool has = false;
        Rect view;
    };
    static Seen seen;
    uint64_t generation = EngineGeneration();
    long frame = Time::frameCount();
    if (seen.generation != generation || seen.frame != frame) {
        Camera* cam = Camera::main();
        seen = {generation, frame, cam != nullptr, cam ? cam->VisibleWorldRect() : Rect{}};
    }
    view = seen.view;
    return seen.has;
}

} // namespace horde
