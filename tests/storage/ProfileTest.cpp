// The game's profile: where the seal secret comes from (the environment or a
// per-install key file), what happens when the key file is damaged, and that
// every write is committed at once.
#include "platform/storage/Profile.h"
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace horde::storagetest {
namespace {

// Sets or clears an environment variable for one test and puts it back after.
class ScopedVariable {
public:
    explicit ScopedVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name)) m_saved = value;
    }
    ~ScopedVariable() {
        if (m_saved) ::setenv(m_name, m_saved->c_str(), 1);
        else ::unsetenv(m_name);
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
    for (const std::string& name : m_dir.Entries()) EXPECT_EQ(name, "profile");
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
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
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
        const bool folder = fs::is_directory(KeyFile());
        const std::string bytes = folder ? "" : ReadBytes(KeyFile());
        m_log.Clear();

        ASSERT_NO_FATAL_FAILURE(Open());
        const std::vector<std::string> aside = SetAsideNames(Dir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind(std::string(Profile::kKeyFileName) + ".corrupt-", 0), 0u) << aside[0];
        if (folder) {
            EXPECT_TRUE(fs::is_directory(Dir() / aside[0] / "inside"));
        } else {
            EXPECT_EQ(ReadBytes(Dir() / aside[0]), bytes);
        }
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
