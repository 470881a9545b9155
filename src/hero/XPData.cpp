/*
 * Turns the levelling file into linked records and hands them to components. Read walks the
 * sections in dependency order, and each section looks up the names it uses in the maps filled
 * before it. A bad entry is reported on its reader and the walk goes on, so one pass gathers the
 * errors of the whole file. The two Configure methods later copy an entry's settings into a
 * component and attach the shared records they name.
 */
#include "hero/XPData.h"

#include "platform/data/DataCatalog.h"

namespace horde {
namespace {

// A new kind needs an enumerator here, its word in the OneOf list and a case in the switch of
// ReadFormula.
enum class FormulaKind { Flat, Exponential, Growth, Square, DnD };

std::shared_ptr<DataXPFormula> ReadFormula(const std::string& name, DataReader r) {
    // One key list serves every kind, so a growthModifier on a flat formula is accepted but not
    // read.
    r.AllowOnly({"kind", "xpPerLevel", "growthModifier", "dndValue", "expLevels"});
    auto kind = r.Field("kind").OneOf<FormulaKind>({{"flat", FormulaKind::Flat},
                                                    {"exponential", FormulaKind::Exponential},
                                                    {"growth", FormulaKind::Growth},
                                                    {"square", FormulaKind::Square},
                                                    {"dnd", FormulaKind::DnD}},
                                                   FormulaKind::Flat);
    std::shared_ptr<DataXPFormula> f;
    // Each case must set f: the common fields are written through it after the switch, and a kind
    // without a case would leave it null.
    switch (kind) {
    case FormulaKind::Flat:
        f = std::make_shared<DataXPFormulaFlat>();
        break;
    case FormulaKind::Exponential: {
        auto e = std::make_shared<DataXPFormulaExponential>();
        // The record's own initial value is passed as the default, so a key left out keeps what
        // the class declares. This modifier is a whole number, while growth and square take a
        // fraction.
        e->growthModifier = r.Optional("growthModifier").Int(e->growthModifier);
        f = e;
        break;
    }
    case FormulaKind::Growth: {
        auto g = std::make_shared<DataXPFormulaGrowth>();
        g->growthModifier = r.Optional("growthModifier").Float(g->growthModifier);
        f = g;
        break;
    }
    case FormulaKind::Square: {
        auto s = std::make_shared<DataXPFormulaSquare>();
        // Of the three modifiers only this one is bounded: 0 and negative numbers are refused.
        s->growthModifier = r.Optional("growthModifier").FloatAbove(0, s->growthModifier);
        f = s;
        break;
    }
    case FormulaKind::DnD: {
        auto d = std::make_shared<DataXPFormulaDnD>();
        d->expData.name = name;
        d->expData.dndValue = r.Optional("dndValue").Int(0);
        // Values are appended in file order, so a value's position in the list is all that ties it
        // to a level.
        r.Field("expLevels").ForEach([&](DataReader v) { d->expData.expLevels.push_back(v.Int()); });
        f = d;
        break;
    }
    }
    f->name = name;
    f->xpPerLevel = r.Optional("xpPerLevel").Int(f->xpPerLevel);
    return f;
}

} // namespace

XPData& XPData::Global() { return kXPTable.Global(); }

namespace {

// The levelling formulas, by name.
void ReadFormulas(DataReader root, XPData& d) {
    root.Field("formulas").ForEachField([&](const std::string& name, DataReader r) {
        d.formulas[name] = ReadFormula(name, r);
    });
}

// The named lists that grant methods and receivers share.
void ReadRuntimeSets(DataReader root, XPData& d) {
    root.Optional("runtimeSets").ForEach([&](DataReader r) {
        // One object per name, empty at this point. Enabled receivers add themselves to it and the
        // grant method walks the same object, which is how the two sides meet. A name listed twice
        // keeps the later set, and nothing has taken a pointer to the earlier one yet.
        auto set = std::make_shared<CanReceiveXPRuntimeSet>();
        set->name = r.String();
        if (set->name.empty())
            r.Error("a runtime set needs a name");
        else
            d.runtimeSets[set->name] = set;
    });
}

// The receive records: a formula each (listed above), a level cap and a difficulty.
void ReadReceives(DataReader root, XPData& d) {
    root.Field("receives").ForEachField([&](const std::string& name, DataReader r) {
        r.AllowOnly({"kind", "formula", "maxLevel", "difficultyMultiplier", "setProgressToZeroOnReachingMaxLevel"});
        // The result is the position in the list, so 1 means "alternative"; reordering the words
        // would swap the classes made below.
        int kind = r.Field("kind").OneOf({"normal", "alternative"}, 0);
        std::shared_ptr<DataXPReceive> rec;
        if (kind == 1)
            rec = std::make_shared<DataXPReceiveAlternative>();
        else
            rec = std::make_shared<DataXPReceiveNormal>();
        rec->name = name;
        // Read as optional so that a missing formula and an empty one give the same message,
        // naming the record.
        std::string formula = r.Optional("formula").String();
        if (formula.empty()) {
            r.Error("receive record \"" + name + "\" has no formula");
        } else if (!d.formulas.count(formula)) {
            r.Field("formula").Error("receive record \"" + name + "\" names the formula \"" + formula +
                                     "\", which is not listed under formulas");
        } else {
            // Indexing is fine only after the count check above: on an unknown name, operator[]
            // would insert a null formula into the map.
            rec->selectedXPFormula = d.formulas[formula];
        }
        rec->maxLevel = r.Optional("maxLevel").Int(rec->maxLevel);
        // Only a value written in the file is checked: 0 is reported, 1 passes, and an absent key
        // leaves the class default as it is.
        if (r.Has("maxLevel") && rec->maxLevel <= 0)
            r.Field("maxLevel")
                .Error("receive record \"" + name + "\" needs a maxLevel of 1 or more, got " +
                       std::to_string(rec->maxLevel));
        rec->difficultyMultiplier = r.Optional("difficultyMultiplier").FloatAtLeast(0, rec->difficultyMultiplier);
        rec->setProgressToZeroOnReachingMaxLevel = r.Optional("setProgressToZeroOnReachingMaxLevel").Bool(false);
        // Stored even after an error, so a receiver naming this record is not also told that it is
        // not listed.
        d.receives[name] = rec;
    });
}

// How granters find their receivers: everything in a runtime set, or what stands in an area.
void ReadGrantMethods(DataReader root, XPData& d) {
    root.Optional("grantMethods").ForEachField([&](const std::string& name, DataReader r) {
        r.AllowOnly({"kind", "radius", "runtimeSet", "layers"});
        int kind = r.Field("kind").OneOf({"allInRuntimeSet", "inAnArea"}, 0);
        std::shared_ptr<DataXPGrant> g;
        if (kind == 0) {
            auto all = std::make_shared<DataXPGrantAllInRuntimeSet>();
            std::string set = r.Field("runtimeSet").String();
            if (!set.empty() && !d.runtimeSets.count(set))
                r.Field("runtimeSet")
                    .Error("grant method \"" + name + "\" names the runtime set \"" + set +
                           "\", which is not listed under runtimeSets");
            // An unknown name gives null here, and the grant method returns at once when its set
            // is null.
            all->canReceiveXPSet = d.Find(d.runtimeSets, set);
            g = all;
        } else {
            auto area = std::make_shared<DataXPGrantInAnArea>();
            // The signed number is reinterpreted as a bit mask: -1 becomes 0xFFFFFFFF, with all 32
            // bits set.
            area->layersToCheckForReceiveXP = uint32_t(r.Optional("layers").Int(0));
            g = area;
        }
        g->name = name;
        g->radius = r.Optional("radius").FloatAtLeast(0, 0);
        d.grantMethods[name] = g;
    });
}

// The receivers: a receive record and a runtime set each, both listed above.
void ReadReceivers(DataReader root, XPData& d) {
    root.Optional("receivers").ForEachField([&](const std::string& name, DataReader r) {
        r.AllowOnly({"receive", "runtimeSet", "resetXPWhenEnabled"});
        // Settings keep names, not pointers; Configure resolves them when a component is filled.
        XPReceiverSettings s;
        s.name = name;
        s.receive = r.Optional("receive").String();
        s.runtimeSet = r.Optional("runtimeSet").String();
        s.resetXPWhenEnabled = r.Optional("resetXPWhenEnabled").Bool(false);
        if (s.runtimeSet.empty())
            r.Error("receiver \"" + name + "\" has no runtime set");
        else if (!d.runtimeSets.count(s.runtimeSet))
            r.Field("runtimeSet")
                .Error("receiver \"" + name + "\" names the runtime set \"" + s.runtimeSet +
                       "\", which is not listed under runtimeSets");
        if (s.receive.empty())
            r.Error("receiver \"" + name + "\" has no receive record");
        else if (!d.receives.count(s.receive))
            r.Field("receive").Error("receiver \"" + name + "\" names the receive record \"" + s.receive +
                                     "\", which is not listed under receives");
        d.receivers[name] = s;
    });
}

// The granters: a grant method (listed above), an amount and an optional interval.
void ReadGranters(DataReader root, XPData& d) {
    root.Optional("granters").ForEachField([&](const std::string& name, DataReader r) {
        r.AllowOnly({"grantMethod", "experience", "useInterval", "interval"});
        XPGranterSettings s;
        s.name = name;
        s.grantMethod = r.Optional("grantMethod").String();
        // Left out, experience stays at the 10 declared in XPGranterSettings and so passes the
        // check below.
        s.experience = r.Optional("experience").Int(s.experience);
        s.useInterval = r.Optional("useInterval").Bool(false);
        s.interval = r.Optional("interval").Float(s.interval);
        if (s.grantMethod.empty())
            r.Error("granter \"" + name + "\" has no grant method");
        else if (!d.grantMethods.count(s.grantMethod))
            r.Field("grantMethod")
                .Error("granter \"" + name + "\" names the grant method \"" + s.grantMethod +
                       "\", which is not listed under grantMethods");
        if (s.experience <= 0)
            r.Error("granter \"" + name + "\" needs an experience of 1 or more, got " + std::to_string(s.experience));
        // The interval matters only when it is used: 0 with useInterval false passes. When used,
        // it is the only wait in the endless granting loop.
        if (s.useInterval && s.interval <= 0)
            r.Error("granter \"" + name + "\" uses an interval, which must be above 0, got " +
                    r.Optional("interval").Describe());
        d.granters[name] = s;
    });
}

} // namespace

XPData XPData::Read(const DataFile& file) {
    XPData d;
    DataReader root = file.Root();
    // Without a root the result is an empty set of records, and no section is asked for its
    // required fields.
    if (!root.Exists()) return d;
    root.AllowOnly({"formulas", "receives", "runtimeSets", "grantMethods", "receivers", "granters"});
    // In this order: each section names records of the ones before it.
    ReadFormulas(root, d);
    ReadRuntimeSets(root, d);
    ReadReceives(root, d);
    ReadGrantMethods(root, d);
    ReadReceivers(root, d);
    ReadGranters(root, d);
    return d;
}

namespace {
// Overwrites the target even when there are errors; the returned list is what tells the table
// whether to take the result.
std::vector<DataError> ReadXP(const DataFile& file, XPData& into) {
    into = XPData::Read(file);
    return file.Errors();
}
} // namespace

// Being constexpr, the table is initialised before any dynamic initialiser runs, so Global can be
// called from one. The extern declaration in the header gives it external linkage, which a
// constexpr variable would not have by itself.
constexpr DataTable<XPData> kXPTable{
    .name = "xp", .file = XPData::kFile, .read = ReadXP, .onError = DataTableOnError::KeepPrevious};

// Call this before the receiver wakes and is enabled: Awake passes the receiver to the record's
// Init, and OnEnable joins the set. Swapping the set on an enabled receiver would leave its
// pointer in the old one, since OnDisable removes it from the current set only. An unknown name
// leaves the receiver untouched.
bool XPData::Configure(XPReceiver& receiver, const std::string& receiverName) const {
    auto it = receivers.find(receiverName);
    if (it == receivers.end()) return false;
    // The pointer is shared, not the contents copied: receivers naming the same record share one
    // level and one XP count, and the record holds a single caller.
    receiver.xpCalculationMethod = Find(receives, it->second.receive);
    receiver.canReceiveXPSet = Find(runtimeSets, it->second.runtimeSet);
    receiver.resetXPWhenEnabled = it->second.resetXPWhenEnabled;
    return true;
}

// Call this before the granter is enabled: its coroutine tests useInterval once, at the start, and
// ends if it is false. The interval, amount and method are read again on each round, so later
// changes to those do take effect.
bool XPData::Configure(XPGranter& granter, const std::string& granterName) const {
    auto it = granters.find(granterName);
    if (it == granters.end()) return false;
    granter.xpGrantMethod = Find(grantMethods, it->second.grantMethod);
    granter.experience = it->second.experience;
    granter.useInterval = it->second.useInterval;
    granter.interval = it->second.interval;
    return true;
}

} // namespace horde
