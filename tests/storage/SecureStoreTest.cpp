// The sealed store against a player with a database editor: any edit, a value
// copied over from another key, or a file sealed with another secret reads as
// the caller's default and names the key in one log line; the file itself is
// left alone.
#include "storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace horde::storagetest {
namespace {

class SealedFile : public ::testing::Test {
protected:
    // Closes whatever is open and opens `file` with `secret`.
    void Open(const fs::path& file, const std::string& secret = TestSecret()) {
        Close();
        m_store.emplace(SettingsStore::Open(file));
        ASSERT_TRUE(m_store->Ok()) << m_store->Error().Describe();
        m_secure.emplace(SecureStore::Create(**m_store, secret));
        ASSERT_TRUE(m_secure->Ok()) << m_secure->Error().Describe();
    }
    void Close() {
        m_secure.reset();
        m_store.reset();
    }
    SecureStore& Secure() { return **m_secure; }

    ScratchDir m_dir;
    LogCatcher m_log;
    std::optional<Result<SettingsStore>> m_store;
    std::optional<Result<SecureStore>> m_secure; // over m_store: declared after it
};

std::string StoredText(RawDb& db, const std::string& key) {
    return db.One("SELECT value FROM settings WHERE key = ?1", {key}).value_or("<missing>");
}

void SetStoredText(RawDb& db, const std::string& key, const RawDb::Param& value, const std::string& type = "string") {
    db.Query("UPDATE settings SET type = ?2, value = ?3 WHERE key = ?1", {key, type, value});
}

// Each edit is made to "coins" (sealed int 120) next to an untouched "gems"
// (sealed int 5000).
struct Tamper {
    const char* name;
    std::function<void(RawDb&)> edit;
};

TEST_F(SealedFile, EditedOrCopiedValuesGiveTheDefaultAndLogTheKeyOnce) {
    auto replaced = [](std::string text, std::size_t at, char with) {
        text[at] = with;
        return text;
    };
    const Tamper tampers[] = {
        {"payload changed",
         [](RawDb& db) {
             std::string text = StoredText(db, "coins");
             text.replace(text.find(":120:"), 5, ":999:");
             SetStoredText(db, "coins", text);
         }},
        {"type letter changed",
         [&](RawDb& db) { SetStoredText(db, "coins", replaced(StoredText(db, "coins"), 3, 's')); }},
        {"last MAC digit changed",
         [&](RawDb& db) {
             const std::string text = StoredText(db, "coins");
             SetStoredText(db, "coins", replaced(text, text.size() - 1, text.back() == '0' ? '1' : '0'));
         }},
        {"MAC spelt in capitals",
         [](RawDb& db) {
             std::string text = StoredText(db, "coins");
             std::transform(text.end() - 64, text.end(), text.end() - 64, [](char c) { return char(std::toupper(c)); });
             SetStoredText(db, "coins", text);
         }},
        {"MAC cut short",
         [](RawDb& db) {
             const std::string text = StoredText(db, "coins");
             SetStoredText(db, "coins", text.substr(0, text.size() - 2));
         }},
        {"seal stripped to a plain int", [](RawDb& db) { SetStoredText(db, "coins", std::int64_t(999), "int"); }},
        {"seal stripped to plain text", [](RawDb& db) { SetStoredText(db, "coins", std::string("999")); }},
        {"copied from another key", [](RawDb& db) { SetStoredText(db, "coins", StoredText(db, "gems")); }},
    };
    for (const Tamper& tamper : tampers) {
        SCOPED_TRACE(tamper.name);
        const fs::path file = m_dir.Path() / (std::string(tamper.name) + ".db");
        ASSERT_NO_FATAL_FAILURE(Open(file));
        ASSERT_TRUE(Secure().SetInt("coins", 120).Ok());
        ASSERT_TRUE(Secure().SetInt("gems", 5000).Ok());
        Close();
        {
            RawDb raw(file);
            ASSERT_TRUE(raw.Ok()) << raw.Error();
            const std::string before = StoredText(raw, "coins");
            tamper.edit(raw);
            ASSERT_EQ(raw.Error(), "");
            ASSERT_NE(StoredText(raw, "coins"), before) << "the edit changed nothing";
        }

        ASSERT_NO_FATAL_FAILURE(Open(file));
        m_log.Clear();
        EXPECT_EQ(Secure().GetInt("coins", -1), -1);
        ASSERT_EQ(m_log.Errors().size(), 1u);
        EXPECT_EQ(m_log.ErrorsMentioning("'coins'"), 1u) << m_log.Errors()[0];
        EXPECT_EQ(m_log.ErrorsMentioning(file.string()), 1u) << m_log.Errors()[0];
        // Read every frame by a screen: still the default, no second line.
        EXPECT_EQ(Secure().GetInt("coins", -2), -2);
        EXPECT_FALSE(Secure().HasKey("coins"));
        EXPECT_EQ(Secure().GetInt("gems", -1), 5000);
        EXPECT_EQ(m_log.Errors().size(), 1u);

        // Writing the key again seals it afresh; a later break is logged again.
        ASSERT_TRUE(Secure().SetInt("coins", 7).Ok());
        EXPECT_EQ(Secure().GetInt("coins", -1), 7);
        EXPECT_EQ(m_log.Errors().size(), 1u);
    }
}

TEST_F(SealedFile, AnotherSecretReadsDefaultsAndKeepsTheValues) {
    const fs::path file = m_dir.Path() / "profile.db";
    ASSERT_NO_FATAL_FAILURE(Open(file));
    ASSERT_TRUE(Secure().SetInt("coins", 120).Ok());
    ASSERT_TRUE(Secure().SetBool("unlocked mage", true).Ok());
    ASSERT_TRUE(Secure().SetString("best run", "map 3").Ok());
    ASSERT_TRUE(Secure().Flush().Ok());

    std::string other = TestSecret();
    other[0] = char(other[0] ^ 1); // one bit off is as wrong as any other secret
    ASSERT_NO_FATAL_FAILURE(Open(file, other));
    m_log.Clear();
    EXPECT_EQ(Secure().GetInt("coins", -1), -1);
    EXPECT_FALSE(Secure().GetBool("unlocked mage", false));
    EXPECT_EQ(Secure().GetString("best run", "none"), "none");
    ASSERT_EQ(m_log.Errors().size(), 3u);
    for (const char* key : {"'coins'", "'unlocked mage'", "'best run'"}) {
        EXPECT_EQ(m_log.ErrorsMentioning(key), 1u) << key;
    }

    // Failed reads change nothing: the right secret still finds every value.
    ASSERT_NO_FATAL_FAILURE(Open(file));
    m_log.Clear();
    EXPECT_EQ(Secure().GetInt("coins", -1), 120);
    EXPECT_TRUE(Secure().GetBool("unlocked mage", false));
    EXPECT_EQ(Secure().GetString("best run", "none"), "map 3");
    EXPECT_EQ(m_log.Errors(), std::vector<std::string>());
}

TEST_F(SealedFile, RefusesAShortSecret) {
    auto store = SettingsStore::Open(m_dir.Path() / "profile.db");
    ASSERT_TRUE(store.Ok());
    auto secure = SecureStore::Create(*store, std::string(SecureStore::kMinSecretBytes - 1, 'k'));
    ASSERT_FALSE(secure.Ok());
    EXPECT_EQ(secure.Error().field, "secret");
    EXPECT_TRUE(SecureStore::Create(*store, std::string(SecureStore::kMinSecretBytes, 'k')).Ok());
}

} // namespace
} // namespace horde::storagetest
