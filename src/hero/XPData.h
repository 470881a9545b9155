#pragma once
// The levelling records authored with the game, read from data/xp.json:
// formulas, receive records, runtime sets, grant methods, and the settings of
// the receivers and granters that scenes place. The records are shared: the
// hero's receive record keeps its state across scene loads.
//
// Bad records are reported naming the record: a receive record without a
// formula or with maxLevel 0 or less, a receiver without its runtime set or
// receive record, a granter without its grant method, with experience 0 or
// less, or with useInterval set and an interval of 0 or less.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hero/DataXPFormula.h"
#include "hero/DataXPReceive.h"
#include "hero/XPGranter.h"
#include "hero/XPReceiver.h"
#include "platform/data/DataTable.h"

namespace horde {

struct XPReceiverSettings {
    std::string name;
    std::string receive; // receive record
    std::string runtimeSet;
    bool resetXPWhenEnabled = false;
};

struct XPGranterSettings {
    std::string name;
    std::string grantMethod;
    int experience = 10;
    bool useInterval = false;
    float interval = 1;
};

class XPData {
public:
    static constexpr const char* kFile = "xp.json";

    std::map<std::string, std::shared_ptr<DataXPFormula>> formulas;
    std::map<std::string, std::shared_ptr<DataXPReceive>> receives;
    std::map<std::string, std::shared_ptr<CanReceiveXPRuntimeSet>> runtimeSets;
    std::map<std::string, std::shared_ptr<DataXPGrant>> grantMethods;
    std::map<std::string, XPReceiverSettings> receivers;
    std::map<std::string, XPGranterSettings> granters;

    static XPData& Global();

    // Reads the records from an opened file; problems go to the file's errors.
    static XPData Read(const DataFile& file);

    // Fills a receiver from its settings; false when the name is not listed.
    bool Configure(XPReceiver& receiver, const std::string& receiverName) const;
    bool Configure(XPGranter& granter, const std::string& granterName) const;

    template <class T>
    std::shared_ptr<T> Find(const std::map<std::string, std::shared_ptr<T>>& m, const std::string& n) const {
        auto it = m.find(n);
        return it == m.end() ? nullptr : it->second;
    }
};

// data/xp.json, checked as "xp"; a file with errors is not taken.
extern const DataTable<XPData> kXPTable;

} // namespace horde
