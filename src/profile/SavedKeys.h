#pragma once
// Every key the profile stores, in one list: its name on disk, the store it
// goes to, its type and the value a fresh install reads. DataSaved reads and
// writes them (and nothing else does), so a new setting is one line here and
// its pair of calls there.
//
//     int coins = DataSaved::Get(SavedKeys::Coin);
//     DataSaved::Set(SavedKeys::SkillEffectOpacity, 60);
#include <array>
#include <string_view>
#include <variant>

namespace horde {

// Where a key is kept.
//   Sealed: the tamper-resistant store, under key + "_none_" + the package
//           identifier (UtilGame composes it), so a hand edit reads as the default.
//   Plain:  the plain settings store under the bare key: the reminders' day
//           counters, which a phone's notification service reads without the seal.
enum class KeyStore { Sealed, Plain };
enum class KeyType { Int, Bool, String };

template <class T> struct SavedKey {
    const char* name;
    KeyStore store;
    T fallback;
};

// One row of the list, for checks and tools that walk every key.
struct SavedKeyInfo {
    const char* name;
    KeyStore store;
    KeyType type;
    std::variant<int, bool, std::string_view> fallback;
};

// Bounds of the settings the screen offers. Volumes are percent of full
// loudness; the skill effects never go fully clear, so a player still sees
// where their own blows land.
struct SettingBounds {
    static constexpr int kVolumeMin = 0, kVolumeMax = 100;
    static constexpr int kSkillOpacityMin = 25, kSkillOpacityMax = 100;
    static constexpr int kWindowMin = 160, kWindowMax = 16384; // pixels
};

// name in code, name on disk, store, C++ type, KeyType, default
#define HORDE_SAVED_KEYS(X)                                                                                            \
    /* the coin bank and revive coins */                                                                               \
    X(Coin, "key_coin", Sealed, int, Int, 0)                                                                           \
    X(ReviveCoin, "key_revive_coin", Sealed, int, Int, 0)                                                              \
    /* the map to play and the run's counters */                                                                       \
    X(LoadingMapIndex, "key_loading_map_index", Sealed, int, Int, 0)                                                   \
    X(CurrentLevel, "Key_Current_Level", Sealed, int, Int, 0)                                                          \
    X(SumEnemyDie, "key_Sum_Enemy_Die", Sealed, int, Int, 0)                                                           \
    X(TypeMapPlaying, "KEY_Type_Map_Playing", Sealed, int, Int, 0)                                                     \
    X(CoinInGame, "key_Coin_In_Game", Sealed, int, Int, 0)                                                             \
    /* records */                                                                                                      \
    X(HighestTimeScore, "KEY_Highest_Time_Score", Sealed, int, Int, 0)                                                 \
    X(PlayGameTime, "key_play_game_time", Sealed, int, Int, 0)                                                         \
    X(PlayerWinFailTime, "key_player_win_fail_time", Sealed, int, Int, 0)                                              \
    /* purchases and first-launch state */                                                                             \
    X(RemoveAds, "KEY_REMOVEADS", Sealed, bool, Bool, false)                                                           \
    X(Install, "KEY_INSTALL", Sealed, bool, Bool, false)                                                               \
    X(CompleteTutorial, "KEY_Is_Complete_Tutorial", Sealed, bool, Bool, false)                                         \
    /* sound and language */                                                                                           \
    X(StatusSound, "KEY_Status_Sound", Sealed, bool, Bool, true)                                                       \
    X(StatusMusic, "KEY_Status_Music", Sealed, bool, Bool, true)                                                       \
    X(CurrentLanguage, "Current_Language", Sealed, std::string_view, String, "English")                                \
    X(SoundVolume, "KEY_Sound_Volume", Sealed, int, Int, 100)                                                          \
    X(MusicVolume, "KEY_Music_Volume", Sealed, int, Int, 100)                                                          \
    /* the window: 0 x 0 means "the default size" */                                                                   \
    X(Fullscreen, "KEY_Fullscreen", Sealed, bool, Bool, false)                                                         \
    X(WindowWidth, "KEY_Window_Width", Sealed, int, Int, 0)                                                            \
    X(WindowHeight, "KEY_Window_Height", Sealed, int, Int, 0)                                                          \
    /* clarity */                                                                                                      \
    X(DamageNumbers, "KEY_Damage_Numbers", Sealed, bool, Bool, true)                                                   \
    X(ScreenShake, "KEY_Screen_Shake", Sealed, bool, Bool, true)                                                       \
    X(LimitFlashes, "KEY_Limit_Flashes", Sealed, bool, Bool, true)                                                     \
    X(SkillEffectOpacity, "KEY_Skill_Effect_Opacity", Sealed, int, Int, 100)                                           \
    /* the reminders' progress */                                                                                      \
    X(NotificationDayFirst, "KEY_NOTIFICATION_DAY_FIRST_CONNECTED", Plain, std::string_view, String, "")               \
    X(NotificationDay, "KEY_NOTIFICATION_DAY_VESKARO_CONNECTED", Plain, int, Int, 0)

namespace SavedKeys {
#define HORDE_SAVED_KEY_CONSTANT(id, name, store, type, kind, fallback)                                                \
    inline constexpr SavedKey<type> id{name, KeyStore::store, fallback};
HORDE_SAVED_KEYS(HORDE_SAVED_KEY_CONSTANT)
#undef HORDE_SAVED_KEY_CONSTANT

#define HORDE_SAVED_KEY_ROW(id, name, store, type, kind, fallback)                                                     \
    SavedKeyInfo{name, KeyStore::store, KeyType::kind, type(fallback)},
inline constexpr std::array kAll{HORDE_SAVED_KEYS(HORDE_SAVED_KEY_ROW)};
#undef HORDE_SAVED_KEY_ROW
} // namespace SavedKeys

} // namespace horde
