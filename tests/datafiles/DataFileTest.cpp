// Reading balancing data: the error lines people will read, and the values
// loaders get back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "datafiles/TestFiles.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataFile.h"

namespace horde {
namespace {

// Feeds small JSON texts to the data reader and checks what comes out: the text of its errors,
// their number and order, and the values that stand in for bad input. A test builds a DataFile
// with Parse or Load, walks it with readers taken from Root(), then asks the file for its errors.
// Readers are handed around by value but report into the file they came from, so the errors must
// be read after the walk. Most comparisons take a whole list of error lines, so an extra, lost or
// reordered line fails too. Later tests run checks through a DataCatalog on scratch folders and
// look up the data folder in several directory layouts.
std::vector<std::string> Lines(const std::vector<DataError>& errors) {
    std::vector<std::string> lines;
    for (const DataError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

// ---------------------------------------------------------------------------
// One bad input, one error line

struct BadInput {
    // Becomes the last part of the test's name, so it must be unique in its suite and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    // A bare pointer, so the text must outlive the test run: a literal does, and so does a
    // namespace-scope string such as kLongJson, but a temporary string's c_str() would dangle.
    const char* json;
    // Makes the calls a loader would make and drops the value they return; this suite looks just
    // at the error that stays behind in the file.
    std::function<void(DataReader)> read;
    const char* expected;
};

class DataFileBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(DataFileBadInput, GivesExactlyThisError) {
    const BadInput& c = GetParam();
    DataFile file = DataFile::Parse("data/maps.json", c.json);
    // The streamed part is evaluated when the assertion fails, so front() is not called on the
    // empty error list of a good file.
    ASSERT_TRUE(file.Ok()) << "the case's JSON itself must parse: " << Lines(file.Errors()).front();
    c.read(file.Root());
    // Comparing the full list also proves that the rest of a call chain stays quiet after the
    // first problem. In ObjectExpected, maps is 5, so Field("name") reports at maps, and the
    // String() that follows must not add a second line for a missing name.
    EXPECT_EQ(Lines(file.Errors()), std::vector<std::string>{c.expected});
}

// Must stay above kLongJson: namespace-scope objects in one source file are initialised from top
// to bottom, and kLongJson is built from this string.
const std::string kLongString(100, 'x');
const std::string kLongJson = R"({"name": ")" + kLongString + R"("})";

// The size limits show up in a message when they are what was broken: FloatAbove(0) on 0 says just
// "> 0", while 1e-40 passes that test and is refused for being nonzero but under 1e-9. Likewise
// 3.4e38 fits a float and is >= 0, yet is over 1e9. IntTooBig names the int range because
// 3000000000 is a whole number above 2147483647. A problem at the root has no path part. In
// LongValueIsShortened the opening quote is one of the 60 characters, so 59 x's follow it and the
// closing quote is cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileBadInput,
    testing::Values(
        BadInput{"WrongType", R"({"maps": [{}, {}, {}, {"winTime": "abc"}]})",
                 [](DataReader r) { r.Field("maps").Index(3).Field("winTime").Float(); },
                 R"(data/maps.json: maps[3].winTime: expected a number, got "abc")"},
        BadInput{"MissingField", R"({"maps": [{"name": "forest"}]})",
                 [](DataReader r) { r.Field("maps").Index(0).Field("winTime").Float(); },
                 "data/maps.json: maps[0].winTime: missing field"},
        // Numbers near float's limits turn into infinities and NaN a few
        // multiplications later, far from the file.
        BadInput{"HugeSpeed", R"({"speed": 3.4e38})", [](DataReader r) { r.Field("speed").FloatAtLeast(0); },
                 "data/maps.json: speed: expected a number >= 0 and at most 1e9 in size, got 3.4e+38"},
        BadInput{"HugeNegative", R"({"bonus": -2e10})", [](DataReader r) { r.Field("bonus").Float(); },
                 "data/maps.json: bonus: expected a number and at most 1e9 in size, got -20000000000.0"},
        BadInput{"Denormal", R"({"length": 1e-40})", [](DataReader r) { r.Field("length").FloatAbove(0); },
                 "data/maps.json: length: expected a number > 0 and either 0 or at least 1e-9 in size, got 1e-40"},
        BadInput{"HugeDouble", R"({"v": 1e300})", [](DataReader r) { r.Field("v").Double(); },
                 "data/maps.json: v: expected a number at most 1e9 in size, got 1e+300"},
        BadInput{"IntWithFraction", R"({"count": 2.5})", [](DataReader r) { r.Field("count").Int(); },
                 "data/maps.json: count: expected an integer, got 2.5"},
        BadInput{"IntFromString", R"({"count": "3"})", [](DataReader r) { r.Field("count").Int(); },
                 R"(data/maps.json: count: expected an integer, got "3")"},
        BadInput{"IntTooBig", R"({"count": 3000000000})", [](DataReader r) { r.Field("count").Int(); },
                 "data/maps.json: count: expected an integer from -2147483648 to 2147483647, got 3000000000"},
        BadInput{"NegativeCountNested",
                 R"({"waves": [{}, {}, {}, {},
                               {"enemies": [{"count": 3}, {"count": -2}]}]})",
                 [](DataReader r) { r.Field("waves").Index(4).Field("enemies").Index(1).Field("count").IntAtLeast(0); },
                 "data/maps.json: waves[4].enemies[1].count: expected an integer >= 0, got -2"},
        BadInput{"FractionWhereCountExpected", R"({"count": 1.5})",
                 [](DataReader r) { r.Field("count").IntAtLeast(0); },
                 "data/maps.json: count: expected an integer >= 0, got 1.5"},
        BadInput{"IntAboveRange", R"({"level": 11})", [](DataReader r) { r.Field("level").IntInRange(1, 10); },
                 "data/maps.json: level: expected an integer from 1 to 10, got 11"},
        BadInput{"FloatAboveRange", R"({"chance": 1.5})", [](DataReader r) { r.Field("chance").FloatInRange(0, 1); },
                 "data/maps.json: chance: expected a number from 0 to 1, got 1.5"},
        BadInput{"FloatBelowMinimum", R"({"speed": -0.25})", [](DataReader r) { r.Field("speed").FloatAtLeast(0.5f); },
                 "data/maps.json: speed: expected a number >= 0.5, got -0.25"},
        BadInput{"ZeroWherePositiveExpected", R"({"duration": 0})",
                 [](DataReader r) { r.Field("duration").FloatAbove(0); },
                 "data/maps.json: duration: expected a number > 0, got 0"},
        BadInput{"BadEnumName", R"({"kind": "flying"})",
                 [](DataReader r) {
                     // The message lists the accepted names in the order given here, so reordering
                     // them changes the expected line.
                     r.Field("kind").OneOf({"melee", "ranged"});
                 },
                 R"(data/maps.json: kind: expected one of "melee", "ranged", got "flying")"},
        BadInput{"EnumNotAString", R"({"kind": 3})",
                 [](DataReader r) {
                     // A value of the wrong type gets the same list of names as a wrong string,
                     // rather than "expected a string", which tells the person editing the file
                     // what to write.
                     r.Field("kind").OneOf({"melee", "ranged"});
                 },
                 R"(data/maps.json: kind: expected one of "melee", "ranged", got 3)"},
        BadInput{"EnumIsCaseSensitive", R"({"kind": "Melee"})",
                 [](DataReader r) {
                     r.Field("kind").OneOf({"melee", "ranged"});
                 },
                 R"(data/maps.json: kind: expected one of "melee", "ranged", got "Melee")"},
        BadInput{"BoolFromNumber", R"({"loop": 1})", [](DataReader r) { r.Field("loop").Bool(); },
                 "data/maps.json: loop: expected true or false, got 1"},
        BadInput{"StringFromNull", R"({"name": null})", [](DataReader r) { r.Field("name").String(); },
                 "data/maps.json: name: expected a string, got null"},
        BadInput{"ObjectExpected", R"({"maps": 5})", [](DataReader r) { r.Field("maps").Field("name").String(); },
                 "data/maps.json: maps: expected an object, got 5"},
        BadInput{"RootNotAnObject", R"([1, 2])", [](DataReader r) { r.Field("maps"); },
                 "data/maps.json: expected an object, got [1,2]"},
        BadInput{"ArrayExpected", R"({"maps": {"a": 1}})",
                 [](DataReader r) { r.Field("maps").ForEach([](DataReader m) { m.Field("name"); }); },
                 R"(data/maps.json: maps: expected an array, got {"a":1})"},
        BadInput{"IndexPastEnd", R"({"maps": [1, 2]})", [](DataReader r) { r.Field("maps").Index(2).Int(); },
                 "data/maps.json: maps[2]: missing element (the array has 2)"},
        BadInput{"UnknownField", R"({"maps": [{"name": "a", "winTme": 3}]})",
                 [](DataReader r) {
                     // The error points at the stray key itself, not at the object holding it. The
                     // allowed key winTime is absent here and that is no error for AllowOnly: it
                     // rejects extra keys and does not demand the listed ones.
                     r.Field("maps").Index(0).AllowOnly({"name", "winTime"});
                 },
                 "data/maps.json: maps[0].winTme: unknown field"},
        BadInput{"KeyWithDotIsQuoted", R"({"a.b": "x"})", [](DataReader r) { r.Field("a.b").Int(); },
                 R"(data/maps.json: ["a.b"]: expected an integer, got "x")"},
        BadInput{"Vec2WrongLength", R"({"pos": [1]})", [](DataReader r) { r.Field("pos").Vec2(); },
                 "data/maps.json: pos: expected [x, y], got [1]"},
        BadInput{"Vec2BadComponent", R"({"pos": {"x": 1, "y": "up"}})", [](DataReader r) { r.Field("pos").Vec2(); },
                 R"(data/maps.json: pos.y: expected a number, got "up")"},
        BadInput{"LongValueIsShortened", kLongJson.c_str(), [](DataReader r) { r.Field("name").Int(); },
                 // 60 characters of the compact JSON, then "..."
                 R"(data/maps.json: name: expected an integer, got ")"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
        BadInput{"LoaderReportedProblem", R"({"maps": [{"id": "a"}, {"id": "a"}]})",
                 [](DataReader r) { r.Field("maps").Index(1).Field("id").Error("duplicate id \"a\""); },
                 R"(data/maps.json: maps[1].id: duplicate id "a")"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Parse errors

struct BadSyntax {
    const char* name;
    std::string text;
    int line, column;
    // Just the beginning of the message, so that the parser library may word the rest as it likes
    // without breaking the test.
    const char* messageStart;
};

class DataFileBadSyntax : public testing::TestWithParam<BadSyntax> {};

TEST_P(DataFileBadSyntax, ReportsLineAndColumn) {
    const BadSyntax& c = GetParam();
    DataFile file = DataFile::Parse("data/waves.json", c.text);
    // A syntax error ends parsing, so exactly one error is expected; the assertion also guards the
    // front() below.
    ASSERT_EQ(file.Errors().size(), 1u);
    const DataError& e = file.Errors().front();
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.column, c.column);
    std::string prefix = "data/waves.json: line " + std::to_string(c.line) + ", column " + std::to_string(c.column) +
                         ": " + c.messageStart;
    EXPECT_EQ(e.ToString().substr(0, prefix.size()), prefix) << e.ToString();
    // The exception texts of nlohmann/json start with a bracketed tag containing "json.exception",
    // which means nothing to someone editing a data file, so it has to be stripped before the
    // message is stored.
    EXPECT_EQ(e.ToString().find("json.exception"), std::string::npos) << "library noise leaked: " << e.ToString();
    EXPECT_FALSE(file.Root().Exists());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileBadSyntax,
    testing::Values(BadSyntax{"TrailingComma", "{\n  \"a\": 1,\n  }", 3, 3, "syntax error"},
                    BadSyntax{"ColumnCountsCharactersNotBytes", "{\"name\": \"\xC4\x90\xE1\xBB\x93ng \xC3\xBD\" x}", 1,
                              19, "syntax error"},
                    BadSyntax{"UnclosedObject", "{\"a\": 1\n", 2, 1, "syntax error"},
                    BadSyntax{"EmptyFile", "", 1, 1, "syntax error"},
                    BadSyntax{"CommentsAreNotJson", "{\n// speed\n\"a\": 1}", 2, 1, "syntax error"}),
    [](const testing::TestParamInfo<BadSyntax>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Documents refused whole or in part before any loader reads them

struct BadDocument {
    const char* name;
    std::string text;
    std::vector<std::string> expected; // every error line, in order
    bool readable;                     // whether readers still see the document
};

class DataFileBadDocument : public testing::TestWithParam<BadDocument> {};

TEST_P(DataFileBadDocument, IsRefusedNamingThePlace) {
    const BadDocument& c = GetParam();
    DataFile file = DataFile::Parse("data/waves.json", c.text);
    // An empty expected list means the document must be accepted without a word, which pins the
    // allowed side of each limit next to the refused side.
    EXPECT_EQ(Lines(file.Errors()), c.expected);
    // Too deep or unparsable documents leave nothing to read, whereas one with a repeated key
    // stays readable, so a loader can go on and report further problems in the same run.
    EXPECT_EQ(file.Root().Exists(), c.readable);
    // Describing what is left must not recurse without end either.
    EXPECT_LE(file.Root().Describe().size(), 70u);
}

// Nest(2, "1") gives "[[1]]". With no inner text the innermost pair is an empty array, which still
// counts as a level.
std::string Nest(std::size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}
// Path of the array that sits depth levels below the one stored under "a": NestedPath(2) is
// "a[0][0]".
std::string NestedPath(std::size_t depth) {
    std::string path = "a";
    for (std::size_t i = 0; i < depth; ++i)
        path += "[0]";
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileBadDocument,
    testing::Values(
        BadDocument{"DeepestAllowedNesting", "{\"a\": " + Nest(kMaxDataDepth - 1) + "}", {}, true},
        BadDocument{"OneLevelTooDeep",
                    "{\"a\": " + Nest(kMaxDataDepth) + "}",
                    {"data/waves.json: " + NestedPath(kMaxDataDepth - 1) + ": nested deeper than 64 levels"},
                    false},
        // 50,000 levels overflowed the stack of a Release build.
        BadDocument{"FiftyThousandLevels",
                    "{\"a\": " + Nest(50000, "1") + "}",
                    {"data/waves.json: " + NestedPath(kMaxDataDepth - 1) + ": nested deeper than 64 levels"},
                    false},
        BadDocument{"DeepObjects",
                    [] {
                        // One hundred nested objects, well past the limit, so that objects are
                        // shown to count as levels just as arrays do.
                        std::string t;
                        for (int i = 0; i < 100; ++i)
                            t += "{\"k\": ";
                        return t + "1" + std::string(100, '}');
                    }(),
                    {"data/waves.json: " +
                     [] {
                         // Builds 64 k's joined by dots. The object under the first k is level 2,
                         // so the one under the 64th is level 65, the first that is too deep.
                         std::string p = "k";
                         for (std::size_t i = 1; i < kMaxDataDepth; ++i)
                             p += ".k";
                         return p;
                     }() +
                     ": nested deeper than 64 levels"},
                    false},
        // nlohmann keeps the last of two same keys without a word.
        BadDocument{"SameKeyTwice",
                    R"({"spawnRate": 1, "spawnRate": 2})",
                    {"data/waves.json: spawnRate: the same key appears twice in this object"},
                    true},
        BadDocument{"SameKeyTwiceDeepInside",
                    R"({"waves": [{"n": 1}, {"n": 1, "hp": {"x": 1, "x": 2}, "n": 3}]})",
                    {"data/waves.json: waves[1].hp.x: the same key appears twice in this object",
                     "data/waves.json: waves[1].n: the same key appears twice in this object"},
                    true},
        BadDocument{"SameKeyInTwoObjectsIsFine", R"({"a": {"n": 1}, "b": {"n": 1}})", {}, true},
        BadDocument{"KeyThatNeedsQuoting",
                    R"({"ui/ok": 1, "ui/ok": 2, "a.b": 1, "a.b": 2})",
                    {"data/waves.json: ui/ok: the same key appears twice in this object",
                     "data/waves.json: [\"a.b\"]: the same key appears twice in this object"},
                    true},
        BadDocument{"BadUtf8InAString",
                    "{\"a\": \"\xff\"}",
                    {"data/waves.json: line 1, column 8: syntax error while parsing value - invalid string: ill-formed "
                     "UTF-8 byte; last read: '\"\\xFF'"},
                    false}),
    [](const testing::TestParamInfo<BadDocument>& info) { return std::string(info.param.name); });

TEST(DataFile, LongValuesAreCutInEveryErrorLine) {
    // Big enough that a single uncut copy in an error line would be obvious from the line's size.
    const std::string huge(5'000'000, 'n');
    // A value described by a reader, a name quoted by a loader, a long key in
    // a path and a huge token in a parse error.
    DataFile file = DataFile::Parse("data/skills.json", "{\"" + huge + "\": 1, \"id\": \"" + huge + "\"}");
    file.Root().Field("id").Int();
    // This and the next line report at the same place as the failed Int() above. All three must be
    // kept, since their messages differ; just an identical message at the same place is folded.
    file.Root().Field("id").Error(DataQuote(file.Root().Field("id").String()) + " is not a skill");
    // The value goes in raw here, without DataQuote, so the shortening has to happen when the
    // error is recorded or printed and cannot rest on loaders being careful.
    file.Root().Field("id").Error("no skill " + file.Root().Field("id").String() + " in data/skills.json");
    // The huge key is the one not allowed, so here it is the path, not the message, that has to be
    // cut.
    file.Root().AllowOnly({"id"});
    DataFile broken = DataFile::Parse("data/maps.json", "{\"a\": " + huge + "x}");
    std::vector<std::string> lines = Lines(file.Errors());
    for (const std::string& l : Lines(broken.Errors()))
        lines.push_back(l);
    // Four errors from the first file and one from the broken one. The lines below index into the
    // list, so a wrong count must stop the test here.
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) {
        // The failure output is cut as well, otherwise a broken limit would print megabytes to the
        // test log.
        EXPECT_LT(line.size(), 700u) << line.substr(0, 300);
        // Cutting must spare the front of the line, where the file is named.
        EXPECT_EQ(line.find("data/"), 0u) << line.substr(0, 300);
    }
    // Here the 60 characters are counted inside the quotes, and the closing quote is put back
    // after the dots, unlike a value described by a reader, whose own quote uses up one of the 60.
    EXPECT_EQ(lines[1], "data/skills.json: id: \"" + std::string(60, 'n') + "...\" is not a skill");
    // Cut in the middle: the end of the message still says what was wrong.
    EXPECT_NE(lines[2].find(" ... "), std::string::npos) << lines[2].substr(0, 300);
    EXPECT_NE(lines[2].find(" in data/skills.json"), std::string::npos) << lines[2].substr(0, 300);
    EXPECT_NE(lines[3].find(": unknown field"), std::string::npos) << lines[3].substr(0, 300);
}

TEST(DataFile, ShortenedTextKeepsUtf8Whole) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "\xC4\x90"; // one two-byte letter, 300 times
    // Even and odd limits, so that a cut made at a plain byte offset would land inside a two-byte
    // letter for at least some of them.
    for (std::size_t max : {10u, 51u, 100u, 101u}) {
        std::string cut = ShortenForMessage(text, max);
        // The limit covers the whole result, including whatever marks the cut.
        EXPECT_LE(cut.size(), max) << max;
        std::string quoted = DataQuote(text);
        for (const std::string& s : {cut, quoted}) {
            std::size_t lead = 0, cont = 0;
            // unsigned char matters: where plain char is signed, the byte 0xC4 would compare as a
            // negative number and neither count would ever grow, making the test pass for nothing.
            for (unsigned char ch : s) {
                if (ch == 0xC4) ++lead;
                if (ch == 0x90) ++cont;
            }
            // The letter is one 0xC4 followed by one 0x90, so unequal counts mean that half a
            // letter was left at a cut.
            EXPECT_EQ(lead, cont) << "a letter was cut in two: " << s;
        }
    }
    EXPECT_EQ(ShortenForMessage("short", 100), "short");
}

TEST(DataFile, EveryOneOfManyErrorsIsReportedOnce) {
    // 80,000 bad entries once took tens of seconds: each new error was
    // compared with every earlier one.
    constexpr std::size_t kEntries = 80'000;
    std::string text = "{\"maps\": [";
    // The comma goes before each entry except the first, as JSON allows none after the last.
    for (std::size_t i = 0; i < kEntries; ++i)
        text += i ? ",1" : "1";
    text += "]}";
    DataFile file = DataFile::Parse("data/maps.json", text);
    file.Root().Field("maps").ForEach([](DataReader m) {
        m.Field("name").String(); // both read the same non-object: one line each entry
        m.Field("winTime").Float();
        m.Error("is not a map"); // and one problem of the loader's own
        m.Error("is not a map");
    });
    // Four reports per entry shrink to two, so 80,000 entries give 160,000 errors. Folding must
    // look at the place as well as the text, since the same two messages come back for each entry
    // with a different index.
    ASSERT_EQ(file.Errors().size(), 2 * kEntries);
    EXPECT_EQ(file.Errors()[0].ToString(), "data/maps.json: maps[0]: expected an object, got 1");
    EXPECT_EQ(file.Errors()[1].ToString(), "data/maps.json: maps[0]: is not a map");
    EXPECT_EQ(file.Errors().back().ToString(), "data/maps.json: maps[79999]: is not a map");
}

// ---------------------------------------------------------------------------
// Paths read from data

struct PathCase {
    const char* text;
    // Whether the path must be accepted, both by IsDataRelativePath and by a reader's DataPath,
    // which have to agree.
    bool inside;
};

class DataFilePath : public testing::TestWithParam<PathCase> {};

TEST_P(DataFilePath, StaysInsideTheDataFolder) {
    const PathCase& c = GetParam();
    EXPECT_EQ(IsDataRelativePath(c.text), c.inside) << c.text;
    // Going through dump() escapes the backslashes and the newline of some cases, so the reader
    // gets back exactly c.text rather than a JSON syntax error.
    DataFile file = DataFile::Parse("data/maps.json", nlohmann::json{{"p", c.text}}.dump());
    std::string read = file.Root().Field("p").DataPath("fallback");
    // A refused path must not reach the loader in any form, not even tidied up; it gets the
    // fallback it passed in.
    EXPECT_EQ(read, c.inside ? std::string(c.text) : "fallback");
    if (c.inside) {
        EXPECT_TRUE(file.Ok()) << Lines(file.Errors()).front();
    } else {
        ASSERT_EQ(file.Errors().size(), 1u);
        // rfind with position 0 tests whether the line starts with this text. The rest is the
        // offending value, which differs from case to case.
        EXPECT_EQ(
            file.Errors()[0].ToString().rfind("data/maps.json: p: expected a path inside the data folder, got ", 0), 0u)
            << file.Errors()[0].ToString();
    }
}

// A ".." counts when it is a whole path segment, so "..json" and "x.." are ordinary names.
// "waves/.." is refused even though it leads back to the data folder itself, and so is the empty
// path. Backslashes are refused because Windows treats them as separators, which would hide the
// ".." segments from a check that splits on slashes.
INSTANTIATE_TEST_SUITE_P(Cases, DataFilePath,
                         testing::Values(PathCase{"waves/map_1.json", true}, PathCase{"a/./b.json", true},
                                         PathCase{"..json", true}, PathCase{"x..", true},
                                         PathCase{"/etc/passwd", false}, PathCase{"../x", false},
                                         PathCase{"waves/../../x", false}, PathCase{"waves/..", false},
                                         PathCase{"..", false}, PathCase{"", false}, PathCase{"C:/x", false},
                                         PathCase{"waves\\..\\..\\x", false}, PathCase{"a\nb", false}));

TEST(DataFile, LoadRefusesAPathOrLinkOutOfTheFolder) {
    test::ScratchDir dir;
    dir.Write("data/inside.json", "{}");
    // This file really exists, so the errors below come from the path check and not from a failed
    // open.
    dir.Write("outside.json", "{}");
    // As text, link.json looks like any file inside the folder. It can be caught just by resolving
    // the link and looking at where it ends up.
    std::filesystem::create_symlink(dir.Path() / "outside.json", dir.Path() / "data/link.json");
    std::filesystem::create_symlink(dir.Path() / "data/inside.json", dir.Path() / "data/alias.json");
    // Lines copies the text out while the temporary DataFile is still alive, so nothing here
    // refers to it afterwards.
    auto load = [&](const char* rel) { return Lines(DataFile::Load(dir.Path() / "data", rel).Errors()); };
    EXPECT_EQ(load("../outside.json"),
              std::vector<std::string>{"data/../outside.json: the path leaves the data folder"});
    EXPECT_EQ(load("link.json"), std::vector<std::string>{"data/link.json: the path leaves the data folder"});
    EXPECT_EQ(load("alias.json"), std::vector<std::string>{}) << "a link that stays inside is fine";
    EXPECT_EQ(load("inside.json"), std::vector<std::string>{});
}

TEST(DataFile, ParseErrorLeavesNoFurtherErrorsFromReaders) {
    DataFile file = DataFile::Parse("data/waves.json", "{");
    // With no document, Root() yields a reader that leads nowhere. Reads through it must stay
    // silent, or each syntax error would be followed by a trail of misleading "missing field"
    // lines.
    file.Root().Field("waves").ForEach([](DataReader w) { w.Field("count").Int(); });
    EXPECT_EQ(file.Errors().size(), 1u);
}

TEST(DataFile, MissingFileIsNamedRelativeToDataDir) {
    test::ScratchDir dir;
    DataFile file = DataFile::Load(dir.Path(), "foes/bats.json");
    // The scratch folder is not called data, yet the line starts with data/: messages use a fixed
    // prefix plus the relative name, so they read the same wherever the folder is installed.
    EXPECT_EQ(Lines(file.Errors()), std::vector<std::string>{"data/foes/bats.json: file not found"});
    EXPECT_FALSE(file.Root().Exists());
}

TEST(DataFile, LoadsFromDiskWithTheSameNames) {
    test::ScratchDir dir;
    dir.Write("foes/bats.json", R"({"bats": [{"hp": "lots"}]})");
    DataFile file = DataFile::Load(dir.Path(), "foes/bats.json");
    file.Root().Field("bats").Index(0).Field("hp").IntAtLeast(1);
    EXPECT_EQ(Lines(file.Errors()),
              std::vector<std::string>{R"(data/foes/bats.json: bats[0].hp: expected an integer >= 1, got "lots")"});
}

// ---------------------------------------------------------------------------
// Loading good data, and how problems add up

enum class Kind { Melee, Ranged };

// The member defaults are overwritten by LoadWaves for each field, so what a test sees for an
// absent field is the fallback given at the read.
struct Enemy {
    std::string id;
    Kind kind = Kind::Melee;
    int count = 0;
    float speed = 0;
    Vector2 spawn;
};

struct Wave {
    float start = 0;
    bool boss = false;
    std::vector<Enemy> enemies;
};

std::vector<Wave> LoadWaves(const DataFile& file) {
    std::vector<Wave> waves;
    file.Root().Field("waves").ForEach([&](DataReader w) {
        // Done before the fields are read, so unknown keys of a wave are reported ahead of
        // problems in its values; EveryProblemIsReportedInReadingOrder relies on that.
        w.AllowOnly({"start", "boss", "enemies"});
        Wave wave;
        wave.start = w.Field("start").FloatAtLeast(0);
        // Optional silences just the absence of the field. A value that is present but wrong is
        // still an error, as the speed of 0 in a later test shows.
        wave.boss = w.Optional("boss").Bool(false);
        w.Field("enemies").ForEach([&](DataReader e) {
            Enemy enemy;
            enemy.id = e.Field("id").String();
            // This form maps each name straight to an enum value; the last argument is what a bad
            // or missing name yields.
            enemy.kind = e.Field("kind").OneOf<Kind>({{"melee", Kind::Melee}, {"ranged", Kind::Ranged}}, Kind::Melee);
            enemy.count = e.Field("count").IntAtLeast(0);
            enemy.speed = e.Optional("speed").FloatAbove(0, 1.5f);
            enemy.spawn = e.Optional("spawn").Vec2({0, 0});
            // Added even if some of its fields were bad, so positions in the vector keep matching
            // the indices in the error paths.
            wave.enemies.push_back(enemy);
        });
        waves.push_back(std::move(wave));
    });
    return waves;
}

TEST(DataFile, GoodFileLoadsWithoutErrors) {
    DataFile file = DataFile::Parse("data/waves.json", R"({
        "waves": [
            {"start": 0, "enemies": [
                {"id": "bat", "kind": "melee", "count": 12, "spawn": [3.5, -2]},
                {"id": "archer", "kind": "ranged", "count": 2.0, "speed": 0.1, "spawn": {"x": 1, "y": 2}}
            ]},
            {"start": 45.5, "boss": true, "enemies": []}
        ]
    })");
    std::vector<Wave> waves = LoadWaves(file);
    EXPECT_TRUE(file.Ok()) << testing::PrintToString(Lines(file.Errors()));
    ASSERT_EQ(waves.size(), 2u);
    ASSERT_EQ(waves[0].enemies.size(), 2u);
    const Enemy& bat = waves[0].enemies[0];
    EXPECT_EQ(bat.id, "bat");
    EXPECT_EQ(bat.kind, Kind::Melee);
    EXPECT_EQ(bat.count, 12);
    EXPECT_EQ(bat.speed, 1.5f) << "an absent optional field gives the loader's default";
    // The bat gives its position as an array and the archer as an object with x and y; Vec2 takes
    // both forms.
    EXPECT_EQ(bat.spawn, Vector2(3.5f, -2.0f));
    const Enemy& archer = waves[0].enemies[1];
    EXPECT_EQ(archer.kind, Kind::Ranged);
    EXPECT_EQ(archer.count, 2) << "2.0 is a whole number";
    // Exact comparison on purpose: reading 0.1 has to give the very float that 0.1f denotes in
    // code.
    EXPECT_EQ(archer.speed, 0.1f);
    EXPECT_EQ(archer.spawn, Vector2(1, 2));
    EXPECT_FLOAT_EQ(waves[1].start, 45.5f);
    EXPECT_TRUE(waves[1].boss);
    EXPECT_TRUE(waves[1].enemies.empty());
}

TEST(DataFile, EveryProblemIsReportedInReadingOrder) {
    DataFile file = DataFile::Parse("data/waves.json", R"({"waves": [
        {"start": -1, "enemies": [{"id": "bat", "kind": "melee", "count": -2}]},
        {"start": 10, "bos": true, "enemies": [{"kind": "dragon", "count": 1, "speed": 0}]}
    ]})");
    // The misspelt "bos" shows why AllowOnly is needed: boss is optional, so without it the typo
    // would quietly give a wave with boss set to false. The second wave then goes on to its enemy,
    // where id, kind and speed fail in the order LoadWaves reads them.
    LoadWaves(file);
    EXPECT_EQ(Lines(file.Errors()),
              (std::vector<std::string>{
                  "data/waves.json: waves[0].start: expected a number >= 0, got -1",
                  "data/waves.json: waves[0].enemies[0].count: expected an integer >= 0, got -2",
                  "data/waves.json: waves[1].bos: unknown field",
                  "data/waves.json: waves[1].enemies[0].id: missing field",
                  R"(data/waves.json: waves[1].enemies[0].kind: expected one of "melee", "ranged", got "dragon")",
                  "data/waves.json: waves[1].enemies[0].speed: expected a number > 0, got 0",
              }));
}

TEST(DataFile, MissingParentGivesOneErrorNotOnePerField) {
    DataFile file = DataFile::Parse("data/waves.json", R"({"wave": []})");
    LoadWaves(file);
    // The key is misspelt as "wave", so the field waves is missing. ForEach on it adds nothing of
    // its own, and neither start nor enemies is complained about.
    EXPECT_EQ(Lines(file.Errors()), std::vector<std::string>{"data/waves.json: waves: missing field"});
}

TEST(DataFile, SameProblemReadTwiceIsReportedOnce) {
    DataFile file = DataFile::Parse("data/maps.json", R"({"map": "forest"})");
    DataReader map = file.Root().Field("map");
    // Two different fields are asked for, but both fail for the same reason one level up: map is a
    // string. Both reports name map, so they are identical and count as one.
    map.Field("name").String();
    map.Field("winTime").Float();
    EXPECT_EQ(Lines(file.Errors()),
              std::vector<std::string>{R"(data/maps.json: map: expected an object, got "forest")"});
}

struct FallbackCase {
    const char* name;
    const char* json;
    // Returns double so that one table can hold float, int, bool and enum reads; the expected
    // values are all exactly representable, which makes plain equality fine.
    std::function<double(DataReader)> read;
    double expected;
};

class DataFileFallback : public testing::TestWithParam<FallbackCase> {};

// Bad and absent values come back as the loader's fallback, never as whatever
// was half-read.
TEST_P(DataFileFallback, ReturnsTheFallback) {
    const FallbackCase& c = GetParam();
    DataFile file = DataFile::Parse("data/x.json", c.json);
    EXPECT_EQ(c.read(file.Root().Field("v")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileFallback,
    testing::Values(
        FallbackCase{"FloatFromString", R"({"v": "abc"})", [](DataReader r) { return r.Float(7.5f); }, 7.5},
        FallbackCase{"IntWithFraction", R"({"v": 2.5})", [](DataReader r) { return r.Int(4); }, 4},
        FallbackCase{"IntBelowMinimum", R"({"v": -2})", [](DataReader r) { return r.IntAtLeast(0, 3); }, 3},
        FallbackCase{"FloatOutOfRange", R"({"v": 2})", [](DataReader r) { return r.FloatInRange(0, 1, 0.5f); }, 0.5},
        FallbackCase{"UnknownEnum", R"({"v": "fly"})",
                     [](DataReader r) {
                         return r.OneOf({"walk", "run"}, 1);
                     },
                     1},
        FallbackCase{"Missing", R"({})", [](DataReader r) { return r.Float(9); }, 9},
        FallbackCase{"BoolFromString", R"({"v": "yes"})", [](DataReader r) { return r.Bool(true) ? 1.0 : 0.0; }, 1.0}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

TEST(DataFile, RangeBoundsAreInclusiveForValuesWrittenAsDecimals) {
    // The double 0.1 in the file is a hair below the float 0.1f, and 0.3
    // above 0.3f; both must pass a check written with those floats.
    DataFile file = DataFile::Parse("data/x.json", R"({"lo": 0.1, "hi": 0.3})");
    // The fallback of -1 lies outside the range, so a value that was wrongly refused cannot be
    // mistaken for one that passed.
    EXPECT_EQ(file.Root().Field("lo").FloatInRange(0.1f, 0.3f, -1), 0.1f);
    EXPECT_EQ(file.Root().Field("hi").FloatInRange(0.1f, 0.3f, -1), 0.3f);
    EXPECT_EQ(file.Root().Field("lo").FloatAtLeast(0.1f, -1), 0.1f);
    EXPECT_TRUE(file.Ok()) << testing::PrintToString(Lines(file.Errors()));
}

TEST(DataFile, ForEachGivesIndexWhenAsked) {
    DataFile file = DataFile::Parse("data/x.json", R"({"v": [10, 20, 30]})");
    std::vector<std::pair<std::size_t, int>> seen;
    // ForEach picks its form by the callback's parameters: with a leading index it passes the
    // position from 0, otherwise just the reader.
    file.Root().Field("v").ForEach([&](std::size_t i, DataReader r) { seen.emplace_back(i, r.Int()); });
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, int>>{{0, 10}, {1, 20}, {2, 30}}));
}

TEST(DataFile, ForEachFieldWalksObjectWithPaths) {
    DataFile file = DataFile::Parse("data/x.json", R"({"terms": {"ui/ok": "OK", "ui/bad": 3}})");
    std::vector<std::string> keys;
    file.Root().Field("terms").ForEachField([&](const std::string& key, DataReader r) {
        keys.push_back(key);
        r.String();
    });
    // Sorted by key, not in the order of the file, where ui/ok comes first: the default object
    // type of nlohmann/json is an ordered map.
    EXPECT_EQ(keys, (std::vector<std::string>{"ui/bad", "ui/ok"}));
    EXPECT_EQ(Lines(file.Errors()), std::vector<std::string>{"data/x.json: terms.ui/bad: expected a string, got 3"});
}

TEST(DataFile, DetachedReaderIsSilent) {
    // A default-constructed reader belongs to no file. Stepping through it gives more such
    // readers, reads give the fallback, and Error has nowhere to write, so none of these calls may
    // touch a null file.
    DataReader r;
    EXPECT_EQ(r.Field("a").Index(2).Float(3), 3.0f);
    r.Error("nowhere to go");
    EXPECT_TRUE(r.File().empty());
}

// ---------------------------------------------------------------------------
// Catalog of checks

TEST(DataCatalog, RunsEveryCheckAndKeepsAllErrorsInOrder) {
    test::ScratchDir dir;
    DataCatalog catalog;
    // An error is made of the file, the path inside it and the message, which ToString joins with
    // a colon and a space.
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) {
        return std::vector<DataError>{{"data/maps.json", "maps[0]", "first"}, {"data/maps.json", "maps[1]", "second"}};
    });
    catalog.RegisterCheck("clean", [](const std::filesystem::path&) { return std::vector<DataError>{}; });
    catalog.RegisterCheck("foes", [](const std::filesystem::path& d) {
        DataFile f = DataFile::Load(d, "foes.json");
        // The lambda's deduced return type is a value, so the errors are copied out before f is
        // destroyed.
        return f.Errors();
    });
    // Names come in the order of registration, not sorted, and CheckAll runs the checks in that
    // same order.
    EXPECT_EQ(catalog.Names(), (std::vector<std::string>{"maps", "clean", "foes"}));
    EXPECT_EQ(Lines(catalog.CheckAll(dir.Path())), (std::vector<std::string>{
                                                       "data/maps.json: maps[0]: first",
                                                       "data/maps.json: maps[1]: second",
                                                       "data/foes.json: file not found",
                                                   }));
}

TEST(DataCatalog, SameNameReplacesTheCheck) {
    test::ScratchDir dir;
    DataCatalog catalog;
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) {
        return std::vector<DataError>{{"data/maps.json", "", "old"}};
    });
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) {
        return std::vector<DataError>{{"data/maps.json", "", "new"}};
    });
    // The old check must be gone, not run alongside the new one. The path is empty here, and its
    // part of the line disappears together with its separator.
    EXPECT_EQ(Lines(catalog.CheckAll(dir.Path())), std::vector<std::string>{"data/maps.json: new"});
}

TEST(DataCatalog, ThrowingCheckIsReportedAndOthersStillRun) {
    test::ScratchDir dir;
    DataCatalog catalog;
    // The return type has to be written out: a lambda that just throws is deduced to return void
    // and would not fit the check's signature.
    catalog.RegisterCheck(
        "bad", [](const std::filesystem::path&) -> std::vector<DataError> { throw std::runtime_error("boom"); });
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) {
        return std::vector<DataError>{{"data/maps.json", "", "late"}};
    });
    // A throwing check becomes an error line that names the check instead of a file, since nobody
    // knows which file it was reading.
    EXPECT_EQ(Lines(catalog.CheckAll(dir.Path())),
              (std::vector<std::string>{R"(data check "bad" failed: boom)", "data/maps.json: late"}));
}

TEST(DataCatalog, MissingDataFolderIsAnError) {
    DataCatalog catalog;
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) { return std::vector<DataError>{}; });
    // The registered check finds nothing wrong, so the single error must come from the catalog
    // itself. Without it, a wrongly located data folder would pass as good data.
    EXPECT_EQ(catalog.CheckAll({}).size(), 1u);
    EXPECT_EQ(catalog.CheckAll("/nonexistent/horde/data").size(), 1u);
}

TEST(DataCatalog, CheckCommandPrintsEveryErrorAndFails) {
    test::ScratchDir dir;
    DataCatalog catalog;
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) {
        return std::vector<DataError>{{"data/maps.json", "maps[3].winTime", "expected a number, got \"abc\""},
                                      {"data/maps.json", "maps[4]", "missing field"}};
    });
    // Has to be created before the command runs, as it collects what is logged while it is alive.
    test::LogCatcher log;
    EXPECT_NE(catalog.RunCheckCommand(dir.Path()), 0);
    // The summary counts errors, not checks: one check returned both of them.
    EXPECT_EQ(log.errors, (std::vector<std::string>{
                              R"(data/maps.json: maps[3].winTime: expected a number, got "abc")",
                              "data/maps.json: maps[4]: missing field",
                              "data check: 2 errors",
                          }));
}

TEST(DataCatalog, CheckCommandSucceedsWhenClean) {
    test::ScratchDir dir;
    DataCatalog catalog;
    catalog.RegisterCheck("maps", [](const std::filesystem::path&) { return std::vector<DataError>{}; });
    test::LogCatcher log;
    EXPECT_EQ(catalog.RunCheckCommand(dir.Path()), 0);
    // Success must leave the error log untouched, without even a summary of zero errors.
    EXPECT_TRUE(log.errors.empty());
}

// ---------------------------------------------------------------------------
// Finding data/

TEST(FindDataDir, PrefersTheFolderNextToTheExecutable) {
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "bin" / "data");
    std::filesystem::create_directories(dir.Path() / "share" / "horde" / "data");
    // Both layouts exist here, so this pins the order of the search and not merely that a folder
    // is found.
    EXPECT_EQ(FindDataDirFrom(dir.Path() / "bin"), dir.Path() / "bin" / "data");
}

TEST(FindDataDir, FindsTheInstalledLayout) {
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "bin");
    std::filesystem::create_directories(dir.Path() / "share" / "horde" / "data");
    // Paths are compared as text, so the result must be free of steps like bin/.. for this to
    // hold.
    EXPECT_EQ(FindDataDirFrom(dir.Path() / "bin"), dir.Path() / "share" / "horde" / "data");
}

TEST(FindDataDir, FallsBackToTheSourceTree) {
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "bin");
    // Neither of the two layouts exists in the scratch folder, so the compiled-in source path is
    // what remains. It is normalised here because the result is compared as text.
    EXPECT_EQ(FindDataDirFrom(dir.Path() / "bin"), std::filesystem::path(HORDE_SOURCE_DATA_DIR).lexically_normal());
}

TEST(FindDataDir, UsesTheFolderOfArgv0) {
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "bin" / "data");
    // No file called horde is created: the folder part of the path is enough to find data next to
    // it.
    std::string argv0 = (dir.Path() / "bin" / "horde").string();
    EXPECT_EQ(FindDataDir(argv0.c_str()), dir.Path() / "bin" / "data");
}

TEST(FindDataDir, FollowsASymlinkToTheRealInstall) {
    test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "opt" / "data");
    dir.Write("opt/horde", "");
    std::filesystem::create_directories(dir.Path() / "links");
    // There is no data folder beside the link, so using the link's own folder would miss the one
    // in opt.
    std::filesystem::create_symlink(dir.Path() / "opt" / "horde", dir.Path() / "links" / "horde");
    std::string argv0 = (dir.Path() / "links" / "horde").string();
    // The expected side is made canonical because the scratch folder may itself lie behind a
    // symlink, and resolving the executable's path resolves that one as well.
    EXPECT_EQ(FindDataDir(argv0.c_str()), std::filesystem::canonical(dir.Path() / "opt") / "data");
}

} // namespace
} // namespace horde
