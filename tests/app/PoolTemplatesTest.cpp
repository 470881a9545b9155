// Every pool the shipped data names is served by a real template: a pool that
// falls back on a placeholder brings objects that stand still and do nothing,
// which no run would report as an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DataChecks.h"
#include "platform/Engine.h"
#include "platform/storage/Profile.h"
#include "screens/DamagePopup.h"
#include "spawning/PlaceholderPoolable.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

TEST(ShippedPools, EveryPoolMakesItsRealObjectNotAPlaceholder) {
    std::filesystem::path profileDir = std::filesystem::temp_directory_path() / "horde_pool_templates_test";
    std::filesystem::remove_all(profileDir);
    ASSERT_TRUE(Profile::Open(profileDir));
    ASSERT_TRUE(LoadGameDataFiles(HORDE_SOURCE_DATA_DIR).empty());
    DamagePopup::RegisterTemplate(); // the run's HUD registers it as it is built
    Engine engine;
    engine.BeginConstruction();
    Spawner* spawner = Spawner::Build(nullptr);
    engine.EndConstruction();
    ASSERT_NE(spawner, nullptr);
    std::vector<std::string> placeholders;
    for (std::string_view name : Spawner::PoolNames()) {
        if (name == "mapPools") continue; // the ground tiles, pooled by their own names
        Pool* pool = spawner->FindPool(name);
        ASSERT_NE(pool, nullptr) << name;
        engine.BeginConstruction();
        Poolable* made = pool->Get();
        engine.EndConstruction();
        ASSERT_NE(made, nullptr) << name;
        if (dynamic_cast<PlaceholderPoolable*>(made)) placeholders.emplace_back(name);
    }
    EXPECT_TRUE(placeholders.empty()) << "placeholder pools: " << testing::PrintToString(placeholders);
    Profile::Close();
    std::filesystem::remove_all(profileDir);
}

} // namespace
} // namespace horde
