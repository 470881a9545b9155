#pragma once
// Placeholder art drawn in code: recipes of layered primitives (circle,
// rounded rect, ring, star, capsule), each with a fill, an optional vertical
// shade, an outline and a soft shadow, rasterised with signed distances so the
// edges are anti-aliased. data/sprites/*.json lists recipes; the engine's own
// sprites (joystick, buttons, panel, bars, stars, white pixel) are built in.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/data/DataFile.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"

namespace horde {

enum class ShapeKind { Circle, RoundRect, Ring, Star, Capsule };

struct RecipeShape {
    ShapeKind kind = ShapeKind::Circle;
    Vector2 center{-1, -1}; // pixels from the top-left; negative = canvas centre
    float radius = 16;      // circle, ring (middle of the band), star (outer), rounded corners
    Vector2 size{32, 32};   // rounded rect, capsule
    float thickness = 4;    // ring band
    int points = 5;         // star
    float innerRadius = 8;  // star
    float rotation = 0;     // degrees, counter-clockwise
    Color fill = Color::White();
    Color fillBottom{-1, -1, -1, -1}; // r < 0: no shade; else the fill blends to this at the bottom
    Color outline = Color::Clear();
    float outlineWidth = 0;
    Color shadow = Color::Clear();
    Vector2 shadowOffset{0, 3}; // pixels, y down
    float shadowBlur = 4;
};

struct SpriteRecipe {
    std::string name;
    int width = 64, height = 64;
    float pixelsPerUnit = 64;
    Vector2 pivot{0.5f, 0.5f};
    int border[4] = {0, 0, 0, 0}; // left, bottom, right, top
    std::string file;             // set: an image under assets/sprites/ instead of shapes
    std::vector<RecipeShape> shapes;
};

class DataCatalog;

inline constexpr std::string_view kRecipeFolder = "sprites";

Image RasteriseRecipe(int width, int height, const std::vector<RecipeShape>& shapes);
// Reads every recipe of one file; errors go to the file's error list.
std::vector<SpriteRecipe> ReadRecipes(const DataFile& file);
// The --check-data check of data/sprites/: every recipe file there and every
// one in `required` (file names such as "enemies.json") reads without an
// error and lists sprites, and no name is defined twice. A required file that
// is missing is an error: the game would start with magenta stand-ins.
std::vector<DataError> CheckRecipeFiles(const std::filesystem::path& dataDir, const std::vector<std::string>& required);
// Registers CheckRecipeFiles as "sprites".
void RegisterSpriteRecipeCheck(DataCatalog& catalog, std::vector<std::string> requiredFiles);
// The sprites the engine itself needs (UI kit, white pixel and circle).
std::vector<SpriteRecipe> BuiltInRecipes();

} // namespace horde
