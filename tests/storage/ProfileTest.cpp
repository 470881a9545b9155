// The game's profile: where the seal secret comes from (the environment or a
// per-install key file), what happens when the key file is damaged or cannot
// be read, what a full or read-only folder at start-up says, and that every
// write is committed at once.
#include "platform/storage/Profile.h"
#include "platform/storage/WriteFaults.h"
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace horde::storagetest {
namespace {

// Sets or clears an environment variable for one test and puts it back after.
class ScopedVariable {
public:
    explicit ScopedVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name)) m_saved = value;
    }
    ~ScopedVariable() {
        if (m_saved)
            ::setenv(m_name, m_saved->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

    void Set(const std::string& value) { ::setenv(m_name, value.c_str(), 1); }
    void Clear() { ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

class ProfileFiles : public ::testing::Test {
protected:
    // A developer's own HORDE_SEAL_KEY must not leak into the tests.
    void SetUp() override { m_key.Clear(); }
    void TearDown() override { EXPECT_TRUE(Profile::Close().Ok()); }

    fs::path Dir() const { return m_dir.Path() / "profile"; }
    fs::path KeyFile() const { return Dir() / Profile::kKeyFileName; }

    void Open() {
        auto opened = Profile::Open(Dir());
        ASSERT_TRUE(opened.Ok()) << opened.Error().Describe();
        ASSERT_TRUE(Profile::IsOpen());
    }

    ScratchDir m_dir;
    LogCatcher m_log;
    ScopedVariable m_key{Profile::kKeyVariable};
};

TEST_F(ProfileFiles, MakesTheKeyFileOnceAndKeepsUsingIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Profile::Dir(), Dir());
    ASSERT_TRUE(fs::is_regular_file(KeyFile()));
    const std::string key = ReadBytes(KeyFile());
    EXPECT_EQ(key.size(), Profile::kKeyFileBytes);
    EXPECT_EQ(ModeOf(KeyFile()), 0600u);
    for (const std::string& name : m_dir.Entries())
        EXPECT_EQ(name, "profile");
    for (const auto& entry : fs::directory_iterator(Dir())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == Profile::kKeyFileName || name.rfind(Profile::kFileName, 0) == 0) << "left behind: " << name;
    }

    // Each write is committed before it returns: another connection sees it.
    ASSERT_TRUE(Profile::Secure().SetInt("coins", 120).Ok());
    ASSERT_TRUE(Profile::Settings().SetString("hero", "Mage").Ok());
    EXPECT_FALSE(Profile::Settings().HasUnflushedWrites());
    {
        RawDb other(Dir() / Profile::kFileName);
        ASSERT_TRUE(other.Ok()) << other.Error();
        EXPECT_EQ(other.One("SELECT count(*) FROM settings WHERE key IN ('coins', 'hero')"), "2");
    }
    ASSERT_TRUE(Profile::Close().Ok());
    EXPECT_FALSE(Profile::IsOpen());

    // Copied in by hand with a loose mode: still the same key, made private again.
    ASSERT_EQ(::chmod(KeyFile().c_str(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ReadBytes(KeyFile()), key);
    EXPECT_EQ(ModeOf(KeyFile()), 0600u);
    EXPECT_EQ(Profile::Secure().GetInt("coins", -1), 120);
    EXPECT_EQ(Profile::Settings().GetString("hero", ""), "Mage");
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>());
}

TEST_F(ProfileFiles, TheEnvironmentKeyOverridesTheKeyFile) {
    // Not hex, so used as it is; its hex spelling must name the same secret.
    const std::string raw = "horde test secret #1";
    m_key.Set(Hex(raw));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(fs::exists(KeyFile()));
    ASSERT_TRUE(Profile::Secure().SetInt("coins", 120).Ok());
    ASSERT_TRUE(Profile::Close().Ok());

    m_key.Set(raw);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Profile::Secure().GetInt("coins", -1), 120);
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>());

    // Without the variable the key file's secret is another one.
    m_key.Clear();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(fs::exists(KeyFile()));
    EXPECT_EQ(Profile::Secure().GetInt("coins", -1), -1);
    EXPECT_EQ(m_log.ErrorsMentioning("'coins'"), 1u);
}

TEST_F(ProfileFiles, AnEnvironmentValueTooShortForAKeyFailsTheOpen) {
    // Quietly using the key file instead would seal new progress with the
    // wrong secret and hide the progress sealed with the right one.
    struct Case {
        const char* value;
        bool opens;
    };
    const Case cases[] = {
        {"tiny-key", false},
        {"fifteen bytes!!", false},
        {"0123456789abcdef0123456789abcde", true}, // odd-length hex is not hex: 31 bytes of text
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.value);
        m_key.Set(entry.value);
        const Result<void> opened = Profile::Open(Dir());
        EXPECT_EQ(opened.Ok(), entry.opens);
        EXPECT_EQ(Profile::IsOpen(), entry.opens);
        EXPECT_FALSE(fs::exists(KeyFile()));
        if (opened.Ok()) {
            ASSERT_TRUE(Profile::Close().Ok());
            continue;
        }
        const std::string line = opened.Error().Describe();
        EXPECT_NE(line.find(Profile::kKeyVariable), std::string::npos) << line;
        EXPECT_EQ(line.find(entry.value), std::string::npos) << "the secret must not be reported: " << line;
    }
}

struct BadKeyFile {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

TEST_F(ProfileFiles, ADamagedKeyFileIsMovedAsideAndReplaced) {
    const BadKeyFile cases[] = {
        {"empty", [](const fs::path& file) { WriteBytes(file, ""); }},
        {"cut short", [](const fs::path& file) { WriteBytes(file, std::string(31, 'k')); }},
        {"too long", [](const fs::path& file) { WriteBytes(file, std::string(33, 'k')); }},
    };
    for (const BadKeyFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(Dir());
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(Profile::Secure().SetInt("coins", 120).Ok());
        ASSERT_TRUE(Profile::Settings().SetInt("volume", 7).Ok());
        ASSERT_TRUE(Profile::Close().Ok());
        fs::remove(KeyFile());
        bad.make(KeyFile());
        const std::string bytes = ReadBytes(KeyFile());
        m_log.Clear();

        ASSERT_NO_FATAL_FAILURE(Open());
        const std::vector<std::string> aside = SetAsideNames(Dir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind(std::string(Profile::kKeyFileName) + ".corrupt-", 0), 0u) << aside[0];
        EXPECT_EQ(ReadBytes(Dir() / aside[0]), bytes);
        EXPECT_EQ(ReadBytes(KeyFile()).size(), Profile::kKeyFileBytes);
        EXPECT_EQ(ModeOf(KeyFile()), 0600u);
        EXPECT_EQ(m_log.ErrorsMentioning(KeyFile().string()), 1u);
        EXPECT_EQ(m_log.ErrorsMentioning(aside[0]), 1u);

        // Sealed progress reads as its default, logged; plain settings are untouched.
        EXPECT_EQ(Profile::Secure().GetInt("coins", -1), -1);
        EXPECT_EQ(m_log.ErrorsMentioning("'coins'"), 1u);
        EXPECT_EQ(Profile::Settings().GetInt("volume", -1), 7);
        EXPECT_EQ(m_log.Errors().size(), 2u);

        // The new key is the one from now on.
        ASSERT_TRUE(Profile::Secure().SetInt("coins", 5).Ok());
        ASSERT_TRUE(Profile::Close().Ok());
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(Profile::Secure().GetInt("coins", -1), 5);
        EXPECT_EQ(SetAsideNames(Dir()), aside);
        EXPECT_EQ(m_log.Errors().size(), 2u);
        ASSERT_TRUE(Profile::Close().Ok());
    }
}

// Every file in the profile folder with its bytes (a folder as "<folder>").
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_symlink() ? "<link>" : entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return files;
}

// A key the game cannot read may still be the right one: replacing it would
// turn the bank and the records into zeros for good. The game stops instead,
// says which file and why, and leaves everything as it was, so that putting
// the key right brings the progress back.
//
// Running as root, permissions do not stop a read; a folder in the key's place
// and a symbolic link that points at itself fail for root too, so those two
// always run and the permission case only for an ordinary account.
TEST_F(ProfileFiles, AKeyFileThatCannotBeReadStopsTheOpenAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> block;
        const char* reason; // in the error line
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directory(file); }, "folder"},
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }, "symbolic links"},
        {"no read permission",
         [](const fs::path& file) {
             WriteBytes(file, std::string(Profile::kKeyFileBytes, 'k'));
             ::chmod(file.c_str(), 0);
         },
         "Permission denied", true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (entry.needsNonRoot && ::geteuid() == 0) continue;
        fs::remove_all(Dir());
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(Profile::Secure().SetInt("coins", 120).Ok());
        ASSERT_TRUE(Profile::Close().Ok());
        const fs::path kept = m_dir.Path() / "seal.key.kept";
        fs::rename(KeyFile(), kept);
        entry.block(KeyFile());
        const auto before = Snapshot(Dir());
        m_log.Clear();

        const Result<void> opened = Profile::Open(Dir());
        ASSERT_FALSE(opened.Ok());
        EXPECT_FALSE(Profile::IsOpen());
        const std::string line = opened.Error().Describe();
        EXPECT_NE(line.find(KeyFile().string()), std::string::npos) << line;
        EXPECT_NE(line.find(entry.reason), std::string::npos) << line;
        EXPECT_NE(line.find("cannot be read"), std::string::npos) << line;
        EXPECT_EQ(Snapshot(Dir()), before);
        EXPECT_EQ(SetAsideNames(Dir()), std::vector<std::string>());

        // Put right by hand: the progress is all there.
        fs::remove(KeyFile());
        fs::rename(kept, KeyFile());
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(Profile::Secure().GetInt("coins", -1), 120);
        EXPECT_EQ(m_log.Errors(), std::vector<std::string>());
        ASSERT_TRUE(Profile::Close().Ok());
    }
}

// The pid of a process that has ended (and been waited for).
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(ProfileFiles, TemporaryKeysOfAKilledWriterAreRemovedAndALiveWritersKept) {
    struct Case {
        const char* name;
        bool keyExists; // the leftover is next to a good key, or the key itself never got written
    };
    for (const Case entry : {Case{"next to a key", true}, Case{"the key was never finished", false}}) {
        SCOPED_TRACE(entry.name);
        fs::remove_all(Dir());
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(Profile::Close().Ok());
        const std::string key = ReadBytes(KeyFile());
        if (!entry.keyExists) fs::remove(KeyFile());
        const std::string prefix = std::string(Profile::kKeyFileName) + ".tmp-";
        const fs::path dead = Dir() / (prefix + std::to_string(EndedProcess()));
        const fs::path live = Dir() / (prefix + std::to_string(::getppid())); // the test runner's parent: alive
        WriteBytes(dead, "half a key");
        WriteBytes(live, "being written");

        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_FALSE(fs::exists(dead));
        EXPECT_TRUE(fs::exists(live));
        EXPECT_EQ(ReadBytes(KeyFile()).size(), Profile::kKeyFileBytes);
        if (entry.keyExists) {
            EXPECT_EQ(ReadBytes(KeyFile()), key);
        }
        ASSERT_TRUE(Profile::Close().Ok());
    }
}

// A folder the game cannot write to, or a disk with no room left, is said in
// those words when the profile cannot start (not "disk I/O error (code 4874)").
// The faults go through SQLite's real error paths (see storage/WriteFaults.h):
// as root, a read-only folder made with chmod would still be writable.
TEST_F(ProfileFiles, AFullOrReadOnlyFolderAtStartUpSaysSo) {
    struct Case {
        const char* name;
        storage::WriteFault fault;
        bool existingProfile;
        bool opens;
        StoreErrorKind kind;
        const char* words;
    };
    const Case cases[] = {
        {"full, new profile", storage::WriteFault::DiskFull, false, false, StoreErrorKind::DiskFull,
         "the disk is full"},
        {"read-only, new profile", storage::WriteFault::ReadOnly, false, false, StoreErrorKind::ReadOnly,
         "cannot be written to"},
        {"read-only, existing profile", storage::WriteFault::ReadOnly, true, false, StoreErrorKind::ReadOnly,
         "cannot be written to"},
        // Reading needs no room: it opens, and the first save reports the full disk.
        {"full, existing profile", storage::WriteFault::DiskFull, true, true, StoreErrorKind::DiskFull,
         "the disk is full"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        fs::remove_all(Dir());
        if (entry.existingProfile) {
            ASSERT_NO_FATAL_FAILURE(Open());
            ASSERT_TRUE(Profile::Secure().SetInt("coins", 120).Ok());
            ASSERT_TRUE(Profile::Close().Ok());
        } else {
            fs::create_directories(Dir());
        }
        const auto before = Snapshot(Dir());
        storage::SetWriteFault(entry.fault);
        const Result<void> opened = Profile::Open(Dir());
        std::optional<StoreError> error;
        if (!opened.Ok()) error = opened.Error();
        if (opened.Ok()) {
            EXPECT_EQ(Profile::Secure().GetInt("coins", -1), 120);
            const Result<void> saved = Profile::Secure().SetInt("coins", 130);
            if (!saved.Ok()) error = saved.Error();
        }
        storage::SetWriteFault(storage::WriteFault::None);
        EXPECT_EQ(opened.Ok(), entry.opens);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, entry.kind);
        const std::string line = error->Describe();
        EXPECT_NE(line.find(entry.words), std::string::npos) << line;
        EXPECT_NE(line.find(Dir().string()), std::string::npos) << line;
        if (!opened.Ok()) {
            EXPECT_EQ(Snapshot(Dir()), before);
        }
        (void)Profile::Close();
    }
}

TEST_F(ProfileFiles, AnUnknownFaultNameFailsTheOpen) {
    ScopedVariable fault(Profile::kFaultVariable);
    fault.Set("disk-ful");
    const Result<void> opened = Profile::Open(Dir());
    ASSERT_FALSE(opened.Ok());
    EXPECT_NE(opened.Error().Describe().find("disk-full"), std::string::npos) << opened.Error().Describe();
    EXPECT_FALSE(fs::exists(Dir()));
}

TEST_F(ProfileFiles, AMissingKeyFileNextToAnOldProfileIsLogged) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Profile::Secure().SetInt("coins", 120).Ok());
    ASSERT_TRUE(Profile::Close().Ok());
    ASSERT_TRUE(fs::remove(KeyFile()));
    m_log.Clear();

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(m_log.ErrorsMentioning(KeyFile().string()), 1u);
    EXPECT_EQ(Profile::Secure().GetInt("coins", -1), -1);
    EXPECT_EQ(m_log.ErrorsMentioning("'coins'"), 1u);
}

#ifdef __linux__
TEST_F(ProfileFiles, WithoutAFolderItUsesThePlatformSaveFolder) {
    ScopedVariable dataHome("XDG_DATA_HOME");
    dataHome.Set(m_dir.Path().string());
    auto opened = Profile::Open();
    ASSERT_TRUE(opened.Ok()) << opened.Error().Describe();
    EXPECT_EQ(Profile::Dir(), m_dir.Path() / "horde" / "horde");
    EXPECT_TRUE(fs::exists(m_dir.Path() / "horde" / "horde" / Profile::kFileName));
    EXPECT_TRUE(fs::exists(m_dir.Path() / "horde" / "horde" / Profile::kKeyFileName));
}
#endif

} // namespace
} // namespace horde::storagetest
