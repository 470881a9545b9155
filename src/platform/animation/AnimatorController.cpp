/*
 * Turns an animator's JSON into a state machine whose names are resolved to indexes, and looks
 * states and parameters up by name. Load and Parse each open a DataFile and pass its root to Read,
 * which takes parameters, states, default state and transitions in that order, because later
 * sections look up names from earlier ones. Mistakes are recorded on the file while reading goes
 * on, so one pass can report several. Load and Parse then hand out the controller only if the
 * file's error list is empty.
 */
#include "platform/animation/AnimatorController.h"

#include <initializer_list>

namespace horde {
namespace {

// The order matters when a condition gives several comparisons: the first one in this list is
// used, whatever their order in the file.
constexpr std::string_view kComparisons[] = {"equals", "notEquals", "greater", "less"};

std::string Quoted(std::string_view s) { return DataQuote(s); }

// Resolves the parameter first, since its type decides which comparisons and which value type are
// accepted. After an error the condition comes back partly filled, so it is only meaningful when
// the file has no errors.
AnimatorCondition ReadCondition(DataReader c, const AnimatorController& ctl,
                                const std::vector<AnimatorParameter>& params) {
    AnimatorCondition cond;
    c.AllowOnly({"parameter", "equals", "notEquals", "greater", "less"});
    DataReader nameField = c.Field("parameter");
    std::string name = nameField.String();
    int index = ctl.FindParameter(name);
    // The IsString test keeps a name of the wrong type from also being reported as an unknown
    // parameter.
    if (nameField.IsString() && index < 0) {
        nameField.Error("no parameter named " + Quoted(name));
        return cond;
    }
    if (index < 0) return cond;
    cond.parameter = index;
    const AnimatorParameter& p = params[size_t(index)];

    std::vector<std::string_view> given;
    for (std::string_view op : kComparisons)
        if (c.Has(op)) given.push_back(op);
    // Triggers return here, before the check that demands a comparison, because being set is their
    // whole condition.
    if (p.type == AnimatorParameterType::Trigger) {
        cond.op = ConditionOp::TriggerSet;
        for (std::string_view op : given)
            c.Field(op).Error("takes no comparison: " + Quoted(p.name) + " is a trigger");
        return cond;
    }
    if (given.empty()) {
        c.Error("needs one of \"equals\", \"notEquals\", \"greater\", \"less\" for " + Quoted(p.name));
        return cond;
    }
    // With {"less": 5, "equals": 3}, given is [equals, less]: "equals" is used and the error lands
    // on "less".
    for (size_t i = 1; i < given.size(); ++i)
        c.Field(given[i]).Error("only one comparison per condition");
    std::string_view op = given.front();
    DataReader value = c.Field(op);
    cond.op = op == "equals"      ? ConditionOp::Equals
              : op == "notEquals" ? ConditionOp::NotEquals
              : op == "greater"   ? ConditionOp::Greater
                                  : ConditionOp::Less;
    // Only the field matching the parameter's type is filled. For an int "hp" with "less": 1, op
    // becomes Less and integer 1, while flag and number keep their defaults.
    switch (p.type) {
    case AnimatorParameterType::Bool:
        if (cond.op == ConditionOp::Greater || cond.op == ConditionOp::Less)
            value.Error(Quoted(p.name) + " is a bool: compare it with \"equals\" or \"notEquals\"");
        else
            cond.flag = value.Bool();
        break;
    case AnimatorParameterType::Int:
        cond.integer = value.Int();
        break;
    case AnimatorParameterType::Float:
        cond.number = value.Float();
        break;
    case AnimatorParameterType::Trigger:
        break;
    }
    return cond;
}

} // namespace

// The map's std::less<> comparator lets find take the string_view directly, without building a
// std::string.
int AnimatorController::FindState(std::string_view name) const {
    auto it = m_stateIndex.find(name);
    return it == m_stateIndex.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = m_parameterIndex.find(name);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

// The result is never null, even when errors were found, so a direct caller has to check the
// file's errors before using it.
std::shared_ptr<AnimatorController> AnimatorController::Read(DataReader root, std::string name) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->m_name = std::move(name);
    root.AllowOnly({"parameters", "defaultState", "states", "transitions"});

    // [SECTION] Parameters
    root.Optional("parameters").ForEach([&](DataReader p) {
        p.AllowOnly({"name", "type", "default"});
        AnimatorParameter param;
        DataReader nameField = p.Field("name");
        param.name = nameField.String();
        // A bad name is reported but the parameter is still stored, so the rest of its fields and
        // the later sections are checked as well.
        if (nameField.IsString() && param.name.empty())
            nameField.Error("must not be empty");
        else if (nameField.IsString() && ctl->FindParameter(param.name) >= 0)
            nameField.Error(Quoted(param.name) + " is already a parameter");
        param.type = p.Field("type").OneOf<AnimatorParameterType>({{"bool", AnimatorParameterType::Bool},
                                                                   {"int", AnimatorParameterType::Int},
                                                                   {"float", AnimatorParameterType::Float},
                                                                   {"trigger", AnimatorParameterType::Trigger}},
                                                                  AnimatorParameterType::Bool);
        DataReader def = p.Optional("default");
        if (def.Exists()) {
            switch (param.type) {
            case AnimatorParameterType::Bool:
                param.defaultBool = def.Bool();
                break;
            case AnimatorParameterType::Int:
                param.defaultInt = def.Int();
                break;
            case AnimatorParameterType::Float:
                param.defaultFloat = def.Float();
                break;
            case AnimatorParameterType::Trigger:
                def.Error("a trigger has no default: it starts unset");
                break;
            }
        }
        // The first of two same names is the one found, as before.
        ctl->m_parameterIndex.emplace(param.name, int(ctl->m_parameters.size()));
        // Has to come after the index entry: the size before the push is this parameter's position
        // (the third one gets 2), and the move takes its name away.
        ctl->m_parameters.push_back(std::move(param));
    });

    // [SECTION] States
    DataReader states = root.Field("states");
    states.ForEach([&](DataReader s) {
        s.AllowOnly({"name", "length", "loop", "speed", "speedParameter"});
        AnimatorState state;
        DataReader nameField = s.Field("name");
        state.name = nameField.String();
        if (nameField.IsString()) {
            if (state.name.empty())
                nameField.Error("must not be empty");
            else if (state.name == kAnyStateName)
                nameField.Error(Quoted(kAnyStateName) + " stands for every state in transitions; choose another name");
            else if (ctl->FindState(state.name) >= 0)
                nameField.Error(Quoted(state.name) + " is already a state");
        }
        // A length has to be above 0, while a speed of exactly 0 is accepted.
        state.length = s.Field("length").FloatAbove(0, 1);
        state.loop = s.Optional("loop").Bool(false);
        state.speed = s.Optional("speed").FloatAtLeast(0, 1);
        // speedParameter stays -1 unless the name belongs to a float parameter, so a stored index
        // can be used on m_parameters without another check.
        DataReader speedParam = s.Optional("speedParameter");
        if (speedParam.Exists()) {
            std::string pname = speedParam.String();
            int pi = ctl->FindParameter(pname);
            if (speedParam.IsString()) {
                if (pi < 0)
                    speedParam.Error("no parameter named " + Quoted(pname));
                else if (ctl->m_parameters[size_t(pi)].type != AnimatorParameterType::Float)
                    speedParam.Error(Quoted(pname) + " is not a float parameter");
                else
                    state.speedParameter = pi;
            }
        }
        // emplace leaves an existing entry alone, so of two states with the same name the first is
        // the one found, though both take a slot in m_states.
        ctl->m_stateIndex.emplace(state.name, int(ctl->m_states.size()));
        ctl->m_states.push_back(std::move(state));
    });
    // The array test limits this message to a list that really is empty, not a value of another
    // type.
    if (states.IsArray() && states.Size() == 0) states.Error("needs at least one state");

    DataReader def = root.Optional("defaultState");
    if (def.Exists()) {
        std::string dname = def.String();
        int di = ctl->FindState(dname);
        if (def.IsString() && di < 0) def.Error("no state named " + Quoted(dname));
        // Falls back to the first state when the name is unknown; without the field,
        // m_defaultState keeps its initial 0, which is the same state.
        ctl->m_defaultState = di < 0 ? 0 : di;
    }

    // [SECTION] Transitions
    auto stateRef = [&](DataReader field, bool anyAllowed) {
        // Gives a state index, kAnyState (-1), or -2 for a reference that can't be used.
        // FindState's -1 for an unknown name has to become -2, or a misspelt "from" would read as
        // "any".
        std::string sname = field.String();
        if (!field.IsString()) return -2;
        if (sname == kAnyStateName) {
            if (anyAllowed) return AnimatorTransition::kAnyState;
            field.Error(Quoted(kAnyStateName) + " can only be a transition's \"from\"");
            return -2;
        }
        int si = ctl->FindState(sname);
        if (si < 0) field.Error("no state named " + Quoted(sname));
        return si < 0 ? -2 : si;
    };
    root.Optional("transitions").ForEach([&](DataReader t) {
        t.AllowOnly({"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"});
        AnimatorTransition tr;
        int from = stateRef(t.Field("from"), true);
        int to = stateRef(t.Field("to"), false);
        DataReader conditions = t.Optional("conditions");
        conditions.ForEach([&](DataReader c) { tr.conditions.push_back(ReadCondition(c, *ctl, ctl->m_parameters)); });
        DataReader exitTime = t.Optional("exitTime");
        DataReader hasExit = t.Optional("hasExitTime");
        // Giving an exit time is enough to turn it on: "exitTime": 0.8 alone yields true and 0.8,
        // and "hasExitTime": true alone yields an exit time of 1.
        tr.hasExitTime = hasExit.Bool(exitTime.Exists());
        tr.exitTime = exitTime.FloatAtLeast(0, 1);
        if (exitTime.Exists() && hasExit.Exists() && !tr.hasExitTime)
            exitTime.Error("has no effect while \"hasExitTime\" is false");
        // Without either it would fire every frame.
        if (!tr.hasExitTime && !conditions.Exists())
            t.Error("needs conditions or an exit time, or it fires every frame");
        else if (!tr.hasExitTime && conditions.IsArray() && conditions.Size() == 0)
            conditions.Error("needs at least one condition when there is no exit time");
        DataReader toSelf = t.Optional("canTransitionToSelf");
        tr.canTransitionToSelf = toSelf.Bool(false);
        // from >= 0 means a named state; -1 is "any", where the setting is allowed, and -2 has
        // been dealt with by stateRef. The field's presence is what counts, so even false is
        // reported.
        if (toSelf.Exists() && from >= 0) toSelf.Error("only applies to transitions from " + Quoted(kAnyStateName));
        // Dropped only now, so that the other fields have been checked too. Every stored
        // transition therefore has a valid "to" index and a "from" that is valid or kAnyState.
        if (from == -2 || to == -2) return;
        tr.from = from;
        tr.to = to;
        ctl->m_transitions.push_back(std::move(tr));
    });
    return ctl;
}

AnimatorController::LoadResult AnimatorController::Load(const std::filesystem::path& dataDir,
                                                        std::string_view relPath) {
    DataFile file = DataFile::Load(dataDir, relPath);
    // Read has to run before the errors are collected, since it adds to them. The stem of
    // "animators/hero.json" makes the name "hero".
    auto ctl = Read(file.Root(), std::filesystem::path(relPath).stem().string());
    LoadResult result;
    result.errors = file.Errors();
    if (result.errors.empty()) result.controller = std::move(ctl);
    return result;
}

AnimatorController::LoadResult AnimatorController::Parse(std::string displayName, std::string_view text,
                                                         std::string name) {
    DataFile file = DataFile::Parse(std::move(displayName), text);
    auto ctl = Read(file.Root(), std::move(name));
    LoadResult result;
    result.errors = file.Errors();
    // On any error the pointer stays null and the half-read controller is freed on return.
    if (result.errors.empty()) result.controller = std::move(ctl);
    return result;
}

} // namespace horde
