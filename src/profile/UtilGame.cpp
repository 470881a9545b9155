#include "profile/UtilGame.h"

#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/storage/Profile.h"

#include <functional>
#include <limits>
#include <set>

namespace horde {
namespace {

std::string& Identifier() {
    static std::string id = UtilGame::kDefaultPackageIdentifier;
    return id;
}

// Kinds of save failure already in the log during the current run of
// failures. A full disk fails every write of a run (hundreds of them); one
// line says it all.
std::set<StoreErrorKind>& LoggedFailures() {
    static std::set<StoreErrorKind> kinds;
    return kinds;
}

// Saves one value. One that cannot be saved is logged and the game goes on:
// the store keeps the value in memory, the player keeps playing with it, and
// the next write tries to save everything again.
void Save(const std::string& storedKey, const std::function<Result<void>()>& write) {
    const bool wasFailing = UtilGame::Unsaved_Progress_Reason().has_value();
    const Result<void> r = write();
    std::set<StoreErrorKind>& logged = LoggedFailures();
    if (!r) {
        if (!wasFailing) logged.clear(); // saving worked until now: a new run of failures
        if (logged.insert(r.Error().kind).second) {
            Log::Error("Cannot save " + storedKey + ": " + r.Error().Describe() +
                       "; progress is kept in memory and saved again at the next change (further failures of "
                       "this kind are not logged)");
        }
        return;
    }
    if (wasFailing && !UtilGame::Unsaved_Progress_Reason()) {
        logged.clear();
        Log::Info("Saving works again; progress kept in memory is saved");
    }
}

struct ReplayView {
    bool on = false;
    UtilGame::StoredValues values;
    std::set<std::string, std::less<>> written;
};
ReplayView& View() {
    static ReplayView v;
    return v;
}

template <class T> std::optional<T> ViewRead(const std::string& key) {
    ReplayView& v = View();
    auto it = v.values.find(key);
    if (it == v.values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

// True when the replay view took the write.
template <class T> bool ViewWrite(const std::string& key, T value) {
    ReplayView& v = View();
    if (!v.on) return false;
    v.values[key] = UtilGame::StoredValue(std::move(value));
    v.written.insert(key);
    return true;
}

// The stored key, built in a buffer kept from call to call: a kill reads and
// writes its counter, and a fresh string each time was an allocation per kill.
// One buffer per use, since a write's logging may read another key meanwhile.
const std::string& TypedKeyIn(std::string& buffer, std::string_view key, std::string_view type) {
    buffer.assign(key);
    buffer += '_';
    buffer += type;
    buffer += '_';
    buffer += Identifier();
    return buffer;
}
std::string& ReadKeyBuffer() {
    static std::string buffer;
    return buffer;
}
std::string& WriteKeyBuffer() {
    static std::string buffer;
    return buffer;
}
} // namespace

void UtilGame::BeginReplayView(StoredValues startValues) {
    ReplayView& v = View();
    v.on = true;
    v.values = std::move(startValues);
    v.written.clear();
}

bool UtilGame::InReplayView() { return View().on; }

void UtilGame::EndReplayView(bool saveWrites) {
    ReplayView view = std::move(View());
    View() = ReplayView{};
    if (!saveWrites || !Profile::IsOpen()) return;
    for (const std::string& key : view.written) {
        const StoredValue& value = view.values[key];
        Save(key, [&] {
            if (const int* i = std::get_if<int>(&value)) return Profile::Secure().SetInt(key, *i);
            if (const bool* b = std::get_if<bool>(&value)) return Profile::Secure().SetBool(key, *b);
            return Profile::Secure().SetString(key, std::get<std::string>(value));
        });
    }
}

void UtilGame::SetPackageIdentifier(std::string identifier) {
    Identifier() = identifier.empty() ? kDefaultPackageIdentifier : std::move(identifier);
}

const std::string& UtilGame::PackageIdentifier() { return Identifier(); }

std::string UtilGame::TypedKey(std::string_view key, std::string_view type) {
    std::string k(key);
    k += '_';
    k += type;
    k += '_';
    k += Identifier();
    return k;
}

std::string UtilGame::PlainKey(std::string_view key) { return std::string(key) + "_none_" + Identifier(); }

void UtilGame::SetDataInt(std::string_view key, int value, std::string_view type) {
    const std::string& k = TypedKeyIn(WriteKeyBuffer(), key, type);
    if (ViewWrite(k, value)) return;
    Save(k, [&] { return Profile::Secure().SetInt(k, value); });
}

int UtilGame::GetDataInt(std::string_view key, int defaultValue, std::string_view type) {
    const std::string& k = TypedKeyIn(ReadKeyBuffer(), key, type);
    if (View().on) return ViewRead<int>(k).value_or(defaultValue);
    return Profile::Secure().GetInt(k, defaultValue);
}

int UtilGame::AddDataInt(std::string_view key, int delta, int defaultValue, std::string_view type) {
    // One key built for the read and the write: the kill counter comes here for
    // every foe that dies, a thousand times in one blast.
    const std::string& k = TypedKeyIn(WriteKeyBuffer(), key, type);
    int value = View().on ? ViewRead<int>(k).value_or(defaultValue) : Profile::Secure().GetInt(k, defaultValue);
    int sum = 0;
    if (__builtin_add_overflow(value, delta, &sum))
        sum = delta > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    if (ViewWrite(k, sum)) return sum;
    Save(k, [&] { return Profile::Secure().SetInt(k, sum); });
    return sum;
}

void UtilGame::SetDataBool(std::string_view key, bool value, std::string_view type) {
    std::string k = TypedKey(key, type);
    if (ViewWrite(k, value)) return;
    Save(k, [&] { return Profile::Secure().SetBool(k, value); });
}

bool UtilGame::GetDataBool(std::string_view key, bool defaultValue, std::string_view type) {
    const std::string& k = TypedKeyIn(ReadKeyBuffer(), key, type);
    if (View().on) return ViewRead<bool>(k).value_or(defaultValue);
    return Profile::Secure().GetBool(k, defaultValue);
}

void UtilGame::SetBool(std::string_view key, bool value) {
    std::string k = PlainKey(key);
    if (ViewWrite(k, value)) return;
    Save(k, [&] { return Profile::Secure().SetBool(k, value); });
}

// The settings read at each hit (damage numbers, the flash limit) come here:
// the key is built in the kept buffer, as the counters' are.
bool UtilGame::GetBool(std::string_view key, bool defaultValue) {
    const std::string& k = TypedKeyIn(ReadKeyBuffer(), key, "none");
    if (View().on) return ViewRead<bool>(k).value_or(defaultValue);
    return Profile::Secure().GetBool(k, defaultValue);
}

void UtilGame::SetString(std::string_view key, std::string_view value) {
    std::string k = PlainKey(key);
    if (ViewWrite(k, std::string(value))) return;
    Save(k, [&] { return Profile::Secure().SetString(k, value); });
}

std::string UtilGame::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string& k = TypedKeyIn(ReadKeyBuffer(), key, "none");
    if (View().on) return ViewRead<std::string>(k).value_or(std::string(defaultValue));
    return Profile::Secure().GetString(k, defaultValue);
}

std::optional<StoreErrorKind> UtilGame::Unsaved_Progress_Reason() {
    if (!Profile::IsOpen()) return std::nullopt;
    const StoreError* trouble = Profile::Settings().SaveTrouble();
    if (!trouble) return std::nullopt;
    return trouble->kind;
}

bool UtilGame::IsConnectionNetwork() { return Network::IsReachable(); }

} // namespace horde
