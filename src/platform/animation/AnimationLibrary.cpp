/*
 * Reads the animators folder into a Loaded value and answers lookups by name from the installed
 * one. ReadAll is the one reader; loading, checking and FiguresIn all reach it through
 * kAnimatorTable. The list given to SetRequiredFiles is consulted during each read, so it has to
 * be set before the load or check it should affect.
 */
#include "platform/animation/AnimationLibrary.h"

#include <algorithm>
#include <map>

#include "platform/Log.h"
#include "platform/data/DataTable.h"

namespace horde {
namespace {

struct Loaded {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    std::map<std::string, std::shared_ptr<const Figure>, std::less<>> figures;
};

std::vector<std::string>& Required() {
    static std::vector<std::string> required;
    return required;
}

std::vector<DataError> ReadAll(const std::filesystem::path& dataDir, Loaded& out) {
    std::vector<DataError> errors;
    std::filesystem::path folder = dataDir / AnimationLibrary::kFolder;
    std::error_code ec;
    // The files the game asks for must be there (loading one that is not
    // reports it); any others in the folder are read as well.
    std::vector<std::string> files = Required();
    // With an error code, a missing folder gives false here instead of throwing, which leaves just
    // the required files to be tried.
    if (std::filesystem::is_directory(folder, ec))
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end()); // the same order, and so the same errors, everywhere
    // unique drops only neighbouring repeats and so relies on the sort. A required file that is
    // also found in the folder is then read once.
    files.erase(std::unique(files.begin(), files.end()), files.end());

    // Figures may be split over files; a name may appear in only one of them.
    std::map<std::string, std::string> figureFile;
    for (const std::string& name : files) {
        std::string rel = std::string(AnimationLibrary::kFolder) + "/" + name;
        DataFile file = DataFile::Load(dataDir, rel);
        DataReader root = file.Root();
        if (root.IsObject() && root.Has("figures")) {
            FigureSet set = FigureSet::Read(root);
            for (auto& f : set.figures) {
                // emplace keeps the first entry for a name. If a.json and b.json both hold "hero",
                // the error is raised while reading b.json and names a.json, and the first figure
                // stays in the map.
                auto [it, fresh] = figureFile.emplace(f->name, file.Name());
                if (!fresh)
                    root.Field("figures").Field(f->name).Error("figure " + DataQuote(f->name) + " is already in " +
                                                               it->second);
                else
                    out.figures[f->name] = f;
            }
        } else {
            // A root that is not an object also comes this way and is handed to the controller
            // reader.
            std::string stem = std::filesystem::path(name).stem().string();
            out.controllers[stem] = AnimatorController::Read(root, stem);
        }
        // Copied once the readers are done with this file, because file and its error list end
        // with this pass of the loop.
        errors.insert(errors.end(), file.Errors().begin(), file.Errors().end());
    }
    return errors;
}

constexpr DataTable<Loaded> kAnimatorTable{
    .name = "animators", .readFolder = ReadAll, .onError = DataTableOnError::KeepPrevious};

Loaded& Current() { return kAnimatorTable.Global(); }

} // namespace

std::vector<DataError> AnimationLibrary::Load(const std::filesystem::path& dataDir) {
    return kAnimatorTable.Load(dataDir);
}

// Replaces the whole list; names from an earlier call are not kept.
void AnimationLibrary::SetRequiredFiles(std::vector<std::string> fileNames) { Required() = std::move(fileNames); }

std::vector<DataError> AnimationLibrary::CheckFiles(const std::filesystem::path& dataDir) {
    return kAnimatorTable.Check(dataDir);
}

std::vector<std::shared_ptr<const Figure>> AnimationLibrary::FiguresIn(const std::filesystem::path& dataDir) {
    // Reading into a local leaves the installed data alone. The shared pointers copied out keep
    // the figures alive after it is gone, and the map's ordering returns them sorted by name.
    Loaded loaded;
    std::vector<std::shared_ptr<const Figure>> figures;
    if (!kAnimatorTable.Read(dataDir, loaded).empty()) return figures;
    for (auto& [name, figure] : loaded.figures)
        figures.push_back(figure);
    return figures;
}

void AnimationLibrary::RegisterDataCheck(DataCatalog& catalog) { kAnimatorTable.Register(catalog); }

// The caller gets shared ownership, so a controller it holds stays valid even if a later load
// replaces the library's contents.
std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) {
    auto& c = Current().controllers;
    if (auto it = c.find(name); it != c.end()) return it->second;
    Log::Error("AnimationLibrary: no animator controller \"" + std::string(name) + "\" is loaded");
    return nullptr;
}

std::shared_ptr<const Figure> AnimationLibrary::FindFigure(std::string_view name) {
    auto& f = Current().figures;
    if (auto it = f.find(name); it != f.end()) return it->second;
    Log::Error("AnimationLibrary: no figure \"" + std::string(name) + "\" is loaded");
    return nullptr;
}

} // namespace horde
