#pragma once
// The animation data of the game: every data/animators/*.json file. A file
// with a "figures" field holds figures (see Figure.h); any other is one
// animator controller, named after the file (data/animators/hero.json is "hero").
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/Figure.h"
#include "platform/data/DataFile.h"

namespace horde {

class DataCatalog;

class AnimationLibrary {
public:
    static constexpr std::string_view kFolder = "animators";

    // Reads every file; on success replaces what was loaded before. Returns
    // all problems found, each naming file and field; nothing is replaced if
    // there are any.
    static std::vector<DataError> Load(const std::filesystem::path& dataDir);
    // The --check-data check: the same reading, keeping nothing.
    static std::vector<DataError> CheckFiles(const std::filesystem::path& dataDir);
    // The files of data/animators/ the game cannot do without ("hero.json"):
    // Load and CheckFiles report each one that is missing.
    static void SetRequiredFiles(std::vector<std::string> fileNames);
    // Registers CheckFiles as "animators".
    static void RegisterDataCheck(DataCatalog& catalog);

    // Every figure of a data folder, read without installing anything: for
    // checks of the data that names them. Empty if any animator file is bad
    // (the "animators" check reports that).
    static std::vector<std::shared_ptr<const Figure>> FiguresIn(const std::filesystem::path& dataDir);

    // Null, after logging, when nothing of that name was loaded.
    static std::shared_ptr<const AnimatorController> Controller(std::string_view name);
    static std::shared_ptr<const Figure> FindFigure(std::string_view name);
};

} // namespace horde
