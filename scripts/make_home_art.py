#!/usr/bin/env python3
"""Writes data/sprites/home.json: the loading screen's art and the home
screen's map islands.

Each island is the map's own ground lifted into the air: its top is the
ground's base colour and carries the ground's decorations, copied shape by
shape from data/sprites/grounds.json (moved and scaled onto the island), over
a cliff in the colours of that land. Run it again after changing a ground's
decorations or this file:

    python3 scripts/make_home_art.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUNDS = os.path.join(ROOT, "data", "sprites", "grounds.json")
OUT = os.path.join(ROOT, "data", "sprites", "home.json")

W, H = 384, 288  # island sprite, pixels
TOP_C = (192, 118)  # the island's top face
TOP_SIZE = (344, 124)

# Per map, in Type_Map order: the ground's base colour (as the ground tiles
# use it), the cliff's top and bottom colours, and the decorations as
# (ground sprite, x, y, scale) with x, y in island pixels.
MAPS = [
    ("grass plains", "#5d8a3c", "#7a5536", "#3e2a1a",
     [("ground_grass_patch", 150, 112, 1.1), ("ground_grass_tuft", 90, 108, 1.2), ("ground_grass_tuft", 250, 96, 1.0),
      ("ground_grass_tuft", 300, 128, 1.3), ("ground_grass_flower", 120, 140, 1.2), ("ground_grass_flower", 220, 142, 1.0),
      ("ground_grass_flower", 276, 108, 0.9), ("ground_grass_stone", 74, 132, 1.2), ("ground_grass_stone", 330, 112, 0.9)],
     "tree_green"),
    ("autumn woods", "#6e5a32", "#6b4a2e", "#35241a",
     [("ground_autumn_patch", 200, 116, 1.1), ("ground_autumn_leaf", 96, 112, 1.3), ("ground_autumn_leaf", 176, 146, 1.2),
      ("ground_autumn_leaf", 300, 122, 1.3), ("ground_autumn_leaf_red", 236, 100, 1.3),
      ("ground_autumn_leaf_red", 130, 92, 1.1), ("ground_autumn_leaf_red", 262, 146, 1.2),
      ("ground_autumn_twig", 320, 100, 1.0)],
     "tree_autumn"),
    ("desert dunes", "#d4b070", "#b0834a", "#6e4a2a",
     [("ground_desert_patch", 170, 110, 1.1), ("ground_desert_ripple", 110, 96, 1.0),
      ("ground_desert_ripple", 240, 140, 1.1), ("ground_desert_ripple", 290, 104, 0.8),
      ("ground_desert_pebble", 84, 134, 1.3), ("ground_desert_pebble", 326, 126, 1.1),
      ("ground_desert_bones", 190, 146, 1.3)],
     "cactus"),
    ("frozen lake", "#9cc6da", "#6f8fa8", "#33485c",
     [("ground_snow_patch", 110, 108, 1.0), ("ground_snow_patch", 270, 120, 0.9), ("ground_ice_crack", 190, 124, 1.2),
      ("ground_ice_glint", 150, 96, 1.3), ("ground_ice_glint", 240, 148, 1.2), ("ground_ice_glint", 310, 100, 1.1)],
     "ice_spikes"),
    ("swamp", "#3d5a37", "#4a3b28", "#201810",
     [("ground_swamp_puddle", 180, 122, 1.0), ("ground_swamp_lily", 150, 118, 1.2), ("ground_swamp_lily", 214, 130, 1.0),
      ("ground_swamp_reed", 80, 108, 1.3), ("ground_swamp_reed", 100, 122, 1.1), ("ground_swamp_reed", 300, 104, 1.3),
      ("ground_swamp_reed", 318, 124, 1.1)],
     None),
    ("volcano", "#3a2b27", "#2a1e1b", "#120c0a",
     [("ground_ash_patch", 200, 116, 1.1), ("ground_lava_crack", 130, 122, 1.2), ("ground_lava_crack", 262, 138, 1.0),
      ("ground_basalt_rock", 84, 112, 1.3), ("ground_basalt_rock", 312, 110, 1.2), ("ground_basalt_rock", 200, 150, 1.0)],
     "lava_cone"),
    ("graveyard", "#4a4d57", "#3a3d45", "#17181d",
     [("ground_grave_patch", 190, 118, 1.1), ("ground_grave_tuft", 110, 138, 1.2), ("ground_grave_tuft", 280, 142, 1.1),
      ("ground_gravestone", 100, 100, 1.3), ("ground_gravestone", 170, 92, 1.2), ("ground_gravestone", 250, 96, 1.3),
      ("ground_gravestone", 316, 110, 1.1)],
     None),
    ("crystal cave", "#2f2b47", "#3f3a5c", "#15122a",
     [("ground_cave_patch", 190, 118, 1.1), ("ground_crystal_blue", 96, 100, 1.6), ("ground_crystal_blue", 290, 96, 1.8),
      ("ground_crystal_pink", 150, 90, 1.4), ("ground_crystal_pink", 330, 120, 1.2), ("ground_cave_rock", 220, 146, 1.2),
      ("ground_cave_rock", 70, 132, 1.0)],
     None),
    ("sky ruins", "#b7a5cf", "#e8e4f2", "#9c90b8",
     [("ground_ruin_slab", 130, 120, 1.3), ("ground_ruin_slab", 250, 136, 1.2), ("ground_ruin_slab", 200, 100, 1.0),
      ("ground_ruin_pillar", 90, 100, 1.4), ("ground_ruin_pillar", 306, 104, 1.4)],
     "clouds"),
    ("abyss", "#17131f", "#2a1f3a", "#07040c",
     [("ground_abyss_void", 190, 118, 1.1), ("ground_abyss_rune", 190, 118, 1.5), ("ground_abyss_spark", 100, 110, 1.4),
      ("ground_abyss_spark", 150, 144, 1.2), ("ground_abyss_spark", 270, 100, 1.4), ("ground_abyss_spark", 310, 136, 1.2),
      ("ground_abyss_spark", 230, 150, 1.0)],
     "abyss_glow"),
]


def shade(hex_colour, factor, alpha=None):
    """The colour lighter (factor > 1) or darker (< 1)."""
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    rgb = [max(0, min(255, int(round(c * factor)))) for c in rgb]
    a = h[6:8] if len(h) > 6 else ""
    if alpha is not None:
        a = "%02x" % alpha
    return "#" + "".join("%02x" % c for c in rgb) + a


def towards_white(hex_colour, share, alpha=0xc0):
    """The colour mixed with white: a rim that shows on the darkest grounds too."""
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    rgb = [int(round(c + (255 - c) * share)) for c in rgb]
    return "#" + "".join("%02x" % c for c in rgb) + "%02x" % alpha


def moved(shape, sprite_size, at, scale):
    """A decoration shape moved from its own sprite onto the island."""
    s = dict(shape)
    cx, cy = s.get("center", [sprite_size[0] / 2, sprite_size[1] / 2])
    s["center"] = [round(at[0] + (cx - sprite_size[0] / 2) * scale, 1),
                   round(at[1] + (cy - sprite_size[1] / 2) * scale, 1)]
    for key in ("radius", "thickness", "innerRadius", "outlineWidth", "shadowBlur"):
        if key in s:
            s[key] = round(s[key] * scale, 2)
    if "size" in s:
        s["size"] = [round(v * scale, 1) for v in s["size"]]
    if "shadowOffset" in s:
        s["shadowOffset"] = [round(v * scale, 1) for v in s["shadowOffset"]]
    return s


def extra(kind):
    """A landmark that tells the lands apart at a glance."""
    if kind in ("tree_green", "tree_autumn"):
        crown = ("#3f6e2b", "#4f8234", "#5f9a40") if kind == "tree_green" else ("#a34f2a", "#d9822b", "#e8a040")
        return [
            {"type": "capsule", "center": [292, 84], "size": [14, 44], "fill": "#5a3d22"},
            {"type": "circle", "center": [292, 56], "radius": 28, "fill": crown[0],
             "shadow": "#00000050", "shadowOffset": [0, 4], "shadowBlur": 4},
            {"type": "circle", "center": [278, 46], "radius": 20, "fill": crown[1]},
            {"type": "circle", "center": [304, 44], "radius": 18, "fill": crown[1]},
            {"type": "circle", "center": [290, 34], "radius": 14, "fill": crown[2]},
        ]
    if kind == "cactus":
        return [
            {"type": "capsule", "center": [294, 76], "size": [20, 64], "fill": "#5f8a4a",
             "fillBottom": "#3f6a32", "shadow": "#00000040", "shadowOffset": [0, 3], "shadowBlur": 3},
            {"type": "capsule", "center": [278, 72], "size": [12, 28], "fill": "#5f8a4a"},
            {"type": "capsule", "center": [311, 64], "size": [12, 26], "fill": "#5f8a4a"},
        ]
    if kind == "ice_spikes":
        return [
            {"type": "star", "center": [290, 74], "points": 3, "radius": 30, "innerRadius": 15,
             "fill": "#e8f6ff", "fillBottom": "#9cc6da", "outline": "#ffffffc0", "outlineWidth": 2},
            {"type": "star", "center": [316, 86], "points": 3, "radius": 20, "innerRadius": 10,
             "fill": "#e8f6ff", "fillBottom": "#9cc6da"},
        ]
    if kind == "lava_cone":
        return [
            {"type": "star", "center": [292, 70], "points": 3, "radius": 40, "innerRadius": 20,
             "fill": "#3f2e2a", "fillBottom": "#231815"},
            {"type": "circle", "center": [292, 46], "radius": 10, "fill": "#ff7a2a",
             "shadow": "#ff5a1a90", "shadowOffset": [0, 0], "shadowBlur": 10},
        ]
    if kind == "clouds":
        return [
            {"type": "circle", "center": [60, 200], "radius": 34, "fill": "#ffffffd0"},
            {"type": "circle", "center": [96, 214], "radius": 28, "fill": "#ffffffd0"},
            {"type": "circle", "center": [300, 208], "radius": 32, "fill": "#ffffffd0"},
            {"type": "circle", "center": [334, 196], "radius": 24, "fill": "#ffffffd0"},
        ]
    if kind == "abyss_glow":
        # Motes of the void drifting up around the island.
        return [{"type": "circle", "center": [x, y], "radius": r, "fill": "#b08cffa0",
                 "shadow": "#9b6bff80", "shadowOffset": [0, 0], "shadowBlur": 6}
                for x, y, r in ((40, 70, 5), (64, 40, 3), (340, 60, 4), (356, 150, 3), (30, 170, 3), (300, 30, 3))]
    return []


def island(index, look, grounds):
    name, top, cliff, cliff_bottom, decorations, landmark = look
    shapes = [
        # The cliff: rock narrowing in steps to a point, with the shadow it throws on the air below.
        {"type": "roundrect", "center": [192, 156], "size": [312, 112], "radius": 50, "fill": cliff,
         "fillBottom": shade(cliff_bottom, 1.2), "shadow": "#00000055", "shadowOffset": [0, 10], "shadowBlur": 12},
        {"type": "roundrect", "center": [196, 206], "size": [224, 76], "radius": 34, "fill": shade(cliff, 0.85),
         "fillBottom": cliff_bottom},
        {"type": "roundrect", "center": [200, 240], "size": [132, 52], "radius": 24, "fill": shade(cliff, 0.7),
         "fillBottom": shade(cliff_bottom, 0.85)},
        {"type": "roundrect", "center": [204, 266], "size": [52, 30], "radius": 14, "fill": shade(cliff_bottom, 0.9)},
        {"type": "capsule", "center": [126, 184], "size": [64, 10], "fill": shade(cliff, 0.7, 0xa0)},
        {"type": "capsule", "center": [252, 214], "size": [74, 10], "fill": shade(cliff, 0.65, 0xa0)},
        {"type": "capsule", "center": [176, 236], "size": [40, 8], "fill": shade(cliff, 0.6, 0xa0)},
        # The lip of earth under the grass, then the top face in the ground's colour.
        {"type": "roundrect", "center": [TOP_C[0], TOP_C[1] + 16], "size": list(TOP_SIZE), "radius": 62,
         "fill": shade(top, 0.62)},
        {"type": "roundrect", "center": list(TOP_C), "size": list(TOP_SIZE), "radius": 62, "fill": shade(top, 1.12),
         "fillBottom": top, "outline": towards_white(top, 0.3), "outlineWidth": 3},
    ]
    for sprite, x, y, scale in decorations:
        recipe = grounds[sprite]
        for shape in recipe["shapes"]:
            shapes.append(moved(shape, recipe["size"], (x, y), scale))
    if landmark == "clouds":
        shapes = extra(landmark) + shapes
    else:
        shapes += extra(landmark)
    return {"name": "home_island_%d" % (index + 1), "size": [W, H], "pixelsPerUnit": 64, "shapes": shapes}


def loading_art():
    return [
        # A tall shade, stretched over any window: dusk over the battlefield.
        {"name": "loading_backdrop", "size": [32, 256], "shapes": [
            {"type": "roundrect", "center": [16, 128], "size": [40, 260], "radius": 0, "fill": "#3b1c3f",
             "fillBottom": "#0d0a14"}]},
        # The title's emblem: crossed blades over a blood-red burst in a gold ring.
        {"name": "loading_emblem", "size": [420, 420], "shapes": [
            {"type": "star", "points": 12, "radius": 200, "innerRadius": 130, "fill": "#7a1a1ad0",
             "fillBottom": "#3a0a12d0"},
            {"type": "circle", "radius": 132, "fill": "#1c1020", "fillBottom": "#2c1424"},
            {"type": "ring", "radius": 138, "thickness": 12, "fill": "#e0b050", "fillBottom": "#9a6a20",
             "shadow": "#00000080", "shadowOffset": [0, 4], "shadowBlur": 6},
            {"type": "capsule", "center": [210, 210], "size": [300, 22], "rotation": 45, "fill": "#e8ecf2",
             "fillBottom": "#9aa4b4", "outline": "#40485a", "outlineWidth": 2},
            {"type": "capsule", "center": [210, 210], "size": [300, 22], "rotation": -45, "fill": "#e8ecf2",
             "fillBottom": "#9aa4b4", "outline": "#40485a", "outlineWidth": 2},
            {"type": "capsule", "center": [124, 296], "size": [70, 16], "rotation": -45, "fill": "#b0782a"},
            {"type": "capsule", "center": [296, 296], "size": [70, 16], "rotation": 45, "fill": "#b0782a"},
            {"type": "circle", "center": [210, 210], "radius": 24, "fill": "#c03030", "outline": "#e0b050",
             "outlineWidth": 4}]},
        {"name": "loading_bar_back", "size": [96, 48], "border": [22, 22, 22, 22], "shapes": [
            {"type": "roundrect", "size": [92, 44], "radius": 20, "fill": "#140c18", "outline": "#e0b050",
             "outlineWidth": 3, "shadow": "#00000080", "shadowOffset": [0, 3], "shadowBlur": 3}]},
        {"name": "loading_bar_fill", "size": [96, 32], "shapes": [
            {"type": "roundrect", "size": [96, 32], "radius": 14, "fill": "#ffd866", "fillBottom": "#e07a1a"}]},
    ]


def home_art():
    return [
        # The padlock over a map that has not opened yet.
        {"name": "home_lock", "size": [128, 144], "shapes": [
            {"type": "ring", "center": [64, 54], "radius": 32, "thickness": 14, "fill": "#c8ccd4",
             "fillBottom": "#7a808c"},
            {"type": "roundrect", "center": [64, 100], "size": [100, 76], "radius": 14, "fill": "#f0c050",
             "fillBottom": "#b07a18", "outline": "#5a3a08", "outlineWidth": 3,
             "shadow": "#00000080", "shadowOffset": [0, 4], "shadowBlur": 5},
            {"type": "circle", "center": [64, 94], "radius": 11, "fill": "#3a2406"},
            {"type": "capsule", "center": [64, 110], "size": [22, 9], "rotation": 90, "fill": "#3a2406"}]},
        # A revive coin: a red coin with a white cross.
        {"name": "home_revive_coin", "size": [64, 64], "shapes": [
            {"type": "circle", "radius": 28, "fill": "#ff6a6a", "fillBottom": "#b81e2e", "outline": "#5a0a12",
             "outlineWidth": 3, "shadow": "#00000060", "shadowOffset": [0, 2], "shadowBlur": 2},
            {"type": "capsule", "size": [30, 10], "fill": "#ffffff"},
            {"type": "capsule", "size": [30, 10], "rotation": 90, "fill": "#ffffff"}]},
        # The slide arrow, pointing right; the previous button turns it round.
        {"name": "home_arrow", "size": [96, 96], "shapes": [
            {"type": "circle", "radius": 42, "fill": "#20283ad0", "outline": "#e0b050", "outlineWidth": 4,
             "shadow": "#00000070", "shadowOffset": [0, 3], "shadowBlur": 3},
            {"type": "star", "center": [52, 48], "points": 3, "radius": 24, "innerRadius": 12, "rotation": 90,
             "fill": "#ffe6a0", "fillBottom": "#e0a040"}]},
        {"name": "home_arrow_left", "size": [96, 96], "shapes": [
            {"type": "circle", "radius": 42, "fill": "#20283ad0", "outline": "#e0b050", "outlineWidth": 4,
             "shadow": "#00000070", "shadowOffset": [0, 3], "shadowBlur": 3},
            {"type": "star", "center": [44, 48], "points": 3, "radius": 24, "innerRadius": 12, "rotation": -90,
             "fill": "#ffe6a0", "fillBottom": "#e0a040"}]},
        # The settings button's cog.
        {"name": "home_gear", "size": [96, 96], "shapes": [
            {"type": "star", "points": 9, "radius": 40, "innerRadius": 31, "fill": "#e8ecf2", "fillBottom": "#9aa4b4",
             "shadow": "#00000070", "shadowOffset": [0, 3], "shadowBlur": 3},
            {"type": "circle", "radius": 30, "fill": "#c8ced8", "fillBottom": "#8a94a4"},
            {"type": "circle", "radius": 13, "fill": "#20283a"}]},
        # The home's sky: the same dusk as the loading screen, a shade lighter.
        {"name": "home_backdrop", "size": [32, 256], "shapes": [
            {"type": "roundrect", "center": [16, 128], "size": [40, 260], "radius": 0, "fill": "#2a3e6a",
             "fillBottom": "#140f24"}]},
        # The bars the coin counts sit on.
        {"name": "home_bar", "size": [96, 48], "border": [22, 22, 22, 22], "shapes": [
            {"type": "roundrect", "size": [92, 44], "radius": 20, "fill": "#101420c0", "outline": "#e0b05080",
             "outlineWidth": 2}]},
    ]


def main():
    with open(GROUNDS) as f:
        grounds = {s["name"]: s for s in json.load(f)["sprites"]}
    sprites = loading_art() + home_art() + [island(i, look, grounds) for i, look in enumerate(MAPS)]
    with open(OUT, "w") as f:
        f.write('{\n  "sprites": [\n')
        f.write(",\n".join("    " + json.dumps(s, separators=(", ", ": ")) for s in sprites))
        f.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
