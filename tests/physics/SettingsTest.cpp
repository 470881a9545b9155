// data/physics.json: the shipped file, and the errors a broken one gives.
#include "datafiles/TestFiles.h"
#include "physics/PhysicsTestSupport.h"

using namespace horde;
using namespace horde::test;

TEST_F(PhysicsTest, TheShippedPhysicsFileLoadsAndIsApplied) {
    // Differs from the file's 0.02, so the check below passes only if the load really set the
    // step.
    Time::SetFixedDeltaTime(0.05f);
    std::vector<DataError> errors = Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR);
    for (const DataError& e : errors)
        ADD_FAILURE() << e.ToString();
    int enemy = LayerMask::NameToLayer("Enemy");
    int hero = LayerMask::NameToLayer("Hero");
    // An unknown name gives -1, and shifting 1u by that further down would be undefined, so the
    // test stops here.
    ASSERT_GE(enemy, 0);
    ASSERT_GE(hero, 0);
    EXPECT_TRUE(Physics2D::GetLayerCollision(enemy, enemy)) << "the horde pushes itself apart";
    EXPECT_TRUE(Physics2D::GetLayerCollision(hero, enemy));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Hero"), (1u << enemy) | (1u << hero));
    EXPECT_EQ(LayerMask::LayerToName(enemy), "Enemy");
}

namespace {
// One broken file and the first error it must give. The name becomes the test's suffix, so it has
// to be unique and made of letters and digits.
struct BadFileCase {
    const char* name;
    const char* text;
    const char* path;    // where in the file the first error points
    const char* message; // part of its message
};

// A layer's number is its place in the list: Hero is 1 and Enemy 2, the numbers
// ASmallValidFileLoads asks for.
const char* const kGood = R"({
    "fixedTimestep": 0.02,
    "layers": ["Default", "Hero", "Enemy"],
    "collide": {"Enemy": ["Enemy", "Hero"]}
})";

class BadPhysicsFile : public PhysicsTest, public ::testing::WithParamInterface<BadFileCase> {};
} // namespace

// Each text is loaded over the fixture's settings, so the old layers are known values to compare
// with afterwards. The path has to match exactly, while the message need only contain the given
// part, which leaves the rest of its wording free.
TEST_P(BadPhysicsFile, NamesTheFileAndFieldAndKeepsTheOldSettings) {
    const BadFileCase& c = GetParam();
    ScratchDir dir;
    dir.Write("physics.json", c.text);
    LogCatcher logs;
    float stepBefore = Time::fixedDeltaTime();

    std::vector<DataError> errors = Physics2D::LoadSettings(dir.Path());
    // Fatal, because errors[0] is read next.
    ASSERT_FALSE(errors.empty());
    // The reported name stays the same although the file was read from the scratch directory.
    EXPECT_EQ(errors[0].file, "data/physics.json");
    EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
    EXPECT_FALSE(logs.errors.empty()) << "the problems are logged, not only returned";
    // Nothing of the broken file was applied.
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), kEnemy);
    // Several of the files list no Hero, and would make this -1 if their layers were applied.
    EXPECT_EQ(LayerMask::NameToLayer("Hero"), kHero);
    EXPECT_FALSE(Physics2D::GetLayerCollision(kHero, kHero));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), stepBefore);
}

// Goes through the same kind of scratch directory as the broken files, which shows that those fail
// for their text and not for where they are.
TEST_F(PhysicsTest, ASmallValidFileLoads) {
    ScratchDir dir;
    dir.Write("physics.json", kGood);
    EXPECT_TRUE(Physics2D::LoadSettings(dir.Path()).empty());
    EXPECT_TRUE(Physics2D::GetLayerCollision(2, 1));
    EXPECT_FALSE(Physics2D::GetLayerCollision(1, 1)) << "pairs not listed do not interact";
}

// Each text has a single mistake, so the first error is the one to expect. Places count from 0:
// the second Hero of SameNameTwice is layers[2], and "Enmy" is collide.Enemy[1]. TooManyLayers
// runs from L0 to L32, which is 33 names, one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPhysicsFile,
    ::testing::Values(
        BadFileCase{"StepNotANumber", R"({"fixedTimestep": "fast", "layers": ["Default"], "collide": {}})",
                    "fixedTimestep", "expected"},
        BadFileCase{"StepZero", R"({"fixedTimestep": 0, "layers": ["Default"], "collide": {}})", "fixedTimestep",
                    "0.001"},
        BadFileCase{"MisspeltField", R"({"fixedTimestep": 0.02, "layer": [], "layers": ["Default"], "collide": {}})",
                    "layer", "unknown field"},
        BadFileCase{"NoLayers", R"({"fixedTimestep": 0.02, "collide": {}})", "layers", "missing field"},
        BadFileCase{"SameNameTwice", R"({"fixedTimestep": 0.02, "layers": ["Default", "Hero", "Hero"], "collide": {}})",
                    "layers[2]", "twice"},
        BadFileCase{
            "UnknownLayerInAList",
            R"({"fixedTimestep": 0.02, "layers": ["Default", "Enemy"], "collide": {"Enemy": ["Enemy", "Enmy"]}})",
            "collide.Enemy[1]", "\"Enmy\""},
        BadFileCase{"UnknownLayerAsAKey",
                    R"({"fixedTimestep": 0.02, "layers": ["Default", "Enemy"], "collide": {"Enemies": ["Enemy"]}})",
                    "collide.Enemies", "\"Enemies\""},
        BadFileCase{"TooManyLayers",
                    R"({"fixedTimestep": 0.02, "layers": ["L0","L1","L2","L3","L4","L5","L6","L7","L8","L9","L10",
                        "L11","L12","L13","L14","L15","L16","L17","L18","L19","L20","L21","L22","L23","L24","L25",
                        "L26","L27","L28","L29","L30","L31","L32"], "collide": {}})",
                    "layers", "at most 32"},
        BadFileCase{
            "UnknownSideLayer",
            R"({"fixedTimestep": 0.02, "layers": ["Default", "Pickup"], "collide": {}, "sideLayers": ["Pickups"]})",
            "sideLayers[0]", "\"Pickups\""},
        BadFileCase{"SideLayerNotAName",
                    R"({"fixedTimestep": 0.02, "layers": ["Default", "Pickup"], "collide": {}, "sideLayers": [5]})",
                    "sideLayers[0]", "expected"},
        BadFileCase{"NotJson", R"({"fixedTimestep": 0.02,)", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, UnknownNamesInAMaskAreReportedAndAddNothing) {
    LogCatcher logs;
    // Hero is layer 1, so the mask is 2: the unknown name adds no bit and leaves the known one in
    // place.
    EXPECT_EQ(LayerMask::GetMask("Hero", "Heroes"), 1u << kHero);
    // Checked before the lookups below, so it counts only what GetMask logged: one entry for
    // Heroes, none for Hero.
    ASSERT_EQ(logs.errors.size(), 1u);
    EXPECT_NE(logs.errors[0].find("\"Heroes\""), std::string::npos);
    EXPECT_EQ(LayerMask::NameToLayer("Heroes"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unused layers have no name to match";
}
