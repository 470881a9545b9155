#pragma once
// A state machine read from data/animators/<name>.json: parameters, states
// and the transitions between them. Shared, read-only, by every Animator that
// plays it; the per-object values live in the Animator.
//
//     {
//       "parameters": [ {"name": "moving", "type": "bool"}, {"name": "attack", "type": "trigger"} ],
//       "defaultState": "idle",
//       "states": [ {"name": "idle", "length": 2.0, "loop": true},
//                   {"name": "attack", "length": 0.4} ],
//       "transitions": [
//         {"from": "any", "to": "attack", "conditions": [ {"parameter": "attack"} ]},
//         {"from": "attack", "to": "idle", "hasExitTime": true, "exitTime": 1.0} ]
//     }
//
// Conditions compare a parameter: {"parameter": "hp", "less": 1}; bools take
// "equals" / "notEquals"; ints and floats also "greater" / "less"; a trigger
// takes no comparison and is used up by the transition it fires.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataFile.h"

namespace horde {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1; // seconds at speed 1
    bool loop = false;
    float speed = 1;
    int speedParameter = -1; // a float parameter multiplying speed, or -1
};

enum class ConditionOp { Equals, NotEquals, Greater, Less, TriggerSet };

struct AnimatorCondition {
    int parameter = 0;
    ConditionOp op = ConditionOp::Equals;
    bool flag = false; // for bools
    int integer = 0;   // for ints
    float number = 0;  // for floats
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState; // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalised: 1 is the end of the first play of the state
    // Only for any-state transitions: may fire while already in `to`. Off by
    // default, so that a held condition does not restart its state every frame.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    // The word that stands for every state in a transition's "from".
    static constexpr std::string_view kAnyStateName = "any";

    struct LoadResult {
        std::shared_ptr<const AnimatorController> controller; // null when there were errors
        std::vector<DataError> errors;
    };
    // Reads <dataDir>/<relPath>; the controller is named after the file's stem.
    static LoadResult Load(const std::filesystem::path& dataDir, std::string_view relPath);
    // The same for text that did not come from a file.
    static LoadResult Parse(std::string displayName, std::string_view text, std::string name = "test");
    // Reads a controller from the root of an already opened file; errors go to the file.
    static std::shared_ptr<AnimatorController> Read(DataReader root, std::string name);

    const std::string& name() const { return m_name; }
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    int defaultState() const { return m_defaultState; }

    int FindState(std::string_view name) const;     // -1 when there is none
    int FindParameter(std::string_view name) const; // -1 when there is none

private:
    std::string m_name;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    // Name to index, filled as the file is read: a controller with thousands
    // of states must not take a linear search per name.
    std::map<std::string, int, std::less<>> m_parameterIndex;
    std::map<std::string, int, std::less<>> m_stateIndex;
    std::vector<AnimatorTransition> m_transitions;
    int m_defaultState = 0;
};

} // namespace horde
