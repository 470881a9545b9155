/*
 * Draws sprites from lists of simple shapes, and supplies those lists. ReadRecipes turns the
 * "sprites" array of a data file into recipes, reporting bad values on the file and putting
 * defaults in their place, while BuiltInRecipes makes the engine's own in code. RasteriseRecipe
 * paints a recipe's shapes in list order, using each pixel's signed distance to the shape's edge
 * for fill, outline and shadow alike. CheckRecipeFiles reads the same files without drawing, and
 * RegisterSpriteRecipeCheck hands that pass to the data catalog.
 */
#include "platform/render/SpriteRecipes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/data/DataCatalog.h"

namespace horde {
namespace {

struct V2 {
    float x, y;
};
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }

// Shrinks the box by the corner radius, measures to that smaller box, then takes the radius off
// again, which rounds the corners. With half {16, 16} and r 4, the point (20, 0) gives q (8, -12),
// so 8 + 0 - 4 = 4 pixels outside. The radius is capped at the smaller half side, so too large a
// value gives a capsule.
float SdRoundBox(V2 p, V2 half, float r) {
    r = std::min({r, half.x, half.y});
    V2 q{std::fabs(p.x) - (half.x - r), std::fabs(p.y) - (half.y - r)};
    V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Needs at least one vertex, since v[0] is read up front. Distances stay squared until the end, so
// there is one square root per call.
float SdPolygon(V2 p, const std::vector<V2>& v) {
    float d = Dot({p.x - v[0].x, p.y - v[0].y}, {p.x - v[0].x, p.y - v[0].y});
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e{v[j].x - v[i].x, v[j].y - v[i].y};
        V2 w{p.x - v[i].x, p.y - v[i].y};
        // Nearest point on the edge from v[i] to the vertex before it; the clamp stops at the end
        // points.
        float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        V2 b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, Dot(b, b));
        // The sign flips each time a horizontal ray from p crosses an edge, so an odd number of
        // crossings means inside. The half-open test (>= on one end, < on the other) counts a
        // vertex shared by two edges once.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Signed distance in pixels from the shape's edge (negative inside), p relative to the centre.
struct ShapeField {
    // A reference, so the shape must outlive the field.
    const RecipeShape& s;
    std::vector<V2> star;
    float cosR, sinR;
    explicit ShapeField(const RecipeShape& shape) : s(shape) {
        // The sample point is turned by the opposite angle instead of turning the shape. At
        // rotation 90, a point 10 below the centre is tested as 10 to the right, so positive
        // angles turn the shape clockwise on screen.
        float r = -shape.rotation * kDeg2Rad; // y grows down on the canvas
        cosR = std::cos(r);
        sinR = std::sin(r);
        if (s.kind == ShapeKind::Star) {
            int n = std::max(2, s.points);
            for (int i = 0; i < n * 2; ++i) {
                // Starts at -90 degrees, which points up on the canvas, and alternates outer and
                // inner radius. Five points give ten vertices, 36 degrees apart.
                float a = -kPi / 2 + float(i) * kPi / float(n);
                float rad = (i % 2 == 0) ? s.radius : s.innerRadius;
                star.push_back({std::cos(a) * rad, std::sin(a) * rad});
            }
        }
    }
    float operator()(V2 p) const {
        V2 q{p.x * cosR - p.y * sinR, p.x * sinR + p.y * cosR};
        switch (s.kind) {
        case ShapeKind::Circle:
            return Len(q) - s.radius;
        case ShapeKind::RoundRect:
            return SdRoundBox(q, {s.size.x / 2, s.size.y / 2}, s.radius);
        case ShapeKind::Capsule:
            return SdRoundBox(q, {s.size.x / 2, s.size.y / 2}, std::min(s.size.x, s.size.y) / 2);
        case ShapeKind::Ring:
            // A band centred on the radius: radius 56 with thickness 2 covers 55 to 57.
            return std::fabs(Len(q) - s.radius) - s.thickness / 2;
        case ShapeKind::Star:
            return SdPolygon(q, star);
        }
        // Far outside any canvas, so an unknown kind draws nothing.
        return 1e9f;
    }
    // Half the unrotated height; RasteriseRecipe stretches the vertical gradient over it.
    float HalfHeight() const {
        switch (s.kind) {
        case ShapeKind::RoundRect:
        case ShapeKind::Capsule:
            return s.size.y / 2;
        case ShapeKind::Ring:
            return s.radius + s.thickness / 2;
        default:
            return s.radius;
        }
    }
};

// Straight-alpha "over" in floats.
inline void Over(float* dst, Color c, float coverage) {
    // The colour is divided by the new alpha because it is not stored premultiplied.
    // Half-transparent red over an empty pixel stays full red at alpha 0.5; over opaque blue it
    // gives half red, half blue at alpha 1.
    float a = c.a * coverage;
    if (a <= 0) return;
    float outA = a + dst[3] * (1 - a);
    for (int k = 0; k < 3; ++k) {
        float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
        dst[k] = outA > 0 ? (src * a + dst[k] * dst[3] * (1 - a)) / outA : 0;
    }
    // Written last, since the colour channels above still need the old alpha.
    dst[3] = outA;
}

// e0 and e1 must differ, as their difference is the divisor.
inline float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

Image RasteriseRecipe(int width, int height, const std::vector<RecipeShape>& shapes) {
    Image img;
    img.width = std::max(1, width);
    img.height = std::max(1, height);
    // Shapes blend in floats and are rounded to bytes once at the end, so stacked translucent
    // layers do not add up rounding errors.
    std::vector<float> acc(size_t(img.width) * size_t(img.height) * 4, 0.0f);
    for (const RecipeShape& shape : shapes) {
        ShapeField field(shape);
        // A negative coordinate means the middle of the canvas, decided separately for x and y.
        V2 c{shape.center.x < 0 ? float(img.width) / 2 : shape.center.x,
             shape.center.y < 0 ? float(img.height) / 2 : shape.center.y};
        // At least 1, because the gradient divides by it and a shape may have height 0.
        float half = std::max(1.0f, field.HalfHeight());
        // A negative red in fillBottom marks a plain fill without a gradient.
        bool shade = shape.fillBottom.r >= 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                float* px = &acc[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
                // Samples at the pixel's centre, hence the half.
                V2 p{float(x) + 0.5f - c.x, float(y) + 0.5f - c.y};
                if (shape.shadow.a > 0) {
                    float ds = field({p.x - shape.shadowOffset.x, p.y - shape.shadowOffset.y});
                    // The shadow is at half strength on the shape's edge and gone blur pixels
                    // outside it. The minimum of 0.5 keeps SmoothStep from dividing by zero and
                    // leaves a soft edge even at blur 0.
                    float blur = std::max(0.5f, shape.shadowBlur);
                    Over(px, shape.shadow, 1 - SmoothStep(-blur, blur, ds));
                }
                float d = field(p);
                // The outline colour covers the whole shape, and the fill is then laid over it,
                // smaller by outlineWidth. A fill with alpha below 1 therefore lets the outline
                // colour show through.
                if (shape.outlineWidth > 0 && shape.outline.a > 0)
                    Over(px, shape.outline, std::clamp(0.5f - d, 0.0f, 1.0f));
                // Coverage falls from 1 to 0 across one pixel around the edge, which smooths it.
                // With an outline of 3 it is 0.5 at d = -3 and reaches 1 at d = -3.5.
                float inner = std::clamp(0.5f - (d + std::max(0.0f, shape.outlineWidth)), 0.0f, 1.0f);
                if (inner > 0) {
                    Color fill = shape.fill;
                    // Runs from 0 at the shape's top to 1 at its bottom. It uses p before
                    // rotation, so the gradient stays vertical when the shape is turned.
                    if (shade) fill = LerpColor(shape.fill, shape.fillBottom, (p.y + half) / (2 * half));
                    Over(px, fill, inner);
                }
            }
        }
    }
    img.rgba.resize(acc.size());
    for (size_t i = 0; i < acc.size(); ++i)
        img.rgba[i] = uint8_t(std::lround(std::clamp(acc[i], 0.0f, 1.0f) * 255.0f));
    return img;
}

// Bad values do not stop the reading: each is reported through its reader and replaced, so one
// mistake costs one field rather than the file. Callers should look at file.Errors() afterwards.
std::vector<SpriteRecipe> ReadRecipes(const DataFile& file) {
    std::vector<SpriteRecipe> out;
    auto color = [](DataReader r, Color fallback) {
        if (!r.Exists()) return fallback;
        Color c;
        std::string text = r.String();
        if (!ParseHexColor(text, c)) {
            if (r.IsString()) r.Error("expected a colour such as \"#ff8800\" or \"#ff880080\", got " + DataQuote(text));
            return fallback;
        }
        return c;
    };
    // Pixels on a canvas at most a page wide: anything bigger is a typo, and
    // past float range the distance maths would give infinities.
    constexpr float kMaxPixels = float(SpriteLibrary::kPageSize);
    // Both components are accepted or refused together: one out of range returns the whole
    // fallback. A field that is absent is not reported.
    auto pixels = [&](DataReader r, Vector2 fallback, float min) {
        Vector2 v = r.Vec2(fallback);
        if (r.Exists() && (v.x < min || v.y < min || v.x > kMaxPixels || v.y > kMaxPixels)) {
            r.Error("expected [x, y] from " + std::to_string(int(min)) + " to " + std::to_string(int(kMaxPixels)) +
                    " pixels, got " + r.Describe());
            return fallback;
        }
        return v;
    };
    file.Root().Field("sprites").ForEach([&](DataReader s) {
        if (!s.ExpectObject()) return;
        s.AllowOnly({"name", "size", "pixelsPerUnit", "pivot", "border", "file", "shapes"});
        SpriteRecipe r;
        DataReader name = s.Field("name");
        r.name = name.String();
        if (name.IsString() && r.name.empty()) name.Error("must not be empty");
        DataReader sizeField = s.Field("size");
        Vector2 size = pixels(sizeField, {64, 64}, 1);
        // Half a page across, less the packing gutters: the atlas packs two columns.
        if (size.x > float(SpriteLibrary::kPageSize / 2 - 8) || size.y > float(SpriteLibrary::kPageSize - 8))
            sizeField.Error("expected at most [" + std::to_string(SpriteLibrary::kPageSize / 2 - 8) + ", " +
                            std::to_string(SpriteLibrary::kPageSize - 8) + "] pixels, got " + sizeField.Describe());
        // Too large a size is reported above and then clamped, so [1500, 64] becomes 1016 x 64. At
        // 1016 the image, its silhouette and the padding take 2 * 1016 + 2 + 2 = 2036 columns,
        // which fits a 2048 page.
        r.width = std::clamp(int(size.x), 1, SpriteLibrary::kPageSize / 2 - 8);
        r.height = std::clamp(int(size.y), 1, SpriteLibrary::kPageSize - 8);
        r.pixelsPerUnit = s.Optional("pixelsPerUnit").FloatInRange(1, 4096, 64);
        r.pivot = s.Optional("pivot").Vec2({0.5f, 0.5f});
        if (auto b = s.Optional("border"); b.Exists()) {
            if (b.IsArray() && b.Size() != 4) b.Error("expected [left, bottom, right, top], got " + b.Describe());
            for (int i = 0; i < 4; ++i)
                r.border[i] = b.Index(size_t(i)).IntInRange(0, 1024, 0);
        }
        DataReader fileField = s.Optional("file");
        r.file = fileField.String();
        // A file of assets/sprites/ itself, never one elsewhere.
        if (fileField.IsString() &&
            (r.file.empty() || r.file.find_first_of("/\\:") != std::string::npos || r.file == "." || r.file == "..")) {
            fileField.Error("expected a file name in assets/sprites/, got " + fileField.Describe());
            // Cleared so that Load treats the recipe as shapes and does not look for the file.
            r.file.clear();
        }
        s.Optional("shapes").ForEach([&](DataReader sh) {
            if (!sh.ExpectObject()) return;
            sh.AllowOnly({"type", "center", "radius", "size", "thickness", "points", "innerRadius", "rotation", "fill",
                          "fillBottom", "outline", "outlineWidth", "shadow", "shadowOffset", "shadowBlur"});
            RecipeShape shape;
            shape.kind = sh.Field("type").OneOf<ShapeKind>({{"circle", ShapeKind::Circle},
                                                            {"roundrect", ShapeKind::RoundRect},
                                                            {"ring", ShapeKind::Ring},
                                                            {"star", ShapeKind::Star},
                                                            {"capsule", ShapeKind::Capsule}},
                                                           ShapeKind::Circle);
            // Negative means the canvas centre, so anything from -1 up.
            shape.center = pixels(sh.Optional("center"), {-1, -1}, -1);
            shape.radius = sh.Optional("radius").FloatInRange(0, kMaxPixels, 16);
            shape.size = pixels(sh.Optional("size"), {32, 32}, 0);
            shape.thickness = sh.Optional("thickness").FloatInRange(0, kMaxPixels, 4);
            shape.points = sh.Optional("points").IntInRange(2, 32, 5);
            // Must come after radius, which sets its default: a radius of 20 gives 9.
            shape.innerRadius = sh.Optional("innerRadius").FloatInRange(0, kMaxPixels, shape.radius * 0.45f);
            shape.rotation = sh.Optional("rotation").FloatInRange(-3600, 3600, 0);
            shape.fill = color(sh.Optional("fill"), Color::White());
            // Negative channels are the mark RasteriseRecipe reads as "no gradient".
            shape.fillBottom = color(sh.Optional("fillBottom"), Color{-1, -1, -1, -1});
            shape.outline = color(sh.Optional("outline"), Color::Clear());
            // Read after the outline colour: naming just a colour gives a 2 pixel outline, and
            // without a visible one the width stays 0.
            shape.outlineWidth = sh.Optional("outlineWidth").FloatInRange(0, kMaxPixels, shape.outline.a > 0 ? 2 : 0);
            shape.shadow = color(sh.Optional("shadow"), Color::Clear());
            shape.shadowOffset = sh.Optional("shadowOffset").Vec2({0, 3});
            // Offsets may be negative, so the limit applies in both directions; one bad component
            // puts the whole offset back to {0, 3}.
            if (shape.shadowOffset.x < -kMaxPixels || shape.shadowOffset.x > kMaxPixels ||
                shape.shadowOffset.y < -kMaxPixels || shape.shadowOffset.y > kMaxPixels) {
                sh.Field("shadowOffset")
                    .Error("expected [x, y] within a page (" + std::to_string(int(kMaxPixels)) + " pixels), got " +
                           sh.Field("shadowOffset").Describe());
                shape.shadowOffset = {0, 3};
            }
            shape.shadowBlur = sh.Optional("shadowBlur").FloatInRange(0, kMaxPixels, 4);
            r.shapes.push_back(shape);
        });
        // The fileField test avoids a second error for a file name already refused above. A sprite
        // left without shapes or a file is still returned and becomes a transparent canvas of its
        // size.
        if (r.file.empty() && r.shapes.empty() && !fileField.Exists())
            s.Error("a sprite needs \"shapes\" or a \"file\"");
        // The library finds sprites by name, so a recipe without one is dropped.
        if (!r.name.empty()) out.push_back(std::move(r));
    });
    return out;
}

std::vector<DataError> CheckRecipeFiles(const std::filesystem::path& dataDir,
                                        const std::vector<std::string>& required) {
    std::vector<DataError> errors;
    // Starting from the required names means a required file is opened, and its errors collected,
    // even when the folder scan does not find it.
    std::vector<std::string> files = required;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / kRecipeFolder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // unique removes just adjacent repeats, so the sort has to come first. It also settles which
    // file counts as the first to define a name.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    // A name defined twice would leave one of its two looks unused without a word.
    std::unordered_map<std::string, std::string> definedIn;
    for (const std::string& name : files) {
        DataFile file = DataFile::Load(dataDir, std::string(kRecipeFolder) + "/" + name);
        // Called for the errors it records on the file; the recipes themselves are not needed
        // here.
        std::vector<SpriteRecipe> recipes = ReadRecipes(file);
        DataReader list = file.Root().Optional("sprites");
        if (list.IsArray() && list.Size() == 0) list.Error("lists no sprites");
        list.ForEach([&](DataReader s) {
            DataReader nameField = s.Optional("name");
            // ReadRecipes has already dealt with a missing or empty name.
            if (!nameField.IsString() || nameField.String().empty()) return;
            // emplace keeps the first entry, so the error on the later sprite names the file that
            // defined it first, which may be this same file.
            auto [it, fresh] = definedIn.emplace(nameField.String(), file.Name());
            if (!fresh) nameField.Error(DataQuote(it->first) + " is already a sprite of " + it->second);
        });
        // Copied last, to include the errors that the checks above add to the file.
        errors.insert(errors.end(), file.Errors().begin(), file.Errors().end());
    }
    return errors;
}

void RegisterSpriteRecipeCheck(DataCatalog& catalog, std::vector<std::string> requiredFiles) {
    // The list is moved into the check, which may run long after this function has returned.
    catalog.RegisterCheck("sprites", [required = std::move(requiredFiles)](const std::filesystem::path& dataDir) {
        return CheckRecipeFiles(dataDir, required);
    });
}

// [SECTION] The engine's own sprites
std::vector<SpriteRecipe> BuiltInRecipes() {
    auto hex = [](const char* h) {
        Color c;
        ParseHexColor(h, c);
        return c;
    };
    const Color shadow = hex("#00000066");
    auto rrect = [&](Vector2 size, float radius, const char* top, const char* bottom, const char* outline, float ow,
                     Vector2 center = {-1, -1}) {
        RecipeShape s;
        s.kind = ShapeKind::RoundRect;
        s.size = size;
        s.radius = radius;
        s.center = center;
        s.fill = hex(top);
        s.fillBottom = hex(bottom);
        s.outline = hex(outline);
        s.outlineWidth = ow;
        return s;
    };
    auto recipe = [](std::string name, int w, int h, std::vector<RecipeShape> shapes, int border = 0) {
        SpriteRecipe r;
        r.name = std::move(name);
        r.width = w;
        r.height = h;
        for (int& b : r.border)
            b = border;
        r.shapes = std::move(shapes);
        return r;
    };
    std::vector<SpriteRecipe> list;

    RecipeShape white;
    white.kind = ShapeKind::RoundRect;
    // Larger than its 8 x 8 canvas, so each pixel lies at least half a pixel inside the edge and
    // gets full coverage, with no softened border.
    white.size = {16, 16};
    white.radius = 0;
    list.push_back(recipe("white", 8, 8, {white}));

    RecipeShape disc;
    disc.radius = 31;
    list.push_back(recipe("white_circle", 64, 64, {disc}));

    RecipeShape soft;
    soft.radius = 20;
    // With a clear fill the shadow is what remains. Radius 20 with blur 11 fades from full
    // strength at 9 pixels to nothing at 31, just inside the 32 pixel half-width of the canvas.
    soft.fill = Color::Clear();
    soft.shadow = hex("#000000a0");
    soft.shadowOffset = {0, 0};
    soft.shadowBlur = 11;
    list.push_back(recipe("shadow", 64, 64, {soft}));

    // Joystick: a see-through base with a light rim, and a solid knob.
    RecipeShape base;
    base.radius = 88;
    base.fill = hex("#10141c70");
    base.outline = hex("#ffffff90");
    base.outlineWidth = 4;
    RecipeShape baseRing;
    baseRing.kind = ShapeKind::Ring;
    baseRing.radius = 56;
    baseRing.thickness = 2;
    baseRing.fill = hex("#ffffff30");
    list.push_back(recipe("joystick_base", 192, 192, {base, baseRing}));
    RecipeShape knob;
    knob.radius = 38;
    knob.fill = hex("#f4f6fa");
    knob.fillBottom = hex("#b9c1cf");
    knob.outline = hex("#2a3040");
    knob.outlineWidth = 3;
    knob.shadow = shadow;
    knob.shadowOffset = {0, 4};
    list.push_back(recipe("joystick_knob", 96, 96, {knob}));

    // Buttons: 9-slice, 20 px corners.
    auto button = [&](const char* name, const char* top, const char* bottom, const char* outline, float drop) {
        // A smaller drop moves the face down and shortens the shadow by the same amount. At drop 4
        // the centre is at 30 and the shadow at 34; at drop 1 they are at 33 and 34, so a pressed
        // button sinks while its shadow stays put. The face starts at x 5 with radius 16, so its
        // left corners end at 21, within the 22 pixel border.
        RecipeShape b = rrect({150, 54}, 16, top, bottom, outline, 3, {80, 30 + (4 - drop)});
        b.shadow = shadow;
        b.shadowOffset = {0, drop};
        b.shadowBlur = 3;
        // A light strip that fades to alpha 0 at its lower edge and moves with the face.
        RecipeShape gloss = rrect({134, 18}, 9, "#ffffff38", "#ffffff00", "#00000000", 0, {80, 14 + (4 - drop)});
        list.push_back(recipe(name, 160, 64, {b, gloss}, 22));
    };
    button("ui_button", "#5cb8ff", "#2a6fd8", "#0d2552", 4);
    button("ui_button_pressed", "#3d8fe0", "#1f54a8", "#0d2552", 1);
    button("ui_button_disabled", "#8d939e", "#666c77", "#32363d", 4);

    RecipeShape panel = rrect({88, 88}, 18, "#333949", "#252a36", "#0c0e13", 3);
    // Set after the colours are parsed, replacing the alpha that hex gave.
    panel.fill.a = panel.fillBottom.a = 0.96f;
    panel.shadow = shadow;
    panel.shadowOffset = {0, 3};
    RecipeShape rim = rrect({80, 80}, 14, "#00000000", "#00000000", "#ffffff1c", 2);
    // The panel starts 4 pixels in and has radius 18, so its corners end at 22, inside the 28
    // pixel border that is not stretched.
    list.push_back(recipe("ui_panel", 96, 96, {panel, rim}, 28));

    list.push_back(recipe("bar_bg", 64, 20, {rrect({62, 18}, 8, "#14161c", "#22252e", "#000000", 2)}, 10));
    // Matches the inside of bar_bg on the same canvas and border: 62 x 18 less a 2 pixel outline
    // on each side is 58 x 14.
    RecipeShape fill = rrect({58, 14}, 6, "#ffffff", "#c9c9c9", "#00000000", 0);
    RecipeShape shine = rrect({52, 4}, 2, "#ffffff70", "#ffffff20", "#00000000", 0, {32, 6});
    list.push_back(recipe("bar_fill", 64, 20, {fill, shine}, 10));

    RecipeShape star;
    star.kind = ShapeKind::Star;
    star.radius = 29;
    star.innerRadius = 13;
    star.center = {32, 33};
    star.fill = hex("#ffe066");
    star.fillBottom = hex("#f0a020");
    star.outline = hex("#5a3200");
    star.outlineWidth = 3;
    star.shadow = shadow;
    star.shadowOffset = {0, 2};
    list.push_back(recipe("star_filled", 64, 64, {star}));
    // Just the colours change, so both stars have the same shape and position and can be swapped
    // in place. The first recipe holds its own copy of the shape and is not affected.
    star.fill = hex("#3a3f4c");
    star.fillBottom = hex("#2c303a");
    star.outline = hex("#8a90a0");
    list.push_back(recipe("star_empty", 64, 64, {star}));
    return list;
}

} // namespace horde
