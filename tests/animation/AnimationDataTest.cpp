// Reading data/animators: what loads, and the error lines for what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/data/DataCatalog.h"

using namespace horde;

namespace {

// Turns errors into their printed text, in order, so that one EXPECT_EQ compares a whole list and
// a failure shows readable lines.
std::vector<std::string> Lines(const std::vector<DataError>& errors) {
    std::vector<std::string> lines;
    for (const DataError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

// A small valid controller; each bad case swaps one piece of it.
std::string Controller(const std::string& states, const std::string& transitions, const std::string& extra = "") {
    // The arguments are pasted in as raw JSON text. There is one parameter of each type, so a case
    // can pick the type it needs. extra lands just before the closing brace and must bring its own
    // leading comma, as in , "defaultState": "sleep".
    return R"({"parameters": [{"name": "moving", "type": "bool"}, {"name": "attack", "type": "trigger"},
                               {"name": "hp", "type": "int"}, {"name": "pace", "type": "float"}],
              "states": )" +
           states + R"(, "transitions": )" + transitions + extra + "}";
}
// The order matters: idle is state 0 and swing is state 1, which the default state check further
// down relies on.
const std::string kStates = R"([{"name": "idle", "length": 1, "loop": true}, {"name": "swing", "length": 0.4}])";

// One broken controller with the complete list of errors it must give. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits or underscores.
struct BadController {
    const char* name;
    std::string json;
    std::vector<std::string> errors;
};
// GoogleTest finds this by argument-dependent look-up, so it has to stay in the namespace of
// BadController. Without it a failure would print the struct in a far less readable form.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

class ControllerErrors : public ::testing::TestWithParam<BadController> {};

// Compares the full list, so an extra follow-up error fails a case just as a lost one does. A file
// with errors must also give no controller at all, not a partly filled one.
TEST_P(ControllerErrors, NameTheFileAndField) {
    const BadController& c = GetParam();
    auto loaded = AnimatorController::Parse("data/animators/hero.json", c.json);
    EXPECT_EQ(Lines(loaded.errors), c.errors);
    EXPECT_EQ(loaded.controller, nullptr);
}

const char* kFile = "data/animators/hero.json: ";
// Puts the file name in front: E("states: needs at least one state") gives
// "data/animators/hero.json: states: needs at least one state". The name must match the path that
// the parameterised test passes to Parse.
std::string E(const std::string& rest) { return kFile + rest; }

// Most cases change one piece of the valid controller, so the expected error can be traced to that
// piece. TypoInField expects two errors from one slip, because "lenght" is unknown and leaves
// "length" unset. UnknownParameterType writes its JSON in full, since Controller fixes the
// parameter list. The lambda at the end names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerErrors,
    ::testing::Values(
        BadController{
            "UnknownParameter",
            Controller(kStates, R"([{"from": "idle", "to": "swing", "conditions": [{"parameter": "atack"}]}])"),
            {E(R"(transitions[0].conditions[0].parameter: no parameter named "atack")")}},
        BadController{
            "UnknownState",
            Controller(kStates, R"([{"from": "idle", "to": "swim", "conditions": [{"parameter": "attack"}]}])"),
            {E(R"(transitions[0].to: no state named "swim")")}},
        BadController{
            "AnyAsTarget",
            Controller(kStates, R"([{"from": "idle", "to": "any", "conditions": [{"parameter": "attack"}]}])"),
            {E(R"(transitions[0].to: "any" can only be a transition's "from")")}},
        BadController{"FiresEveryFrame",
                      Controller(kStates, R"([{"from": "idle", "to": "swing"}])"),
                      {E("transitions[0]: needs conditions or an exit time, or it fires every frame")}},
        BadController{"ExitTimeSwitchedOff",
                      Controller(kStates, R"([{"from": "swing", "to": "idle", "hasExitTime": false, "exitTime": 0.9,
                                               "conditions": [{"parameter": "moving", "equals": false}]}])"),
                      {E(R"(transitions[0].exitTime: has no effect while "hasExitTime" is false)")}},
        BadController{
            "BoolCompared",
            Controller(kStates,
                       R"([{"from": "idle", "to": "swing", "conditions": [{"parameter": "moving", "greater": 1}]}])"),
            {E(R"(transitions[0].conditions[0].greater: "moving" is a bool: compare it with "equals" or "notEquals")")}},
        BadController{
            "TriggerCompared",
            Controller(kStates,
                       R"([{"from": "idle", "to": "swing", "conditions": [{"parameter": "attack", "equals": true}]}])"),
            {E(R"(transitions[0].conditions[0].equals: takes no comparison: "attack" is a trigger)")}},
        BadController{
            "NoComparison",
            Controller(kStates, R"([{"from": "idle", "to": "swing", "conditions": [{"parameter": "hp"}]}])"),
            {E(R"(transitions[0].conditions[0]: needs one of "equals", "notEquals", "greater", "less" for "hp")")}},
        BadController{
            "IntComparedWithFraction",
            Controller(kStates,
                       R"([{"from": "idle", "to": "swing", "conditions": [{"parameter": "hp", "less": 0.5}]}])"),
            {E("transitions[0].conditions[0].less: expected an integer, got 0.5")}},
        BadController{
            "TwoComparisons",
            Controller(
                kStates,
                R"([{"from": "idle", "to": "swing", "conditions": [{"parameter": "pace", "less": 1, "greater": 0}]}])"),
            {E("transitions[0].conditions[0].less: only one comparison per condition")}},
        BadController{"ZeroLength",
                      Controller(R"([{"name": "idle", "length": 0}])", "[]"),
                      {E("states[0].length: expected a number > 0, got 0")}},
        BadController{"DuplicateState",
                      Controller(R"([{"name": "idle", "length": 1}, {"name": "idle", "length": 2}])", "[]"),
                      {E(R"(states[1].name: "idle" is already a state)")}},
        BadController{"StateCalledAny",
                      Controller(R"([{"name": "any", "length": 1}])", "[]"),
                      {E(R"(states[0].name: "any" stands for every state in transitions; choose another name)")}},
        BadController{"SpeedParameterNotFloat",
                      Controller(R"([{"name": "idle", "length": 1, "speedParameter": "hp"}])", "[]"),
                      {E(R"(states[0].speedParameter: "hp" is not a float parameter)")}},
        BadController{"TypoInField",
                      Controller(R"([{"name": "idle", "lenght": 1}])", "[]"),
                      {E(R"(states[0].lenght: unknown field)"), E("states[0].length: missing field")}},
        BadController{"NoStates", Controller("[]", "[]"), {E("states: needs at least one state")}},
        BadController{"BadDefaultState",
                      Controller(kStates, "[]", R"(, "defaultState": "sleep")"),
                      {E(R"(defaultState: no state named "sleep")")}},
        BadController{"ToSelfOffAnyState",
                      Controller(kStates, R"([{"from": "idle", "to": "swing", "canTransitionToSelf": true,
                                               "conditions": [{"parameter": "attack"}]}])"),
                      {E(R"(transitions[0].canTransitionToSelf: only applies to transitions from "any")")}},
        BadController{"UnknownParameterType",
                      R"({"parameters": [{"name": "x", "type": "string"}], "states": [{"name": "a", "length": 1}]})",
                      {E(R"(parameters[0].type: expected one of "bool", "int", "float", "trigger", got "string")")}}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the error cases: the three transitions cover a trigger from any state, a bare
// exit time, and two numeric conditions on one transition.
TEST(ControllerData, AGoodFileReadsAsWritten) {
    auto loaded = AnimatorController::Parse("data/animators/hero.json", Controller(kStates, R"([
        {"from": "any", "to": "swing", "canTransitionToSelf": true, "conditions": [{"parameter": "attack"}]},
        {"from": "swing", "to": "idle", "exitTime": 0.75},
        {"from": "idle", "to": "swing", "conditions": [{"parameter": "hp", "greater": 2}, {"parameter": "pace", "less": 0.5}]}
    ])",
                                                                                   R"(, "defaultState": "swing")"));
    // An ASSERT, because the next line dereferences the controller, which is null when there are
    // errors. The message is evaluated only on failure, when the list has a first element for
    // front() to return.
    ASSERT_TRUE(loaded.errors.empty()) << Lines(loaded.errors).front();
    const AnimatorController& c = *loaded.controller;
    // "swing" is second in kStates, hence 1. Naming a state other than the first shows that the
    // field was read and that the result is not just index 0.
    EXPECT_EQ(c.defaultState(), 1);
    // Stops here on a wrong count, as the checks below index into the list.
    ASSERT_EQ(c.transitions().size(), 3u);
    // "any" is not looked up among the states but becomes the special value kAnyState.
    EXPECT_EQ(c.transitions()[0].from, AnimatorTransition::kAnyState);
    EXPECT_TRUE(c.transitions()[0].canTransitionToSelf);
    // A trigger condition carries no comparison in the JSON, so its operation follows from the
    // parameter's type.
    EXPECT_EQ(c.transitions()[0].conditions[0].op, ConditionOp::TriggerSet);
    // An exit time alone turns hasExitTime on.
    EXPECT_TRUE(c.transitions()[1].hasExitTime);
    // 0.75 and the 0.5 below have exact binary forms, so comparing floats for equality holds here.
    EXPECT_EQ(c.transitions()[1].exitTime, 0.75f);
    const auto& conds = c.transitions()[2].conditions;
    ASSERT_EQ(conds.size(), 2u);
    EXPECT_EQ(conds[0].op, ConditionOp::Greater);
    // The parameter's type decides which member holds the threshold: hp is an int and fills
    // integer, pace is a float and fills number.
    EXPECT_EQ(conds[0].integer, 2);
    EXPECT_EQ(conds[1].op, ConditionOp::Less);
    EXPECT_EQ(conds[1].number, 0.5f);
}

// Puts five mistakes in one file and expects all of them from a single read, so reading must carry
// on after an error. The expected order is part of the test: bat comes before hero although the
// text has hero first, and within hero the skins come before the animations.
TEST(FigureData, ErrorsNameTheFileAndField) {
    DataFile file = DataFile::Parse("data/animators/figures.json", R"({"figures": {
        "hero": {"skins": ["a", "a"], "animations": {"idle": {"kind": "float", "length": 1},
                                                     "run": {"kind": "run", "length": -1, "loop": "yes"}}},
        "bat": {"animations": {}}
    }})");
    // The result is not used, because Read reports its errors through the DataFile that the root
    // came from.
    FigureSet::Read(file.Root());
    EXPECT_EQ(
        Lines(file.Errors()),
        (std::vector<std::string>{
            "data/animators/figures.json: figures.bat.animations: needs at least one animation",
            R"(data/animators/figures.json: figures.hero.skins[1]: "a" is listed twice)",
            R"(data/animators/figures.json: figures.hero.animations.idle.kind: expected one of "still", "idle", "run", "attack", "hurt", "die", got "float")",
            "data/animators/figures.json: figures.hero.animations.run.length: expected a number > 0, got -1",
            R"(data/animators/figures.json: figures.hero.animations.run.loop: expected true or false, got "yes")",
        }));
}

// Checks rules that span files. Both figure files define hero, and the error is expected on
// more_figures.json, naming figures.json as the first holder. Errors are reported under
// data/animators/ although the files lie in a scratch folder.
TEST(AnimationLibrary, ChecksEveryFileOfTheFolder) {
    test::ScratchDir dir;
    dir.Write("animators/figures.json",
              R"({"figures": {"hero": {"animations": {"idle": {"kind": "idle", "length": 1}}}}})");
    dir.Write("animators/more_figures.json",
              R"({"figures": {"hero": {"animations": {"die": {"kind": "die", "length": 1}}}}})");
    // The exit time meets the rule that a transition needs conditions or an exit time, so the
    // unknown target "run" is the one error left to report.
    dir.Write("animators/zombie.json", R"({"states": [{"name": "walk", "length": 1}],
        "transitions": [{"from": "walk", "to": "run", "exitTime": 1}]})");
    // Not valid JSON, yet no error is expected for it, so the check has to pass over files of this
    // kind.
    dir.Write("animators/notes.txt", "not data");
    EXPECT_EQ(
        Lines(AnimationLibrary::CheckFiles(dir.Path())),
        (std::vector<std::string>{
            R"(data/animators/more_figures.json: figures.hero: figure "hero" is already in data/animators/figures.json)",
            R"(data/animators/zombie.json: transitions[0].to: no state named "run")",
        }));
    // Nothing is taken while anything is wrong.
    EXPECT_FALSE(AnimationLibrary::Load(dir.Path()).empty());
}

// Runs the same checks over the game's own data, so a bad edit to an animator file fails here with
// its file and field.
TEST(AnimationLibrary, TheShippedDataPassesAndLoads) {
    DataCatalog catalog;
    AnimationLibrary::RegisterDataCheck(catalog);
    EXPECT_TRUE(catalog.Has("animators"));
    // Compared with an empty list rather than tested with empty(), so that a failure prints the
    // error lines themselves.
    EXPECT_EQ(Lines(catalog.CheckAll(HORDE_SOURCE_DATA_DIR)), std::vector<std::string>{});
    // Has to come before the look-ups below, which read what the library has loaded.
    EXPECT_EQ(Lines(AnimationLibrary::Load(HORDE_SOURCE_DATA_DIR)), std::vector<std::string>{});
    auto hero = AnimationLibrary::Controller("hero");
    ASSERT_NE(hero, nullptr);
    // FindState gives an index, so 0 is a valid find and the test is for >= 0, not for a non-zero
    // value.
    EXPECT_GE(hero->FindState("idle"), 0);
    auto figure = AnimationLibrary::FindFigure("hero");
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->Find("die"), nullptr);
}

} // namespace
