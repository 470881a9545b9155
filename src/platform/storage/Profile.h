#pragma once
// The player's profile: the one saved-data file the game keeps, opened once at
// start-up and reached from anywhere through Profile::Settings() (plain
// settings) and Profile::Secure() (sealed progress: coins, unlocks, records).
//
// Both views share "<dir>/profile.db" and auto-flush: every write is committed
// before it returns, so a game killed at any moment keeps everything it saved.
// Once the engine runs frames, sealed progress is committed per frame instead:
// reads see a write at once, and CommitFrame(), which the engine calls at the
// end of every frame, seals each value that changed and commits them together
// (a frame that kills a thousand foes commits the kill count once, not a
// thousand times). A game killed at any moment then keeps everything committed
// and loses at most the writes of the frame it was killed in. Close() and
// StopFrameCommits() commit what is pending.
//
// The seal secret is never part of the code. It comes from the environment
// variable HORDE_SEAL_KEY when that is set and not empty (an even count of 32
// or more hex digits is decoded; any other text of 16 or more bytes is used as
// it is; anything shorter fails Open()), otherwise from "<dir>/seal.key":
// 32 random bytes made on the first open, readable by the player's account
// only. A seal.key with the wrong size is damaged: it is moved aside (its bytes
// kept) and replaced; values sealed with the old secret then read as their
// defaults, each logged once. A seal.key that cannot be read at all (no
// permission, a folder in its place, a failing disk) may still hold the right
// secret, so Open() fails with the file and the reason and changes nothing.
// Temporary "seal.key.tmp-<pid>" files of a key writer that was killed are
// removed.
//
// When the disk refuses a write, the stores keep the value in memory and try
// again at the next write (see SettingsStore); Settings().SaveTrouble() says
// why saving fails meanwhile, for the game to tell the player.
//
// Not thread-safe, like the stores: open, use and close it on the game thread.
#include "platform/storage/SecureStore.h"
#include "platform/storage/SettingsStore.h"

#include <filesystem>

namespace horde {

class Profile {
public:
    static constexpr const char* kFileName = "profile.db";
    static constexpr const char* kKeyFileName = "seal.key";
    static constexpr const char* kKeyVariable = "HORDE_SEAL_KEY";
    static constexpr std::size_t kKeyFileBytes = 32;
    // "disk-full" or "read-only" makes every save fail as it would on such a
    // disk (see storage/WriteFaults.h); for tests and trying it by hand.
    static constexpr const char* kFaultVariable = "HORDE_PROFILE_FAULT";

    // Opens the profile in `dir`, or in SettingsStore::DefaultProfileDir("horde",
    // "horde") when `dir` is empty (the game passes --profile-dir here). A
    // profile already open is closed first. On failure no profile is open.
    static Result<void> Open(const std::filesystem::path& dir = {});
    // Flushes and closes; reports the flush. Closing a closed profile is fine.
    static Result<void> Close();
    static bool IsOpen();
    // The end of a frame: commits the sealed writes made since the last commit
    // as one transaction (no disk work when there are none), and from the first
    // call on, sealed writes wait for it. A commit the disk refuses is logged
    // once per run of failures; the values stay in memory and go with the next.
    static Result<void> CommitFrame();
    // Back to committing every write before it returns, after committing what waits.
    static Result<void> StopFrameCommits();

    // Only while open: using them before Open() succeeded is a bug in the
    // caller and stops the game with a log line, like reading a failed Result.
    static SettingsStore& Settings();
    static SecureStore& Secure();
    // The open profile's folder; empty while none is open.
    static const std::filesystem::path& Dir();
};

} // namespace horde
