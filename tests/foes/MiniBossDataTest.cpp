// The mini-boss records of data/bosses.json: the shipped file gives every kind
// its own record, and a broken one is refused naming the file, the kind and
// the field, by the reader and by the program.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/ProgramRefusal.h"
#include "datafiles/TestFiles.h"
#include "foes/BossData.h"

namespace horde {
namespace {

// Given to the JSON text parsed in memory, so that its errors name the same file as those about
// the one on disk.
const std::string kFileName = "data/bosses.json";

// Parsed afresh on each call, so a test may break its copy without touching another's. The path
// leads to the source tree's data, and invalid JSON throws, which fails the test.
nlohmann::json ShippedJson() {
    return nlohmann::json::parse(test::ReadFile(std::string(HORDE_SOURCE_DATA_DIR) + "/bosses.json"));
}

// One error to a line, empty for none. It serves as the failure message, so that a failed count
// shows what was refused.
std::string Describe(const std::vector<DataError>& errors) {
    std::string text;
    for (const DataError& e : errors)
        text += e.ToString() + "\n";
    return text;
}

// [SECTION] The shipped file

// Each record's fields land in the member of that name for that kind; the
// file is read a second time with nlohmann directly, beside the loader.
TEST(MiniBossData, TheShippedFileFillsEveryKindWithItsOwnRecordAndNumbers) {
    BossTable table;
    auto errors = BossTable::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, BossTable::kFile), table);
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    const nlohmann::json root = ShippedJson();
    // Pairs each JSON name with the member it must fill. A loader that put `speed` into `damage`
    // is caught for any kind where the two differ.
    const std::pair<const char*, float MiniBossRecord::*> numbers[] = {
        {"hpScaleValue", &MiniBossRecord::hpScaleValue},
        {"speed", &MiniBossRecord::speed},
        {"damage", &MiniBossRecord::damage},
        {"attackSpeed", &MiniBossRecord::attackSpeed},
        {"skill1Range", &MiniBossRecord::skill1Range},
        {"skill1CD", &MiniBossRecord::skill1CD},
        {"skill1CastTime", &MiniBossRecord::skill1CastTime},
        {"skill1Damage", &MiniBossRecord::skill1Damage},
        {"skillBulletSpeed", &MiniBossRecord::skillBulletSpeed},
        {"radius", &MiniBossRecord::radius},
        {"mass", &MiniBossRecord::mass},
        {"linearDrag", &MiniBossRecord::linearDrag}};
    // Runs over the enum's count rather than a list of names, so a kind added there is checked as
    // well, and fails if the file has no record for it.
    for (int i = 0; i < kMiniBossTypeCount; ++i) {
        auto type = MiniBossType(i);
        const std::string id(MiniBossTypeName(type));
        SCOPED_TRACE(id);
        const MiniBossRecord& m = table.FindMiniBoss(type);
        const nlohmann::json& record = root["miniBosses"][id];
        EXPECT_EQ(m.type, type);
        // The expected template name is built from the kind, as in MiniBoss_MBS003, and is not
        // looked up in the record.
        EXPECT_EQ(m.templateName, "MiniBoss_" + id);
        EXPECT_EQ(m.sprite, record["sprite"].get<std::string>());
        EXPECT_EQ(m.halo, record["halo"].get<std::string>());
        // Floats are compared exactly: the loader must hand the file's value on unchanged, with no
        // rounding or scaling.
        EXPECT_EQ(m.bodySize.x, record["bodySize"][0].get<float>());
        EXPECT_EQ(m.bodySize.y, record["bodySize"][1].get<float>());
        for (const auto& [name, member] : numbers)
            EXPECT_EQ(m.*member, record[name].get<float>()) << name;
        // The names depend on the kind. One whose skill reads no numbers has an empty list, and
        // the loop does nothing.
        for (std::string_view name : MiniBossNumberNames(type))
            EXPECT_EQ(m.Number(name), record["numbers"][std::string(name)].get<float>()) << name;
    }
}

// The kinds must look apart at a glance: no two share a figure or a ring.
TEST(MiniBossData, EveryKindHasItsOwnFigureAndRing) {
    BossTable table;
    ASSERT_TRUE(BossTable::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, BossTable::kFile), table).empty());
    std::set<std::string> sprites, halos;
    for (const MiniBossRecord& m : table.miniBosses) {
        // insert() reports false in `second` when the name is already in the set, so the failure
        // lands on the later of the two kinds and prints the shared name.
        EXPECT_TRUE(sprites.insert(m.sprite).second) << m.sprite;
        EXPECT_TRUE(halos.insert(m.halo).second) << m.halo;
    }
}

// [SECTION] Refusals

struct Refusal {
    // Becomes the end of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    // Breaks a fresh copy of the shipped file in one way, since the test accepts exactly one
    // error.
    std::function<void(nlohmann::json& root)> change;
    const char* path;    // the record and field the error names
    const char* message; // part of its message
};

// Each case leaves the rest of the file valid. MisspeltField adds `sped` beside `speed` so that no
// missing field is reported too, and UnknownKind copies a good record so that its name alone is at
// fault. A kind that is missing has no record to point at, so its error names `miniBosses` itself.
const Refusal kRefusals[] = {
    {"MissingField", [](nlohmann::json& r) { r["miniBosses"]["MBS003"].erase("skill1CD"); },
     "miniBosses.MBS003.skill1CD", "missing"},
    {"WrongType", [](nlohmann::json& r) { r["miniBosses"]["MBS004"]["damage"] = "lots"; }, "miniBosses.MBS004.damage",
     "expected a number"},
    {"ZeroHealthPerLevel", [](nlohmann::json& r) { r["miniBosses"]["MBS001"]["hpScaleValue"] = 0; },
     "miniBosses.MBS001.hpScaleValue", "> 0"},
    {"ZeroCastTime", [](nlohmann::json& r) { r["miniBosses"]["MBS007"]["skill1CastTime"] = 0; },
     "miniBosses.MBS007.skill1CastTime", "> 0"},
    {"NegativeRange", [](nlohmann::json& r) { r["miniBosses"]["MBS008"]["skill1Range"] = -1; },
     "miniBosses.MBS008.skill1Range", "-1"},
    {"EmptyHalo", [](nlohmann::json& r) { r["miniBosses"]["MBS010"]["halo"] = ""; }, "miniBosses.MBS010.halo",
     "must not be empty"},
    {"FlatBody",
     [](nlohmann::json& r) {
         // nlohmann turns this brace list into the array [1.6, 0]. The width is good, so the zero
         // height alone must be enough for a refusal.
         r["miniBosses"]["MBS009"]["bodySize"] = {1.6, 0};
     },
     "miniBosses.MBS009.bodySize", "greater than 0"},
    {"MisspeltField", [](nlohmann::json& r) { r["miniBosses"]["MBS002"]["sped"] = 2; }, "miniBosses.MBS002.sped",
     "unknown field"},
    {"MissingSkillNumber", [](nlohmann::json& r) { r["miniBosses"]["MBS001"]["numbers"].erase("skillRate"); },
     "miniBosses.MBS001.numbers", "missing number \"skillRate\""},
    {"NumberAnotherKindReads", [](nlohmann::json& r) { r["miniBosses"]["MBS006"]["numbers"]["fireAngle"] = 30; },
     "miniBosses.MBS006.numbers.fireAngle", "MBS006's skill reads \"skill1DashForce\", \"chargeDelay\""},
    {"NumberForAKindWithoutSkill", [](nlohmann::json& r) { r["miniBosses"]["MBS007"]["numbers"]["skillRate"] = 1; },
     "miniBosses.MBS007.numbers.skillRate", "reads none"},
    {"NoFlames", [](nlohmann::json& r) { r["miniBosses"]["MBS005"]["numbers"]["fireNumberMax"] = 0; },
     "miniBosses.MBS005.numbers.fireNumberMax", ">= 1"},
    {"HalfAFlame", [](nlohmann::json& r) { r["miniBosses"]["MBS005"]["numbers"]["fireNumberMax"] = 2.5; },
     "miniBosses.MBS005.numbers.fireNumberMax", "integer"},
    {"AuraThatNeverRests", [](nlohmann::json& r) { r["miniBosses"]["MBS001"]["numbers"]["skillRate"] = 0; },
     "miniBosses.MBS001.numbers.skillRate", "> 0"},
    {"DashAfterTheCast", [](nlohmann::json& r) { r["miniBosses"]["MBS004"]["numbers"]["aimSeconds"] = 1; },
     "miniBosses.MBS004.numbers.aimSeconds", "shorter than skill1CastTime"},
    {"ChargeAfterTheCast", [](nlohmann::json& r) { r["miniBosses"]["MBS006"]["numbers"]["chargeDelay"] = 2; },
     "miniBosses.MBS006.numbers.chargeDelay", "shorter than skill1CastTime"},
    {"UnknownKind", [](nlohmann::json& r) { r["miniBosses"]["MBS011"] = r["miniBosses"]["MBS007"]; },
     "miniBosses.MBS011", "unknown mini-boss \"MBS011\""},
    {"MissingKind", [](nlohmann::json& r) { r["miniBosses"].erase("MBS006"); }, "miniBosses",
     "missing mini-boss \"MBS006\""},
    {"NoMiniBosses", [](nlohmann::json& r) { r.erase("miniBosses"); }, "miniBosses", "missing"},
};

// Found by googletest through the type's namespace. Without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class MiniBossDataRefusal : public testing::TestWithParam<Refusal> {};

// The changed tree is written out as text and parsed again, so the reader meets it as it would a
// file.
TEST_P(MiniBossDataRefusal, NamesTheFileTheKindAndTheField) {
    const Refusal& c = GetParam();
    nlohmann::json root = ShippedJson();
    c.change(root);
    BossTable table;
    auto errors = BossTable::Read(DataFile::Parse(kFileName, root.dump()), table);
    // One mistake must give one error, with no others following from it. Being an assertion, it
    // also keeps errors[0] from being read when the list is empty.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, kFileName);
    EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
}

// The lambda replaces the running index with the case's name, which gives tests such as
// MiniBossData/MiniBossDataRefusal.NamesTheFileTheKindAndTheField/ZeroCastTime.
INSTANTIATE_TEST_SUITE_P(MiniBossData, MiniBossDataRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A kind whose skill reads no numbers may leave its `numbers` out.
TEST(MiniBossData, AKindWithoutSkillNumbersMayLeaveThemOut) {
    nlohmann::json root = ShippedJson();
    // The whole object goes, not just its contents, so the reader has to take an absent `numbers`
    // as an empty one.
    root["miniBosses"]["MBS008"].erase("numbers");
    BossTable table;
    EXPECT_TRUE(BossTable::Read(DataFile::Parse(kFileName, root.dump()), table).empty());
}

// [SECTION] The program

void WriteBosses(const std::filesystem::path& d, const std::function<void(nlohmann::json&)>& change) {
    // Replaces bosses.json in `d`, which must already exist, with a changed copy of the shipped
    // one. The stream is a temporary, closed at the end of its statement, so the file is complete
    // on return.
    nlohmann::json root = ShippedJson();
    change(root);
    std::ofstream(d / "bosses.json", std::ios::trunc) << root.dump();
}

// The reader's tests above look at the error's parts; this one expects the whole line as the
// program gives it: file, path and message joined by colons. The callback spoils the data
// directory it is handed, and both the check and the start-up must refuse with that same text.
TEST(MiniBossData, CheckAndStartUpBothStopOnABadRecord) {
    test::ExpectCheckAndStartUpRefuse(
        [](const std::filesystem::path& d) {
            WriteBosses(d, [](nlohmann::json& r) { r["miniBosses"]["MBS005"]["numbers"]["fireRate"] = -0.1; });
        },
        "data/bosses.json: miniBosses.MBS005.numbers.fireRate: expected a number > 0, got -0.1");
}

} // namespace
} // namespace horde
