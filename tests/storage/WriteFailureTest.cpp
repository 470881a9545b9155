// A disk that refuses writes (full, read-only) must not cost the player what
// the game wrote: the store keeps every change since the last good commit in
// memory, reads see it, and the next write saves all of it once the disk takes
// writes again. The faults are switched on under SQLite (storage/WriteFaults.h)
// so SQLite's own error paths run, rollbacks included.
#include "platform/storage/SqliteUtil.h"
#include "platform/storage/WriteFaults.h"
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

namespace horde::storagetest {
namespace {

using storage::WriteFault;
// The state of the keys a case looks at: absent, or a value.
using State = std::map<std::string, std::optional<SettingValue>>;

class WriteFailure : public ::testing::Test {
protected:
    // Stores open through the fault layer only once it has been switched on.
    void SetUp() override { storage::SetWriteFault(WriteFault::None); }
    void TearDown() override { storage::SetWriteFault(WriteFault::None); }
    fs::path File() const { return m_dir.Path() / "settings.db"; }

    SettingsStore OpenStore(bool autoFlush = true) {
        auto store = SettingsStore::Open(File());
        EXPECT_TRUE(store.Ok()) << store.Error().Describe();
        EXPECT_TRUE(store->SetAutoFlush(autoFlush).Ok());
        return std::move(*store);
    }

    // What another connection, straight on the file, finds for each key of `like`.
    State OnDisk(const State& like) {
        RawDb db(File());
        EXPECT_TRUE(db.Ok()) << db.Error();
        State found;
        for (const auto& [key, value] : like) {
            auto rows = db.Query("SELECT type, value FROM settings WHERE key = ?1", {key});
            if (rows.empty()) {
                found[key] = std::nullopt;
                continue;
            }
            const std::string& type = rows[0][0];
            const std::string& text = rows[0][1];
            if (type == "int")
                found[key] = SettingValue(std::int32_t(std::stol(text)));
            else if (type == "string")
                found[key] = SettingValue(text);
            else
                found[key] = SettingValue(type + ":" + text); // not used by these cases
        }
        return found;
    }

    static State InStore(const SettingsStore& store, const State& like) {
        State found;
        for (const auto& [key, value] : like) {
            auto read = store.Read(key);
            EXPECT_TRUE(read.Ok()) << read.Error().Describe();
            found[key] = read.Ok() ? *read : std::nullopt;
        }
        return found;
    }

    ScratchDir m_dir;
    LogCatcher m_log;
};

std::string Show(const State& state) {
    std::string text;
    for (const auto& [key, value] : state)
        text += key + "=" + (value ? storagetest::Show(*value) : "<absent>") + " ";
    return text;
}

struct Fault {
    const char* name;
    WriteFault fault;
    StoreErrorKind kind;
};
// A folder that turns read-only under a running game shows as a plain write
// error: SQLite does not keep the OS error of a failed commit, only of a failed
// statement. At start-up it is told apart (see ProfileTest).
const Fault kFaults[] = {
    {"disk full", WriteFault::DiskFull, StoreErrorKind::DiskFull},
    {"read-only", WriteFault::ReadOnly, StoreErrorKind::IoError},
};

struct Change {
    const char* name;
    std::function<Result<void>(SettingsStore&)> apply;
    State after; // gold and hero once the change is in
};

const State kSaved{{"gold", SettingValue(std::int32_t(10))}, {"hero", SettingValue(std::string("Rogue"))}};
const Change kChanges[] = {
    {"set an int",
     [](SettingsStore& s) { return s.SetInt("gold", 11); },
     {{"gold", SettingValue(std::int32_t(11))}, {"hero", SettingValue(std::string("Rogue"))}}},
    {"set a string",
     [](SettingsStore& s) { return s.SetString("hero", "Mage"); },
     {{"gold", SettingValue(std::int32_t(10))}, {"hero", SettingValue(std::string("Mage"))}}},
    {"delete a key",
     [](SettingsStore& s) { return s.DeleteKey("gold"); },
     {{"gold", std::nullopt}, {"hero", SettingValue(std::string("Rogue"))}}},
    {"delete all", [](SettingsStore& s) { return s.DeleteAll(); }, {{"gold", std::nullopt}, {"hero", std::nullopt}}},
};

TEST_F(WriteFailure, ARefusedChangeIsReadBackAndSavedByTheNextWriteThatGoesThrough) {
    for (const Fault& fault : kFaults) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(fault.name) + ", " + change.name);
            fs::remove_all(m_dir.Path() / "settings.db");
            for (const char* suffix : {"-wal", "-shm"})
                fs::remove(m_dir.Path() / (std::string("settings.db") + suffix));
            {
                SettingsStore store = OpenStore();
                ASSERT_TRUE(store.SetInt("gold", 10).Ok());
                ASSERT_TRUE(store.SetString("hero", "Rogue").Ok());
                EXPECT_EQ(store.SaveTrouble(), nullptr);

                storage::SetWriteFault(fault.fault);
                const Result<void> refused = change.apply(store);
                ASSERT_FALSE(refused.Ok());
                EXPECT_EQ(refused.Error().kind, fault.kind) << refused.Error().Describe();
                ASSERT_NE(store.SaveTrouble(), nullptr);
                EXPECT_EQ(store.SaveTrouble()->kind, fault.kind);
                EXPECT_EQ(Show(InStore(store, kSaved)), Show(change.after));
                EXPECT_EQ(Show(OnDisk(kSaved)), Show(kSaved));
                EXPECT_TRUE(store.HasUnflushedWrites());

                // Still refused: both changes wait in memory.
                State later = change.after;
                later["kills"] = SettingValue(std::int32_t(5));
                EXPECT_FALSE(store.SetInt("kills", 5).Ok());
                EXPECT_EQ(store.GetInt("kills", -1), 5);
                EXPECT_TRUE(store.HasKey("kills"));

                // The disk takes writes again: the next one saves everything.
                storage::SetWriteFault(WriteFault::None);
                later["kills"] = SettingValue(std::int32_t(6));
                ASSERT_TRUE(store.SetInt("kills", 6).Ok());
                EXPECT_EQ(store.SaveTrouble(), nullptr);
                EXPECT_FALSE(store.HasUnflushedWrites());
                EXPECT_EQ(Show(OnDisk(later)), Show(later));
            }
            SettingsStore reopened = OpenStore();
            State later = change.after;
            later["kills"] = SettingValue(std::int32_t(6));
            EXPECT_EQ(Show(InStore(reopened, later)), Show(later));
        }
    }
}

TEST_F(WriteFailure, BatchedWritesOfAFailedFlushAreSavedByTheNextFlush) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        fs::remove(File());
        SettingsStore store = OpenStore(false);
        ASSERT_TRUE(store.SetInt("gold", 10).Ok());
        ASSERT_TRUE(store.Flush().Ok());

        ASSERT_TRUE(store.SetInt("gold", 20).Ok()); // staged in the open transaction
        storage::SetWriteFault(fault.fault);
        ASSERT_TRUE(store.SetString("hero", "Mage").Ok() || store.SaveTrouble());
        const Result<void> flushed = store.Flush();
        ASSERT_FALSE(flushed.Ok());
        EXPECT_EQ(flushed.Error().kind, fault.kind) << flushed.Error().Describe();
        EXPECT_EQ(store.GetInt("gold", -1), 20);
        EXPECT_EQ(store.GetString("hero", ""), "Mage");
        EXPECT_FALSE(store.Flush().Ok()); // still refused; still kept
        EXPECT_EQ(store.GetInt("gold", -1), 20);

        storage::SetWriteFault(WriteFault::None);
        ASSERT_TRUE(store.Flush().Ok());
        const State want{{"gold", SettingValue(std::int32_t(20))}, {"hero", SettingValue(std::string("Mage"))}};
        EXPECT_EQ(Show(OnDisk(want)), Show(want));
    }
}

TEST_F(WriteFailure, ClosingWhileTheDiskStillRefusesSaysWhatIsLostAndLeavesAGoodFile) {
    {
        SettingsStore store = OpenStore();
        ASSERT_TRUE(store.SetInt("gold", 10).Ok());
        storage::SetWriteFault(WriteFault::DiskFull);
        EXPECT_FALSE(store.SetInt("gold", 11).Ok());
        EXPECT_FALSE(store.SetInt("kills", 3).Ok());
        m_log.Clear();
    }
    EXPECT_EQ(m_log.ErrorsMentioning("loses 2 unsaved change"), 1u);
    storage::SetWriteFault(WriteFault::None);
    SettingsStore reopened = OpenStore();
    EXPECT_EQ(reopened.GetInt("gold", -1), 10);
    EXPECT_FALSE(reopened.HasKey("kills"));
    EXPECT_EQ(SetAsideNames(m_dir.Path()), std::vector<std::string>());
}

TEST_F(WriteFailure, SealedValuesAreKeptAndSavedLikePlainOnes) {
    {
        SettingsStore store = OpenStore();
        auto secure = SecureStore::Create(store, TestSecret());
        ASSERT_TRUE(secure.Ok());
        ASSERT_TRUE(secure->SetInt("coins", 100).Ok());
        storage::SetWriteFault(WriteFault::DiskFull);
        for (int coins = 101; coins <= 110; ++coins)
            EXPECT_FALSE(secure->SetInt("coins", coins).Ok());
        EXPECT_EQ(secure->GetInt("coins", -1), 110);
        storage::SetWriteFault(WriteFault::None);
        ASSERT_TRUE(secure->SetBool("tutorial", true).Ok());
    }
    SettingsStore reopened = OpenStore();
    auto secure = SecureStore::Create(reopened, TestSecret());
    ASSERT_TRUE(secure.Ok());
    EXPECT_EQ(secure->GetInt("coins", -1), 110);
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>());
}

// What SQLite and the OS report when a disk is full or a folder read-only, as
// seen on real machines, and the kind the player is told. A full disk often
// shows as a bare "disk I/O error" (4874 is the -shm failing to grow) whose
// errno is the only sign.
TEST(StoreErrorKinds, SqliteCodesAndTheOsErrorBehindThem) {
    struct Case {
        int code;
        int error;
        StoreErrorKind kind;
    };
    const Case cases[] = {
        {SQLITE_FULL, 0, StoreErrorKind::DiskFull},
        {SQLITE_IOERR_SHMSIZE, ENOSPC, StoreErrorKind::DiskFull},
        {SQLITE_IOERR_WRITE, ENOSPC, StoreErrorKind::DiskFull},
        {SQLITE_IOERR_FSYNC, EDQUOT, StoreErrorKind::DiskFull},
        {SQLITE_READONLY, 0, StoreErrorKind::ReadOnly},
        {SQLITE_READONLY_DIRECTORY, 0, StoreErrorKind::ReadOnly},
        {SQLITE_CANTOPEN, EROFS, StoreErrorKind::ReadOnly},
        {SQLITE_CANTOPEN, EACCES, StoreErrorKind::ReadOnly},
        {SQLITE_IOERR_SHMOPEN, EACCES, StoreErrorKind::ReadOnly},
        {SQLITE_BUSY, 0, StoreErrorKind::Locked},
        {SQLITE_IOERR_READ, EIO, StoreErrorKind::IoError},
        {SQLITE_IOERR_SHMSIZE, 0, StoreErrorKind::IoError},
        {SQLITE_CANTOPEN, ENOENT, StoreErrorKind::Other},
        {SQLITE_CORRUPT, 0, StoreErrorKind::Other},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.code) + " errno " + std::to_string(entry.error));
        EXPECT_EQ(storage::KindOf(entry.code, entry.error), entry.kind);
    }
}

} // namespace
} // namespace horde::storagetest
