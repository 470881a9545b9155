#include "app/DataChecks.h"

#include "platform/Localization.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/audio/SoundBank.h"
#include "platform/data/DataCatalog.h"
#include "run/MapData.h"
#include "run/RunConfig.h"
#include "home/UtilGame.h"
#include "platform/physics/Physics2D.h"
#include "spawning/PlaceholderPoolable.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

std::vector<DataError> LoadAppSettings(const std::filesystem::path& dataDir, bool apply) {
    DataFile file = DataFile::Load(dataDir, "app.json");
    DataReader root = file.Root();
    root.AllowOnly({"packageIdentifier"});
    std::string id = root.Field("packageIdentifier").String(UtilGame::kDefaultPackageIdentifier);
    if (file.Ok() && id.empty()) root.Field("packageIdentifier").Error("must not be empty");
    if (apply && file.Ok()) UtilGame::SetPackageIdentifier(id);
    return file.Errors();
}

} // namespace

std::vector<DataError> LoadGameDataFiles(const std::filesystem::path& dataDir) {
    std::vector<DataError> errors;
    auto add = [&](std::vector<DataError> more) { errors.insert(errors.end(), more.begin(), more.end()); };
    add(LoadAppSettings(dataDir, true));
    add(MapData::Load(dataDir));
    add(RunConfig::Load(dataDir, RunConfig::Global()));
    add(Physics2D::LoadSettings(dataDir));
    add(PoolTable::Load(dataDir));
    RegisterPlaceholderTemplates();   // pools whose real template is not written yet
    add(AnimationLibrary::Load(dataDir));
    return errors;
}

void RegisterDataChecks() {
    auto& catalog = DataCatalog::Global();
    catalog.RegisterCheck("app", [](const std::filesystem::path& d) { return LoadAppSettings(d, false); });
    catalog.RegisterCheck("maps", MapData::Check);
    catalog.RegisterCheck("run", [](const std::filesystem::path& d) {
        RunConfig scratch;
        return RunConfig::Load(d, scratch);
    });
    Localization::RegisterDataCheck(catalog);
    AnimationLibrary::RegisterDataCheck(catalog);   // data/animators/*.json
    SoundBank::RegisterDataCheck(catalog);
    Physics2D::RegisterDataCheck(catalog);
    RegisterPoolDataCheck(catalog);
}

} // namespace horde
