// What the plain and the sealed store promise alike: values of every type come
// back exactly after a restart, missing keys and wrong types give the caller's
// default, deletes stick, and bad input is refused with an error value.
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace horde::storagetest {
namespace {

// Opens the store under test over one file, as the game would.
class PlainHarness {
public:
    explicit PlainHarness(const fs::path& file) : m_store(SettingsStore::Open(file)) {}
    bool Ok() const { return m_store.Ok(); }
    std::string Why() const { return m_store.Ok() ? "" : m_store.Error().Describe(); }
    // May be called only while Ok() is true, since it reaches into the Result. Reopen asserts that
    // before a test gets to use the store.
    SettingsStore& Api() { return *m_store; }

private:
    Result<SettingsStore> m_store;
};

// The sealed store works on top of a SettingsStore that the harness owns as well, so opening takes
// two steps and either can fail.
class SealedHarness {
public:
    explicit SealedHarness(const fs::path& file) : m_store(SettingsStore::Open(file)) {
        // Runs only when the plain store opened. Otherwise m_secure stays empty, which Ok()
        // reports as a failure.
        if (m_store.Ok()) m_secure.emplace(SecureStore::Create(*m_store, TestSecret()));
    }
    // The order matters: the check of m_secure itself stops an empty optional from being
    // dereferenced.
    bool Ok() const { return m_store.Ok() && m_secure && m_secure->Ok(); }
    // Gives the error of the first step that failed, the open before the create, or an empty text
    // when neither reported one.
    std::string Why() const {
        if (!m_store.Ok()) return m_store.Error().Describe();
        return m_secure && !m_secure->Ok() ? m_secure->Error().Describe() : "";
    }
    // The first dereference opens the optional, the second the Result inside it, so Ok() must be
    // true here too.
    SecureStore& Api() { return **m_secure; }

private:
    Result<SettingsStore> m_store;
    std::optional<Result<SecureStore>> m_secure; // after m_store: destroyed first
};

// Each TYPED_TEST below runs once per harness, so both stores face the same checks. The tests
// reach members through this-> because their base class depends on the template parameter.
template <class Harness> class BothStores : public ::testing::Test {
protected:
    // A failed ASSERT inside Reopen returns from Reopen only. The wrapper passes the stop on, so
    // no test goes on with a store that did not open.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Reopen()); }

    // Closes the store (as quitting the game does) and opens the file again.
    void Reopen() {
        // The old harness is destroyed before the file is opened again, so the values read later
        // come from the file and not from a store still in memory.
        m_harness.reset();
        m_harness.emplace(File());
        ASSERT_TRUE(m_harness->Ok()) << m_harness->Why();
    }

    fs::path File() const { return m_dir.Path() / "profile" / "settings.db"; }
    auto& Store() { return m_harness->Api(); }

    // Declared before m_harness and so destroyed after it: the store is closed before its scratch
    // folder goes.
    ScratchDir m_dir;
    LogCatcher m_log;
    std::optional<Harness> m_harness;
};

using Harnesses = ::testing::Types<PlainHarness, SealedHarness>;
class HarnessNames {
public:
    // Puts Plain or Sealed into the test names, where gtest would otherwise show the index of the
    // type.
    template <class T> static std::string GetName(int) { return std::is_same_v<T, PlainHarness> ? "Plain" : "Sealed"; }
};
TYPED_TEST_SUITE(BothStores, Harnesses, HarnessNames);

struct Stored {
    const char* key;
    SettingValue value;
};

// Edge values of each type, and keys that would break SQL built by pasting.
std::vector<Stored> EdgeValues() {
    // The string with NUL gives its length, 6 + 1 + 5 = 12 bytes, because building it from the
    // literal alone would stop at the NUL. The keys % and _ are wildcards in SQL LIKE, so a
    // look-up by pattern would match other keys as well.
    return {
        {"int zero", std::int32_t(0)},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int minus one", std::int32_t(-1)},
        {"float zero", 0.0f},
        {"float negative zero", -0.0f},
        {"float pi", 3.14159274f},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"string empty", std::string()},
        {"string plain", std::string("Knight")},
        {"string unicode", std::string("\xc3\x9cml\xc3\xa4ut \xf0\x9f\x8e\xae")},
        {"string with NUL", std::string("before\0after", 12)},
        {"string with seal-like colons", std::string("v1:i:5:") + std::string(64, 'a')},
        {"string long", std::string(100000, 'x') + "end"},
        {"bool true", true},
        {"bool false", false},
        {"'); DROP TABLE settings; --", std::string("still here")},
        {"%", std::int32_t(37)},
        {"_", std::int32_t(95)},
        {"key with \"quotes\" and 'apostrophes'", std::int32_t(7)},
    };
}

TYPED_TEST(BothStores, KeepsEveryValueAcrossReopen) {
    const std::vector<Stored> values = EdgeValues();
    // All values are written before the first is read back, so a key that overwrote or matched
    // another one is noticed.
    for (const Stored& entry : values) {
        ASSERT_TRUE(SetValue(this->Store(), entry.key, entry.value).Ok()) << entry.key;
    }
    ASSERT_TRUE(this->Store().Flush().Ok());
    ASSERT_NO_FATAL_FAILURE(this->Reopen());

    for (const Stored& entry : values) {
        // The default differs from the stored value, so a read that fell back to it cannot pass as
        // correct.
        const SettingValue read = GetValue(this->Store(), entry.key, FallbackOtherThan(entry.value));
        EXPECT_TRUE(SameValue(read, entry.value))
            << entry.key << ": wrote " << Show(entry.value) << ", read " << Show(read);
        EXPECT_TRUE(this->Store().HasKey(entry.key)) << entry.key;
    }
    // front() is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(this->m_log.Errors().empty()) << this->m_log.Errors().front();
}

TYPED_TEST(BothStores, LaterWritesReplaceEarlierOnes) {
    ASSERT_TRUE(this->Store().SetInt("volume", 3).Ok());
    ASSERT_TRUE(this->Store().Flush().Ok());
    // The 3 is already flushed, so 8 has to replace a stored value, whereas name is written twice,
    // with two types, before any flush.
    ASSERT_TRUE(this->Store().SetInt("volume", 8).Ok());
    ASSERT_TRUE(this->Store().SetString("name", "first").Ok());
    ASSERT_TRUE(this->Store().SetFloat("name", 2.5f).Ok()); // a key may change type
    ASSERT_TRUE(this->Store().Flush().Ok());
    ASSERT_NO_FATAL_FAILURE(this->Reopen());

    EXPECT_EQ(this->Store().GetInt("volume", -1), 8);
    EXPECT_EQ(this->Store().GetFloat("name", -1.0f), 2.5f);
}

TYPED_TEST(BothStores, MissingKeysGiveTheDefaultQuietly) {
    ASSERT_TRUE(this->Store().SetInt("present", 1).Ok());
    // The cast relies on the four setting types having the values 0 to 3.
    for (int type = 0; type < 4; ++type) {
        const SettingValue fallback = FallbackFor(SettingType(type));
        // Two different defaults for each type, since a single one might happen to equal a fixed
        // value returned for missing keys.
        for (const SettingValue& wanted : {fallback, FallbackOtherThan(fallback)}) {
            const SettingValue read = GetValue(this->Store(), "absent", wanted);
            EXPECT_TRUE(SameValue(read, wanted)) << "wanted " << Show(wanted) << ", read " << Show(read);
        }
    }
    EXPECT_FALSE(this->Store().HasKey("absent"));
    EXPECT_TRUE(this->m_log.Errors().empty());
}

TYPED_TEST(BothStores, ReadingAnotherTypeGivesTheDefaultAndLogsTheKey) {
    // The order has to match SettingType, because w picks both the value here and the type name in
    // the key.
    const SettingValue written[] = {std::int32_t(5), 1.5f, std::string("5"), true};
    for (int w = 0; w < 4; ++w) {
        for (int r = 0; r < 4; ++r) {
            // Leaves the 12 mixed pairs out of 16, each with its own key.
            if (w == r) continue;
            const std::string key =
                std::string("wrote ") + SettingTypeName(SettingType(w)) + " read " + SettingTypeName(SettingType(r));
            SCOPED_TRACE(key);
            ASSERT_TRUE(SetValue(this->Store(), key, written[w]).Ok());
            // Cleared for each pair, so the one error counted below comes from this wrong read
            // alone.
            this->m_log.Clear();

            const SettingValue fallback = FallbackFor(SettingType(r));
            EXPECT_TRUE(SameValue(GetValue(this->Store(), key, fallback), fallback));
            ASSERT_EQ(this->m_log.Errors().size(), 1u);
            EXPECT_NE(this->m_log.Errors()[0].find("'" + key + "'"), std::string::npos) << this->m_log.Errors()[0];

            // The wrong read leaves the value alone.
            EXPECT_TRUE(SameValue(GetValue(this->Store(), key, FallbackOtherThan(written[w])), written[w]));
            // Still 1, so the read with the right type logged nothing.
            EXPECT_EQ(this->m_log.Errors().size(), 1u);
        }
    }
}

TYPED_TEST(BothStores, DeletesSurviveReopen) {
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(this->Store().SetInt(key, 1).Ok());
    ASSERT_TRUE(this->Store().Flush().Ok());

    ASSERT_TRUE(this->Store().DeleteKey("b").Ok());
    EXPECT_FALSE(this->Store().HasKey("b")); // before the flush too
    // Deleting a key that does not exist counts as success, so callers need not ask HasKey first.
    ASSERT_TRUE(this->Store().DeleteKey("never written").Ok());
    ASSERT_TRUE(this->Store().Flush().Ok());
    ASSERT_NO_FATAL_FAILURE(this->Reopen());
    EXPECT_TRUE(this->Store().HasKey("a"));
    EXPECT_FALSE(this->Store().HasKey("b"));
    EXPECT_EQ(this->Store().GetInt("b", -1), -1);

    // The delete and the new key go into the same flush, so their order must be kept: a and c are
    // gone after the reopen, but after is there with 2.
    ASSERT_TRUE(this->Store().DeleteAll().Ok());
    ASSERT_TRUE(this->Store().SetInt("after", 2).Ok());
    ASSERT_TRUE(this->Store().Flush().Ok());
    ASSERT_NO_FATAL_FAILURE(this->Reopen());
    EXPECT_FALSE(this->Store().HasKey("a"));
    EXPECT_FALSE(this->Store().HasKey("c"));
    EXPECT_EQ(this->Store().GetInt("after", -1), 2);
}

TYPED_TEST(BothStores, ReadsSeeWritesBeforeTheFlush) {
    ASSERT_TRUE(this->Store().SetString("hero", "Mage").Ok());
    EXPECT_EQ(this->Store().GetString("hero", ""), "Mage");
    EXPECT_TRUE(this->Store().HasKey("hero"));
}

TYPED_TEST(BothStores, RefusesEmptyKeysAndNaN) {
    // The error tells which argument was refused through field: key for the empty key, value for
    // the NaN, where key also names the setting.
    const Result<void> emptyKey = this->Store().SetInt("", 1);
    ASSERT_FALSE(emptyKey.Ok());
    EXPECT_EQ(emptyKey.Error().field, "key");
    EXPECT_EQ(emptyKey.Error().file, this->File().string());

    const Result<void> nan = this->Store().SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    ASSERT_FALSE(nan.Ok());
    EXPECT_EQ(nan.Error().key, "speed");
    EXPECT_EQ(nan.Error().field, "value");
    // The refused write must leave no entry behind, not even one with a default value.
    EXPECT_FALSE(this->Store().HasKey("speed"));
}

} // namespace
} // namespace horde::storagetest
