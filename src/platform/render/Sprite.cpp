/*
 * Turns built-in recipes, recipe files and image files into named sprites and packs their pixels
 * into atlas textures. Load gathers the sources in a fixed order and hands each to AddImage, which
 * stores the metadata at once and queues the pixels. Build then drains the queue, asks PackRects
 * for positions, draws the pages and fills in the sprites' page, UVs and texture, so a sprite
 * added by hand has no texture until Build runs. Without a renderer the same path runs, but the
 * queue is dropped and just the metadata stays.
 */
#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <regex>
#include <set>

#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRecipes.h"

namespace horde {

// [SECTION] Skyline packing

namespace {
// One flat step of the skyline: columns x to x + width are taken from the top of the page down to
// row y.
struct Segment {
    int x, y, width;
};

// The segments run left to right, touch without gaps and together span the page width; Find and
// Place both rely on that. Free rows between a shallow segment and a rect laid across it are not
// tracked and are lost.
struct SkylinePage {
    std::vector<Segment> skyline;
    int size;
    explicit SkylinePage(int s) : skyline{{0, 0, s}}, size(s) {}

    // The lowest (then leftmost) spot for a w x h rect; false when none.
    bool Find(int w, int h, int& bestX, int& bestY, size_t& bestIndex) const {
        // Larger than any y that fits, so the first spot that fits is taken.
        bestY = size + 1;
        bool found = false;
        for (size_t i = 0; i < skyline.size(); ++i) {
            int x = skyline[i].x;
            // Segments are ordered by x, so once one starts too far right the rest do too.
            if (x + w > size) break;
            // The rect rests on the deepest segment it spans. With segments {0, 66, 132} and {132,
            // 0, 1916}, a rect 200 wide gets y 66 at x 0 but y 0 at x 132, so the second spot
            // wins.
            int y = 0, covered = 0;
            for (size_t j = i; j < skyline.size() && covered < w; ++j) {
                y = std::max(y, skyline[j].y);
                covered += skyline[j].width;
            }
            if (y + h > size) continue;
            if (y < bestY || (y == bestY && x < bestX)) {
                bestX = x;
                bestY = y;
                bestIndex = i;
                found = true;
            }
        }
        return found;
    }

    // The arguments must come from a successful Find on this same skyline: the new segment goes in
    // front of the one it starts on, and the trimming assumes both begin at the same x.
    void Place(size_t index, int x, int y, int w, int h) {
        Segment seg{x, y + h, w};
        skyline.insert(skyline.begin() + long(index), seg);
        // Trim what the new segment covers.
        for (size_t i = index + 1; i < skyline.size();) {
            Segment& s = skyline[i];
            int end = seg.x + seg.width;
            if (s.x >= end) break;
            int shrink = end - s.x;
            // Placing 132 x 66 on a fresh {0, 0, 2048} puts {0, 66, 132} in front and cuts the old
            // segment to {132, 0, 1916}. A segment covered whole is erased; i then stays put
            // because the next one has moved into its slot.
            if (shrink >= s.width) {
                skyline.erase(skyline.begin() + long(i));
                continue;
            }
            s.x += shrink;
            s.width -= shrink;
            break;
        }
        // Neighbours of equal depth become one, which keeps the list short: a second 132 x 66 rect
        // beside the first leaves {0, 66, 264}. After a merge i does not move, since the following
        // segment may match as well.
        for (size_t i = 0; i + 1 < skyline.size();) {
            if (skyline[i].y == skyline[i + 1].y) {
                skyline[i].width += skyline[i + 1].width;
                skyline.erase(skyline.begin() + long(i) + 1);
            } else {
                ++i;
            }
        }
    }
};
} // namespace

// Each rect goes on the earliest page with room, so small rects late in the order can still fill
// earlier pages. Padding is added to the right and bottom, so a rect at x 0 or y 0 touches the
// page edge.
std::vector<PackPlacement> PackRects(const std::vector<PackSize>& sizes, int pageSize, int padding) {
    std::vector<PackPlacement> out(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted rather than sizes, so results can be written back in input order. The
    // stable sort keeps equal sizes in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    std::vector<SkylinePage> pages;
    for (size_t i : order) {
        int w = sizes[i].width + padding, h = sizes[i].height + padding;
        // Skipped rects keep page -1. The padding counts towards the limit: on a 2048 page with
        // padding 2 the widest rect is 2046. This test also guarantees that Find succeeds on a new
        // page, where its result is not checked.
        if (sizes[i].width <= 0 || sizes[i].height <= 0 || w > pageSize || h > pageSize) continue;
        bool placed = false;
        for (size_t p = 0; p < pages.size() && !placed; ++p) {
            int x = 0, y = 0;
            size_t at = 0;
            if (pages[p].Find(w, h, x, y, at)) {
                pages[p].Place(at, x, y, w, h);
                out[i] = {int(p), x, y};
                placed = true;
            }
        }
        if (!placed) {
            pages.emplace_back(pageSize);
            int x = 0, y = 0;
            size_t at = 0;
            pages.back().Find(w, h, x, y, at);
            pages.back().Place(at, x, y, w, h);
            out[i] = {int(pages.size() - 1), x, y};
        }
    }
    return out;
}

// [SECTION] Image files

namespace {

// The caller still owns the surface; just the converted copy is freed here. Failure gives an image
// of width 0, which Load takes as not loaded. RGBA32 means bytes in r, g, b, a order on any
// platform, as Image expects.
Image FromSurface(SDL_Surface* surface) {
    Image img;
    if (!surface) return img;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    // Copied row by row because SDL may pad its rows, making pitch larger than width * 4.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[size_t(y) * size_t(img.width) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(img.width) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

bool IsSvg(const std::filesystem::path& p) { return p.extension() == ".svg" || p.extension() == ".SVG"; }

// The size an image file declares, without decoding it: PNG's header, or the
// width/height (else viewBox) of an SVG's root element.
bool DeclaredSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    if (IsSvg(file)) {
        std::string head(4096, '\0');
        in.read(head.data(), long(head.size()));
        head.resize(size_t(in.gcount()));
        auto at = head.find("<svg");
        if (at == std::string::npos) return false;
        std::string tag = head.substr(at, head.find('>', at) - at);
        std::smatch m;
        // The leading \s keeps stroke-width from matching as width. The number ends at the first
        // character that is not a digit or a dot, so width="63.6px" reads as 63.6 and rounds to
        // 64.
        static const std::regex wr(R"(\swidth\s*=\s*["']([0-9.]+))"), hr(R"(\sheight\s*=\s*["']([0-9.]+))"),
            vb(R"(viewBox\s*=\s*["'][-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
        std::smatch mw, mh;
        // Both attributes are needed. With just one, the viewBox decides: "0 0 48 32" gives 48 x
        // 32.
        if (std::regex_search(tag, mw, wr) && std::regex_search(tag, mh, hr)) {
            w = int(std::lround(std::stod(mw[1])));
            h = int(std::lround(std::stod(mh[1])));
            return w > 0 && h > 0;
        }
        if (std::regex_search(tag, m, vb)) {
            w = int(std::lround(std::stod(m[1])));
            h = int(std::lround(std::stod(m[2])));
            return w > 0 && h > 0;
        }
        return false;
    }
    unsigned char header[24];
    in.read(reinterpret_cast<char*>(header), 24);
    if (in.gcount() != 24 || header[0] != 0x89 || header[1] != 'P') return false;
    // A PNG starts with an 8-byte signature and the length and type of its IHDR chunk, so the
    // width is at byte 16 and the height at byte 20, both big-endian: 00 00 01 00 is 256. A value
    // with the top bit set turns negative and fails the check below.
    w = int(header[16]) << 24 | int(header[17]) << 16 | int(header[18]) << 8 | int(header[19]);
    h = int(header[20]) << 24 | int(header[21]) << 16 | int(header[22]) << 8 | int(header[23]);
    return w > 0 && h > 0;
}

// SVGs are rasterised at the size asked for (0, 0: as declared); PNGs as they are.
Image LoadImageFile(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* s = nullptr;
    if (IsSvg(file) && w > 0 && h > 0) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        if (rw) {
            s = IMG_LoadSizedSVG_RW(rw, w, h);
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not
            // loading worked.
            SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(file.string().c_str());
    }
    if (!s) {
        Log::Error("Cannot load the sprite image " + file.string() + ": " + IMG_GetError());
        return {};
    }
    Image img = FromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

} // namespace

// [SECTION] Library

SpriteLibrary::SpriteLibrary() { EnsurePlaceholder(); }

SpriteLibrary::~SpriteLibrary() { Clear(); }

// Invalidates the Sprite pointers handed out by Find and White. It must run while the renderer
// given to Build is alive, because SDL_DestroyRenderer frees that renderer's textures itself; the
// same goes for the destructor, which ends up here. m_placeholder has to be null before
// EnsurePlaceholder, which otherwise returns at once.
void SpriteLibrary::Clear() {
    for (SDL_Texture* t : m_pages)
        if (t) SDL_DestroyTexture(t);
    m_pages.clear();
    m_sprites.clear();
    m_pending.clear();
    m_reportedMissing.clear();
    m_placeholder = nullptr;
    m_white = nullptr;
    EnsurePlaceholder();
}

void SpriteLibrary::EnsurePlaceholder() {
    if (m_placeholder) return;
    Image img;
    img.width = img.height = 32;
    img.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A dark frame two pixels wide and both diagonals, on magenta.
            bool edge = x < 2 || y < 2 || x > 29 || y > 29 || x == y || x == 31 - y;
            uint8_t* p = img.At(x, y);
            p[0] = edge ? 20 : 255;
            p[1] = 0;
            p[2] = edge ? 20 : 255;
            p[3] = 255;
        }
    AddImage("__missing__", std::move(img), 32);
    m_placeholder = m_sprites["__missing__"].get();
    // Set after AddImage, which creates a fresh Sprite with the flag off.
    m_placeholder->placeholder = true;
}

// Redefining a name destroys the old Sprite, so pointers to it from earlier lookups become
// invalid.
void SpriteLibrary::AddImage(std::string name, Image image, float pixelsPerUnit, Vector2 pivot) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->width = image.width;
    sprite->height = image.height;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivot = pivot;
    auto& slot = m_sprites[name];
    if (slot) Log::Error("Sprite \"" + name + "\" is defined twice; the later one wins");
    slot = std::move(sprite);
    // Keeps a name in the queue once at most. Build finds the sprite by name, so two entries would
    // both take atlas room while the UVs kept just the last.
    std::erase_if(m_pending, [&](const Pending& p) { return p.name == name; });
    m_pending.push_back({std::move(name), std::move(image)});
}

// Built-ins go in first, then recipe files, then loose images, and a later source replaces an
// earlier one of the same name. Nothing is cleared beforehand: a second Load without Clear
// redefines the built-ins and logs each of them.
void SpriteLibrary::Load(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
                         SDL_Renderer* renderer) {
    bool images = renderer != nullptr;
    auto add = [&](const SpriteRecipe& r, Image img) {
        // A size without pixels: AddImage still records the dimensions, and there is nothing to
        // pack.
        if (!images) img = Image{r.width, r.height, {}};
        AddImage(r.name, std::move(img), r.pixelsPerUnit, r.pivot);
        Sprite& s = *m_sprites[r.name];
        s.borderLeft = r.border[0];
        s.borderBottom = r.border[1];
        s.borderRight = r.border[2];
        s.borderTop = r.border[3];
    };
    for (const SpriteRecipe& r : BuiltInRecipes())
        add(r, images ? RasteriseRecipe(r.width, r.height, r.shapes) : Image{});

    std::filesystem::path spriteDir = assetsDir / "sprites";
    std::set<std::string> usedFiles;
    std::error_code ec;
    std::vector<std::filesystem::path> recipeFiles;
    if (std::filesystem::is_directory(dataDir / "sprites", ec))
        for (auto& e : std::filesystem::directory_iterator(dataDir / "sprites", ec))
            if (e.path().extension() == ".json") recipeFiles.push_back(e.path());
    // Directory order is unspecified; sorting fixes which of two duplicates comes later and wins.
    std::sort(recipeFiles.begin(), recipeFiles.end());
    for (auto& path : recipeFiles) {
        DataFile file = DataFile::Load(dataDir, "sprites/" + path.filename().string());
        for (SpriteRecipe& r : ReadRecipes(file)) {
            if (r.file.empty()) {
                add(r, images ? RasteriseRecipe(r.width, r.height, r.shapes) : Image{});
                continue;
            }
            // A file named by a recipe: its size, pivot and border come from the recipe.
            std::filesystem::path imagePath = spriteDir / std::filesystem::path(r.file).filename();
            // Recorded before loading, so a file that fails here is not tried again as a loose
            // image below.
            usedFiles.insert(imagePath.filename().string());
            Image img;
            if (images) {
                img = LoadImageFile(imagePath, r.width, r.height);
                if (img.width == 0) continue;
                r.width = img.width;
                r.height = img.height;
            } else if (!std::filesystem::exists(imagePath)) {
                Log::Error("Cannot load the sprite image " + imagePath.string() + ": no such file");
                continue;
            }
            add(r, std::move(img));
        }
        // ReadRecipes reports its findings on the file, so the errors are logged after it has run.
        for (const DataError& e : file.Errors())
            Log::Error(e.ToString());
    }

    std::vector<std::filesystem::path> imageFiles;
    if (std::filesystem::is_directory(spriteDir, ec))
        for (auto& e : std::filesystem::directory_iterator(spriteDir, ec)) {
            auto ext = e.path().extension().string();
            if ((ext == ".svg" || ext == ".png") && !usedFiles.count(e.path().filename().string()))
                imageFiles.push_back(e.path());
        }
    std::sort(imageFiles.begin(), imageFiles.end());
    for (auto& path : imageFiles) {
        // A loose image is named after its file without the extension: coin.png becomes "coin".
        SpriteRecipe r;
        r.name = path.stem().string();
        Image img;
        if (images) {
            img = LoadImageFile(path, 0, 0);
            if (img.width == 0) continue;
            r.width = img.width;
            r.height = img.height;
        } else if (!DeclaredSize(path, r.width, r.height)) {
            Log::Error("Cannot read the size of the sprite image " + path.string());
            continue;
        }
        add(r, std::move(img));
    }
    Build(renderer);
    Log::Info("Sprites: " + std::to_string(m_sprites.size()) + " in " + std::to_string(m_pages.size()) +
              " atlas page(s)");
}

void SpriteLibrary::Build(SDL_Renderer* renderer) {
    // Looked up on each Build because AddImage may have replaced the sprite, and before the
    // renderer test so that headless runs have it too.
    if (auto it = m_sprites.find("white"); it != m_sprites.end()) m_white = it->second.get();
    if (!renderer) {
        m_pending.clear();
        return;
    }
    // Anything packed before stays where it is; new images go onto new pages.
    std::vector<Pending> work;
    work.swap(m_pending);
    // Done before sizes is filled, so that work, sizes and places share one index from here on.
    std::erase_if(work, [](const Pending& p) { return p.image.width == 0 || p.image.rgba.empty(); });
    if (work.empty()) return;
    std::vector<PackSize> sizes;
    // Image and silhouette are packed as one rect with a gutter between them, which puts both on
    // the same page: a 64 x 64 sprite asks for 130 x 64.
    for (auto& p : work)
        sizes.push_back({p.image.width * 2 + kPadding, p.image.height});
    std::vector<PackPlacement> places = PackRects(sizes, kPageSize, kPadding);

    int firstPage = int(m_pages.size());
    int pageCount = 0;
    for (auto& pl : places)
        pageCount = std::max(pageCount, pl.page + 1);
    for (int page = 0; page < pageCount; ++page) {
        int usedH = 1;
        for (size_t i = 0; i < work.size(); ++i)
            if (places[i].page == page) usedH = std::max(usedH, places[i].y + work[i].image.height + kPadding);
        int pageH = 1;
        while (pageH < usedH)
            pageH *= 2; // a short last page does not take a full 2048 rows
        Image atlas;
        atlas.width = kPageSize;
        atlas.height = std::min(pageH, kPageSize);
        atlas.rgba.assign(size_t(atlas.width) * size_t(atlas.height) * 4, 0);
        for (size_t i = 0; i < work.size(); ++i) {
            if (places[i].page != page) continue;
            const Image& img = work[i].image;
            int x0 = places[i].x, y0 = places[i].y, sx0 = x0 + img.width + kPadding;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    const uint8_t* src = img.At(x, y);
                    std::memcpy(atlas.At(x0 + x, y0 + y), src, 4);
                    uint8_t* sil = atlas.At(sx0 + x, y0 + y);
                    // Just the alpha is kept, so the copy has the sprite's outline in solid white.
                    sil[0] = sil[1] = sil[2] = 255;
                    sil[3] = src[3];
                }
            // Repeat each copy's edge pixels one texel outwards: linear filtering at a
            // sprite's edge then blends with its own edge, not with the empty padding,
            // so a stretched solid sprite keeps a hard edge and tiles join without a seam.
            auto extrude = [&](int left) {
                // A sprite at x 0 or y 0 has no room outside its edge, so those writes are
                // skipped.
                auto copy = [&](int fx, int fy, int tx, int ty) {
                    if (tx < 0 || ty < 0 || tx >= atlas.width || ty >= atlas.height) return;
                    std::memcpy(atlas.At(tx, ty), atlas.At(fx, fy), 4);
                };
                int right = left + img.width - 1, top = y0, bottom = y0 + img.height - 1;
                for (int y = top; y <= bottom; ++y) {
                    copy(left, y, left - 1, y);
                    copy(right, y, right + 1, y);
                }
                // Starting one pixel beyond each side fills the corners too. The two texels of
                // padding are just enough: one for each neighbour's repeated edge.
                for (int x = left - 1; x <= right + 1; ++x) {
                    int cx = std::clamp(x, left, right);
                    copy(cx, top, x, top - 1);
                    copy(cx, bottom, x, bottom + 1);
                }
            };
            extrude(x0);
            extrude(sx0);
            Sprite& s = *m_sprites[work[i].name];
            // UVs use this page's real height, not kPageSize: on a page of 1024 rows, y 512 is v
            // 0.5.
            float W = float(atlas.width), H = float(atlas.height);
            s.page = firstPage + page;
            s.u0 = float(x0) / W;
            s.u1 = float(x0 + img.width) / W;
            s.v0 = float(y0) / H;
            s.v1 = float(y0 + img.height) / H;
            s.su0 = float(sx0) / W;
            s.su1 = float(sx0 + img.width) / W;
            s.sv0 = s.v0;
            s.sv1 = s.v1;
        }
        SDL_Texture* tex =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, atlas.width, atlas.height);
        if (!tex) {
            Log::Error(std::string("Cannot create an atlas texture: ") + SDL_GetError());
        } else {
            SDL_UpdateTexture(tex, nullptr, atlas.rgba.data(), atlas.width * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        // A failed texture is stored as null, so page numbers keep matching the indexes of
        // m_pages.
        m_pages.push_back(tex);
    }
    for (size_t i = 0; i < work.size(); ++i) {
        Sprite& s = *m_sprites[work[i].name];
        // Such a sprite keeps its size, page -1 and a null texture.
        if (places[i].page < 0) {
            Log::Error("Sprite \"" + s.name + "\" is larger than an atlas page; it is not drawn");
            continue;
        }
        s.texture = m_pages[size_t(s.page)];
    }
}

// m_reportedMissing is mutable so that a const lookup can remember a name; each missing name is
// logged once until Clear.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
    auto it = m_sprites.find(std::string(name));
    if (it != m_sprites.end()) return it->second.get();
    if (m_reportedMissing.insert(std::string(name)).second)
        Log::Error("Sprite \"" + std::string(name) + "\" is not in the atlases; drawing the magenta placeholder");
    return m_placeholder;
}

bool SpriteLibrary::Has(std::string_view name) const { return m_sprites.count(std::string(name)) != 0; }

// m_white is set by Build; before that the placeholder stands in.
const Sprite* SpriteLibrary::White() const { return m_white ? m_white : m_placeholder; }

SDL_Texture* SpriteLibrary::PageTexture(int page) const {
    return page >= 0 && page < int(m_pages.size()) ? m_pages[size_t(page)] : nullptr;
}

// Sorted because the map has no fixed order. The placeholder is left out here, although Count
// includes it.
std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [name, s] : m_sprites)
        if (!s->placeholder) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The fallback is created on first use and, until something is added to it, holds just the
// placeholder. Its sprites are separate objects from those of a renderer installed later.
SpriteLibrary& SpriteLibrary::Global() {
    if (Renderer* r = Renderer::Current()) return r->Sprites();
    static SpriteLibrary fallback;
    return fallback;
}

} // namespace horde
