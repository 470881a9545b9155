#pragma once
// Figures: the stand-in for skeletal characters. A figure has skins and named
// animations, each of a kind (idle, run, attack, hurt, die, still) that says
// how it moves the sprite, read from data/animators/figures.json:
//
//     { "figures": {
//         "hero": { "skins": ["default", "gold"],
//                   "animations": { "idle": {"kind": "idle", "length": 2.4, "loop": true},
//                                   "attack": {"kind": "attack", "length": 0.35, "strength": 1.2} } } } }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataFile.h"

namespace horde {

enum class FigureMotion {
    Still,  // no movement
    Idle,   // slow breathing bob
    Run,    // quick bob, leaning toward the way it moves
    Attack, // squash, then stretch forward
    Hurt,   // white flash and a small knock back
    Die,    // tips over and fades out
};

struct FigureAnimation {
    std::string name;
    FigureMotion motion = FigureMotion::Still;
    float length = 1;   // seconds
    bool loop = false;  // what SetAnimation uses when not told
    float strength = 1; // scales how far it moves
};

struct Figure {
    std::string name;
    std::vector<std::string> skins; // the first is the default; may be empty
    std::vector<FigureAnimation> animations;

    const FigureAnimation* Find(std::string_view animation) const;
    bool HasSkin(std::string_view skin) const;
};

struct FigureSet {
    std::vector<std::shared_ptr<const Figure>> figures;

    std::shared_ptr<const Figure> Find(std::string_view name) const;
    // Reads {"figures": {...}} from the root of an opened file; errors go to the file.
    static FigureSet Read(DataReader root);
};

} // namespace horde
