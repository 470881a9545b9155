/*
 * Gives each saved value its own named operations and sends them through the typed Get and Set at
 * the end, which pick the store from the key: the plain settings store, or UtilGame for sealed
 * keys. Reads fall back to the key's default when no profile is open. Setters for the coin bank,
 * kills and run coins write first and then raise a shared signal, because listeners read the
 * profile again when it fires. The reminder operations talk to the plain store directly and accept
 * another one in its place. The last two functions turn the sealed values into JSON for a run's
 * record and back into stored keys.
 */
#include "profile/DataSaved.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/storage/Profile.h"
#include "platform/storage/SettingsStore.h"
#include "profile/UtilGame.h"

namespace horde {
namespace {
// A store passed in wins, even with a profile open. The result is null when none is given and no
// profile is open, so callers test it before use.
SettingsStore* PlainStore(SettingsStore* given) {
    if (given) return given;
    return Profile::IsOpen() ? &Profile::Settings() : nullptr;
}

// A plain-store write the disk refused is logged: the reminders go on from
// what is in memory, as every other setting does.
bool Checked(const Result<void>& written, const char* key) {
    if (written) return true;
    Log::Error(std::string("Cannot save ") + key + ": " + written.Error().Describe());
    return false;
}

// Counters that only grow stop at the largest int instead of wrapping (signed
// overflow is undefined, and a wrapped play time or coin bank turns negative).
int SaturatingAdd(int value, int delta) {
    int sum = 0;
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    // The sign of delta tells which end was crossed, since an addition can only pass the maximum
    // when delta is positive: 2147483640 + 10 gives 2147483647.
    return delta > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
int SaturatingSub(int value, int delta) {
    int difference = 0;
    if (!__builtin_sub_overflow(value, delta, &difference)) return difference;
    // The signs are the other way round from SaturatingAdd: taking away a negative number makes
    // the value grow, so that overflow stops at the maximum.
    return delta < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
} // namespace

// A static local is built on first call and lasts until the program ends, so a display can take
// the signal before any DataSaved exists and keep it after the component is gone. The other two
// signals work the same way.
Bool_Global_Variable& DataSaved::CoinChangeSignal() {
    static Bool_Global_Variable s;
    return s;
}
Bool_Global_Variable& DataSaved::SumEnemyDieSignal() {
    static Bool_Global_Variable s;
    return s;
}
Bool_Global_Variable& DataSaved::CoinInGameSignal() {
    static Bool_Global_Variable s;
    return s;
}

void DataSaved::Awake() {
    Singleton<DataSaved>::Awake();
    // The base Awake must run first, as it settles which object is the instance. An object that is
    // not the instance leaves here with null signals, and its Notify calls then do nothing.
    if (Instance() != this) return;
    m_Live_Data_Coin_Change = &CoinChangeSignal();
    m_Live_Data_Sum_Enemy_Die = &SumEnemyDieSignal();
    m_Live_Data_Coin_In_Game = &CoinInGameSignal();
}

void DataSaved::Notify_Data_Coin_Change() {
    // The value passed is of no interest: SetValue raises the event on every call, so repeating
    // true still reaches the listeners.
    if (m_Live_Data_Coin_Change) m_Live_Data_Coin_Change->SetValue(true);
}
void DataSaved::Notify_Data_Sum_Enemy_Die() {
    if (m_Live_Data_Sum_Enemy_Die) m_Live_Data_Sum_Enemy_Die->SetValue(true);
}
void DataSaved::Notify_Data_Coin_In_Game() {
    if (m_Live_Data_Coin_In_Game) m_Live_Data_Coin_In_Game->SetValue(true);
}

// [SECTION] Coin bank
int DataSaved::Get_Sum_Coin() { return Get(SavedKeys::Coin); }

void DataSaved::Set_Coin(int value, bool isNotify) {
    Set(SavedKeys::Coin, value);
    // Must follow the write, or listeners would read the old amount. With no instance the value is
    // still stored and only the signal is left out.
    if (isNotify && Instance()) Instance()->Notify_Data_Coin_Change();
}

void DataSaved::Increase_Coin(int value, bool isNotify) {
    // Zero and negative amounts neither write nor signal; coins are taken off through
    // Decrease_Coin.
    if (value <= 0) return;
    Set_Coin(SaturatingAdd(Get_Sum_Coin(), value), isNotify);
}

void DataSaved::Decrease_Coin(int value, bool isNotify) {
    // The bank stops at zero: 30 coins less 50 gives -20, stored as 0. The shortfall is not
    // reported, so a caller that needs the full price must compare with Get_Sum_Coin first.
    Set_Coin(std::max(0, SaturatingSub(Get_Sum_Coin(), value)), true);
}

// [SECTION] Revive coins
int DataSaved::Get_Revive_Coin() { return Get(SavedKeys::ReviveCoin); }
void DataSaved::Set_Revive_Coin(int number) { Set(SavedKeys::ReviveCoin, number); }
// Reads, adds and writes back, stopping at the limits of int instead of wrapping.
void DataSaved::Add_Revive_Coin(int number) { Set_Revive_Coin(SaturatingAdd(Get_Revive_Coin(), number)); }

// [SECTION] Map and level
int DataSaved::Get_Loading_Map_Index() { return Get(SavedKeys::LoadingMapIndex); }
void DataSaved::Set_Loading_Map_Index(int index) { Set(SavedKeys::LoadingMapIndex, index); }
int DataSaved::Get_Current_Level() { return Get(SavedKeys::CurrentLevel); }
void DataSaved::Set_Current_Level(int level) { Set(SavedKeys::CurrentLevel, level); }
void DataSaved::Increase_Current_Level(int delta) { Set_Current_Level(SaturatingAdd(Get_Current_Level(), delta)); }
void DataSaved::Decrease_Current_Level(int delta) {
    // Levels do not go below 0: level 2 lowered by 5 is stored as 0.
    Set_Current_Level(std::max(0, SaturatingSub(Get_Current_Level(), delta)));
}
int DataSaved::Get_Type_Map_Playing() { return Get(SavedKeys::TypeMapPlaying); }
void DataSaved::Set_Type_Map_Playing(int type) { Set(SavedKeys::TypeMapPlaying, type); }

// [SECTION] Run counters
int DataSaved::Get_Sum_Enemy_Die() { return Get(SavedKeys::SumEnemyDie); }

void DataSaved::Set_Sum_Enemy_Die(int value, bool isNotify) {
    Set(SavedKeys::SumEnemyDie, value);
    if (isNotify && Instance()) Instance()->Notify_Data_Sum_Enemy_Die();
}

// With an open profile and a key outside the plain store, the increase itself goes to UtilGame in
// one call, with the default to start from. Otherwise it is the usual read, add and write.
void DataSaved::Increase_Sum_Enemy_Die(int value, bool isNotify) {
    if (value <= 0) return;
    const SavedKey<int>& key = SavedKeys::SumEnemyDie;
    if (Profile::IsOpen() && key.store != KeyStore::Plain) {
        UtilGame::AddDataInt(key.name, value, key.fallback, kType);
        // This path does not pass through Set_Sum_Enemy_Die, so it has to raise the signal itself,
        // again after the write.
        if (isNotify && Instance()) Instance()->Notify_Data_Sum_Enemy_Die();
        return;
    }
    Set_Sum_Enemy_Die(SaturatingAdd(Get_Sum_Enemy_Die(), value), isNotify);
}

int DataSaved::Get_Coin_In_Game() { return Get(SavedKeys::CoinInGame); }

void DataSaved::Set_Coin_In_Game(int value, bool isNotify) {
    Set(SavedKeys::CoinInGame, value);
    if (isNotify && Instance()) Instance()->Notify_Data_Coin_In_Game();
}

void DataSaved::Increase_Coin_In_Game(int value, bool isNotify) {
    // As with the coin bank, an amount of zero or less changes nothing and raises no signal.
    if (value <= 0) return;
    Set_Coin_In_Game(SaturatingAdd(Get_Coin_In_Game(), value), isNotify);
}

// [SECTION] Records and statistics
int DataSaved::Get_Highest_Time_Score() { return Get(SavedKeys::HighestTimeScore); }
// Stores the value without comparing it with the old record; the caller decides whether the new
// time is better.
void DataSaved::Set_Highest_Time_Score(int seconds) { Set(SavedKeys::HighestTimeScore, seconds); }
int DataSaved::Get_Play_Game_Time() { return Get(SavedKeys::PlayGameTime); }
void DataSaved::Set_Play_Game_Time(int seconds) { Set(SavedKeys::PlayGameTime, seconds); }
// The argument is the time to add, not the new total, which Set_Play_Game_Time takes.
void DataSaved::Increase_Play_Game_Time(int seconds) {
    Set_Play_Game_Time(SaturatingAdd(Get_Play_Game_Time(), seconds));
}
int DataSaved::Get_Player_Win_Fail_Time() { return Get(SavedKeys::PlayerWinFailTime); }
void DataSaved::Set_Player_Win_Fail_Time(int number) { Set(SavedKeys::PlayerWinFailTime, number); }
void DataSaved::Increase_Player_Win_Fail_Time(int number) {
    Set_Player_Win_Fail_Time(SaturatingAdd(Get_Player_Win_Fail_Time(), number));
}

// [SECTION] Settings
bool DataSaved::Get_Status_Sound() { return Get(SavedKeys::StatusSound); }
void DataSaved::Set_Status_Sound(bool on) { Set(SavedKeys::StatusSound, on); }
bool DataSaved::Get_Status_Music() { return Get(SavedKeys::StatusMusic); }
void DataSaved::Set_Status_Music(bool on) { Set(SavedKeys::StatusMusic, on); }
// True when either switch is on; it is worked out from the two on each call and has no stored
// value of its own.
bool DataSaved::Get_Status_All_Sound() { return Get_Status_Music() ? true : Get_Status_Sound(); }
std::string DataSaved::Get_Current_Language() { return Get(SavedKeys::CurrentLanguage); }
void DataSaved::Set_Current_Language(const std::string& language) { Set(SavedKeys::CurrentLanguage, language); }

bool DataSaved::Is_Vietnamese_Lang() {
    // Asks Localization for the language in use, not the saved key, and compares in lower case so
    // that "Vietnamese" matches too.
    std::string lang = Localization::CurrentLanguage();
    // The unsigned char matters: std::tolower is undefined for negative values, which the bytes of
    // a non-ASCII name can be where char is signed.
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lang == "vietnamese";
}

bool DataSaved::Get_Is_Remove_Ads() { return Get(SavedKeys::RemoveAds); }
void DataSaved::Set_Is_Remove_Ads(bool removed) { Set(SavedKeys::RemoveAds, removed); }
bool DataSaved::Get_Is_Complete_Tutorial() { return Get(SavedKeys::CompleteTutorial); }
void DataSaved::Set_Is_Complete_Tutorial(bool done) { Set(SavedKeys::CompleteTutorial, done); }
bool DataSaved::Get_Is_Installed() { return Get(SavedKeys::Install); }
void DataSaved::Set_Is_Installed(bool installed) { Set(SavedKeys::Install, installed); }

// [SECTION] Volumes, window and clarity
namespace {
// Applied on both reading and writing, so a stored number outside the bounds, whatever put it
// there, still reaches callers within them.
int Volume(int percent) { return std::clamp(percent, SettingBounds::kVolumeMin, SettingBounds::kVolumeMax); }
int WindowSide(int pixels) {
    // 0 stays "not remembered"; anything else is a size a window can have.
    return pixels <= 0 ? 0 : std::clamp(pixels, SettingBounds::kWindowMin, SettingBounds::kWindowMax);
}
} // namespace

int DataSaved::Get_Sound_Volume() { return Volume(Get(SavedKeys::SoundVolume)); }
void DataSaved::Set_Sound_Volume(int percent) { Set(SavedKeys::SoundVolume, Volume(percent)); }
int DataSaved::Get_Music_Volume() { return Volume(Get(SavedKeys::MusicVolume)); }
void DataSaved::Set_Music_Volume(int percent) { Set(SavedKeys::MusicVolume, Volume(percent)); }
bool DataSaved::Get_Fullscreen() { return Get(SavedKeys::Fullscreen); }
void DataSaved::Set_Fullscreen(bool fullscreen) { Set(SavedKeys::Fullscreen, fullscreen); }
int DataSaved::Get_Window_Width() { return WindowSide(Get(SavedKeys::WindowWidth)); }
int DataSaved::Get_Window_Height() { return WindowSide(Get(SavedKeys::WindowHeight)); }
// Each side is limited on its own and saved by its own write, so the proportions may change at the
// bounds. A side of zero or less is stored as 0, which forgets it.
void DataSaved::Set_Window_Size(int width, int height) {
    Set(SavedKeys::WindowWidth, WindowSide(width));
    Set(SavedKeys::WindowHeight, WindowSide(height));
}
bool DataSaved::Get_Show_Damage_Numbers() { return Get(SavedKeys::DamageNumbers); }
void DataSaved::Set_Show_Damage_Numbers(bool show) { Set(SavedKeys::DamageNumbers, show); }
bool DataSaved::Get_Screen_Shake() { return Get(SavedKeys::ScreenShake); }
void DataSaved::Set_Screen_Shake(bool on) { Set(SavedKeys::ScreenShake, on); }
bool DataSaved::Get_Limit_Flashes() { return Get(SavedKeys::LimitFlashes); }
void DataSaved::Set_Limit_Flashes(bool on) { Set(SavedKeys::LimitFlashes, on); }
// Clamped on the way out as well as in, like the volumes.
int DataSaved::Get_Skill_Effect_Opacity() {
    return std::clamp(Get(SavedKeys::SkillEffectOpacity), SettingBounds::kSkillOpacityMin,
                      SettingBounds::kSkillOpacityMax);
}
void DataSaved::Set_Skill_Effect_Opacity(int percent) {
    Set(SavedKeys::SkillEffectOpacity,
        std::clamp(percent, SettingBounds::kSkillOpacityMin, SettingBounds::kSkillOpacityMax));
}

// [SECTION] The reminders' progress
bool DataSaved::Has_Notification_Day_First(SettingsStore* store) {
    SettingsStore* s = PlainStore(store);
    return s && s->HasKey(SavedKeys::NotificationDayFirst.name);
}
std::string DataSaved::Get_Notification_Day_First(SettingsStore* store) {
    const auto& key = SavedKeys::NotificationDayFirst;
    SettingsStore* s = PlainStore(store);
    return s ? s->GetString(key.name, key.fallback) : std::string(key.fallback);
}
// True only once the store has accepted the write. A missing store and a refused write both give
// false, but only the refusal is logged.
bool DataSaved::Set_Notification_Day_First(const std::string& when, SettingsStore* store) {
    SettingsStore* s = PlainStore(store);
    return s && Checked(s->SetString(SavedKeys::NotificationDayFirst.name, when), SavedKeys::NotificationDayFirst.name);
}
// With no store this gives the key's default, the same answer as for a day never saved.
int DataSaved::Get_Notification_Day(SettingsStore* store) {
    const auto& key = SavedKeys::NotificationDay;
    SettingsStore* s = PlainStore(store);
    return s ? s->GetInt(key.name, key.fallback) : key.fallback;
}
bool DataSaved::Set_Notification_Day(int day, SettingsStore* store) {
    SettingsStore* s = PlainStore(store);
    return s && Checked(s->SetInt(SavedKeys::NotificationDay.name, day), SavedKeys::NotificationDay.name);
}

// [SECTION] Any key of the list
// The sealed keys all go through UtilGame, which composes the stored name,
// flushes each write and keeps a refused one in memory. Without a profile (a
// scene built by a test, a tool) a read is the default: a setting read at each
// hit must not need one. A write without one stays the mistake it is.
int DataSaved::Get(const SavedKey<int>& key) {
    if (!Profile::IsOpen()) return key.fallback;
    if (key.store == KeyStore::Plain) {
        SettingsStore* s = PlainStore(nullptr);
        return s ? s->GetInt(key.name, key.fallback) : key.fallback;
    }
    // Integers carry kType into their stored name, while booleans and strings below use the key's
    // name alone. StoredValuesFrom keeps the same split, so a change here has to be made there
    // too.
    return UtilGame::GetDataInt(key.name, key.fallback, kType);
}
bool DataSaved::Get(const SavedKey<bool>& key) {
    if (!Profile::IsOpen()) return key.fallback;
    if (key.store == KeyStore::Plain) {
        SettingsStore* s = PlainStore(nullptr);
        return s ? s->GetBool(key.name, key.fallback) : key.fallback;
    }
    return UtilGame::GetBool(key.name, key.fallback);
}
std::string DataSaved::Get(const SavedKey<std::string_view>& key) {
    if (!Profile::IsOpen()) return std::string(key.fallback);
    if (key.store == KeyStore::Plain) {
        SettingsStore* s = PlainStore(nullptr);
        return s ? s->GetString(key.name, key.fallback) : std::string(key.fallback);
    }
    return UtilGame::GetString(key.name, key.fallback);
}
void DataSaved::Set(const SavedKey<int>& key, int value) {
    if (key.store == KeyStore::Plain) {
        // Nothing is returned to the caller: a refused plain write shows up only in the log,
        // through Checked.
        if (SettingsStore* s = PlainStore(nullptr)) Checked(s->SetInt(key.name, value), key.name);
        return;
    }
    UtilGame::SetDataInt(key.name, value, kType);
}
void DataSaved::Set(const SavedKey<bool>& key, bool value) {
    if (key.store == KeyStore::Plain) {
        if (SettingsStore* s = PlainStore(nullptr)) Checked(s->SetBool(key.name, value), key.name);
        return;
    }
    UtilGame::SetBool(key.name, value);
}
void DataSaved::Set(const SavedKey<std::string_view>& key, std::string_view value) {
    if (key.store == KeyStore::Plain) {
        if (SettingsStore* s = PlainStore(nullptr)) Checked(s->SetString(key.name, value), key.name);
        return;
    }
    UtilGame::SetString(key.name, value);
}

// [SECTION] A run's starting values

// Every sealed key of the list, as it reads now. The plain store's keys (the
// reminders' days) are not read by a run.
nlohmann::json DataSaved::RunStartValues() {
    // Made as objects from the start because a default json value is null; a kind without keys is
    // then recorded as an empty object.
    nlohmann::json ints = nlohmann::json::object(), bools = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    for (const SavedKeyInfo& key : SavedKeys::kAll) {
        if (key.store != KeyStore::Sealed) continue;
        // The list holds keys of mixed types, so each is rebuilt as a typed key to reach the
        // matching Get. The type tag must agree with the kind of fallback held, or std::get
        // throws.
        switch (key.type) {
        case KeyType::Int:
            ints[key.name] = Get(SavedKey<int>{key.name, key.store, std::get<int>(key.fallback)});
            break;
        case KeyType::Bool:
            bools[key.name] = Get(SavedKey<bool>{key.name, key.store, std::get<bool>(key.fallback)});
            break;
        case KeyType::String:
            strings[key.name] =
                Get(SavedKey<std::string_view>{key.name, key.store, std::get<std::string_view>(key.fallback)});
            break;
        }
    }
    // The library reads a list of pairs that each begin with a string as an object, so this yields
    // three named groups and not an array.
    return {{"ints", ints}, {"bools", bools}, {"strings", strings}};
}

// Reads the groups RunStartValues writes and is lenient about their content: a missing group, one
// that is not an object, or an entry of the wrong type is skipped without an error. From ints
// holding a: 5 and b: 1.5, only a is kept, under its typed name.
UtilGame::StoredValues DataSaved::StoredValuesFrom(const nlohmann::json& values) {
    UtilGame::StoredValues out;
    auto each = [&](const char* kind, auto&& put) {
        if (auto it = values.find(kind); it != values.end() && it->is_object())
            for (auto v = it->begin(); v != it->end(); ++v)
                put(v.key(), v.value());
    };
    each("ints", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_number_integer()) out[UtilGame::TypedKey(k, kType)] = v.get<int>();
    });
    // RunStartValues writes no group of this name. Where a record has one, its booleans are stored
    // under typed names as the integers are, and come after them, so a boolean replaces an integer
    // of the same name.
    each("typed_bools", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_boolean()) out[UtilGame::TypedKey(k, kType)] = v.get<bool>();
    });
    each("bools", [&](const std::string& k, const nlohmann::json& v) {
        // Plain names here and for the strings, matching the way Get reads both kinds without
        // kType.
        if (v.is_boolean()) out[UtilGame::PlainKey(k)] = v.get<bool>();
    });
    each("strings", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_string()) out[UtilGame::PlainKey(k)] = v.get<std::string>();
    });
    return out;
}

} // namespace horde
