#pragma once
// The saved profile's storage layer: composes the stored key from the caller's
// key, a type word and the package identifier, and reads or writes it through
// the sealed store. Every write is flushed before it returns.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/StoreResult.h"

namespace horde {

class UtilGame {
public:
    static constexpr const char* kDefaultPackageIdentifier = "org.horde.game";
    static constexpr const char* KEY_REMOVEADS = "KEY_REMOVEADS";
    static constexpr const char* KEY_INSTALL = "KEY_INSTALL";
    static constexpr const char* KEY_TIME_IOS = "KEY_TIME_IOS";
    static constexpr const char* url_rate = "market://details?id=";

    // The package identifier is a setting (data/app.json); two identifiers never
    // see each other's values.
    static void SetPackageIdentifier(std::string identifier);
    static const std::string& PackageIdentifier();

    // key + "_" + type + "_" + package identifier
    static std::string TypedKey(std::string_view key, std::string_view type);
    // key + "_none_" + package identifier
    static std::string PlainKey(std::string_view key);

    static void SetDataInt(std::string_view key, int value, std::string_view type);
    static int GetDataInt(std::string_view key, int defaultValue, std::string_view type);
    // Adds delta (saturating) to the stored value and returns the new one.
    static int AddDataInt(std::string_view key, int delta, int defaultValue, std::string_view type);
    static void SetDataBool(std::string_view key, bool value, std::string_view type);
    static bool GetDataBool(std::string_view key, bool defaultValue, std::string_view type);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // Why progress is not reaching the disk right now (full, read-only, ...);
    // empty while every change is saved. The game keeps such changes in memory
    // and saves them at the next change that goes through.
    static std::optional<StoreErrorKind> Unsaved_Progress_Reason();

    static bool IsConnectionNetwork();

    // [SECTION] A replayed run's view of the profile
    // While a run is replayed, its reads see the values its record began with
    // plus its own writes, and nothing reaches the disk: the disk already holds
    // what the part played before saved (and, after a resume, more). Ending the
    // view with saveWrites saves the last value of every key the replay wrote,
    // so the profile then holds what the uninterrupted run would have saved by
    // the same moment: every value is written whole, so saving one again that
    // was saved before the cut changes nothing, and one lost in the cut is saved now.
    using StoredValue = std::variant<int, bool, std::string>;
    using StoredValues = std::map<std::string, StoredValue, std::less<>>; // by stored key (TypedKey, PlainKey)
    static void BeginReplayView(StoredValues startValues);
    static void EndReplayView(bool saveWrites);
    static bool InReplayView();
};

} // namespace horde
