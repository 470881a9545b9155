#pragma once
// Common foes well off screen travel without their collider. Most of a run's
// physics is the crowd finding and solving its touching pairs, and a foe
// trailing far behind the kiting hero, or walking in from far ahead, pushes
// no one the player can see: it walks straight at the hero with its body
// (Box2D still moves a body that has no fixture) and takes its collider back
// on the way in, a few units before the edge of the view, so the crowd has
// shouldered itself apart again by the time it comes into sight.
//
// "Off screen" is measured against the main camera's view, whatever the
// window's size or shape: a tall narrow window sees far up and down, a wide
// one far to the sides, and no fixed distance would be safe for both. A foe
// near the hero keeps its collider too, whatever the view: the skills look for
// their targets around the hero (the nearest foe within 10 units, the bot's
// sense of the crowd) and find colliders only. The hysteresis keeps a foe
// standing on the line from switching every frame.
//
// A far foe has no collider, so nothing can hit it: it is out of reach of the
// screen-wide blast, the bombs and the skills' areas anyway, and a projectile
// that flies that far off screen passes through it. Dying, the recycle at 30
// units and the boss's "send foes back" do not care. A foe released while far
// gets its collider back from Init when its pool hands it out again.
//
// The numbers live in data/far_foes.json:
//
//     { "enabled": true, "outsideView": 4, "nearHero": 11, "hysteresis": 2 }
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataTable.h"

namespace horde {

struct FarFoeRules {
    static constexpr const char* kFile = "far_foes.json";

    bool enabled = true;
    // Units beyond every edge of the view within which a foe has its collider:
    // room for its figure, which reaches past its centre, and for the crowd to
    // push a foe that walked in through others back out of them.
    float outsideView = 4;
    // A foe this close to the hero keeps its collider wherever the view is.
    float nearHero = 11;
    // A foe with its collider loses it only this much further out than both.
    float hysteresis = 2;

    // Whether a foe `outside` units beyond the view's edges (0 inside it) and
    // `fromHero` units from the hero travels without its collider, given
    // whether it did until now.
    bool Far(bool wasFar, float outside, float fromHero) const;

    static std::vector<DataError> Read(const DataFile& file, FarFoeRules& into);
    static FarFoeRules& Global();
};

// data/far_foes.json, checked as "far_foes".
extern const DataTable<FarFoeRules> kFarFoeTable;

// How far `point` lies outside `view` (0 on or inside it).
float DistanceOutside(const Rect& view, Vector2 point);

// The main camera's visible rectangle this frame, false with no camera. Taken
// once a frame, so every foe in a frame measures against the same view.
bool FarFoeView(Rect& view);

} // namespace horde
