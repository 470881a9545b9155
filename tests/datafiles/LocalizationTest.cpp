// Term tables per language: switching, fallbacks, the missing-term log, the
// data check, and the shipped files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/TestFiles.h"
#include "platform/Localization.h"
#include "platform/data/DataCatalog.h"

namespace horde {
namespace {

// "Đồng ý" spelled out in bytes, so the test does not depend on how this
// source file is encoded.
const std::string kDongY = "\xC4\x90\xE1\xBB\x93ng \xC3\xBD";

// Lives in this file's unnamed namespace, so it does not clash with the function of the same name
// and signature in other test files. Comparing whole lists also catches an extra or reordered
// error.
std::vector<std::string> Lines(const std::vector<DataError>& errors) {
    std::vector<std::string> lines;
    for (const DataError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

// Localization keeps its state in static members shared by the whole test program. Clearing it
// before and after each test keeps one test's language, terms and logged misses out of the next.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override { Localization::Clear(); }
    void TearDown() override {
        // The handlers hold references to locals of a test body that has already returned, so they
        // must go before anything can raise the event again. Some ids were already removed by the
        // test itself; Unsubscribe has to accept those.
        for (int id : m_subscriptions)
            Localization::OnLocalizeEvent.Unsubscribe(id);
        Localization::Clear();
    }

    // English has a term Vietnamese lacks; the list is deliberately not in
    // alphabetical order.
    void WriteSmallSet() {
        m_dir.Write("lang/languages.json", R"({"enabled": ["Vietnamese", "English"]})");
        m_dir.Write("lang/English.json", R"({"ui/ok": "OK", "ui/cancel": "Cancel", "ui/only_en": "Only English"})");
        // An ordinary literal, as \x escapes are not processed in a raw one. A hex escape swallows
        // every hex digit that follows; y is not one, so \xA7 ends where it should.
        m_dir.Write("lang/Vietnamese.json", "{\"ui/ok\": \"" + kDongY + "\", \"ui/cancel\": \"H\xE1\xBB\xA7y\"}");
    }

    // Tests subscribe through this and not directly, so that TearDown knows the id and can remove
    // the handler.
    int Subscribe(std::function<void()> f) {
        int id = Localization::OnLocalizeEvent.Subscribe(std::move(f));
        m_subscriptions.push_back(id);
        return id;
    }

    test::ScratchDir m_dir;
    std::vector<int> m_subscriptions;
};

// Vietnamese is listed first, so starting in English shows that the start language is not simply
// the first in the list.
TEST_F(LocalizationTest, LoadsEnabledLanguagesInListedOrderAndStartsInEnglish) {
    WriteSmallSet();
    EXPECT_TRUE(Localization::Load(m_dir.Path()).empty());
    EXPECT_EQ(Localization::EnabledLanguages(), (std::vector<std::string>{"Vietnamese", "English"}));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Translate("ui/ok"), "OK");
}

TEST_F(LocalizationTest, SwitchesLanguageByNameIgnoringCase) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    EXPECT_TRUE(Localization::SetLanguage("vIETNAMESE"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese") << "reported as spelled in languages.json";
    EXPECT_EQ(Localization::Get("ui/ok"), kDongY);
    EXPECT_TRUE(Localization::SetLanguage("english"));
    EXPECT_EQ(Localization::Translate("ui/ok"), "OK");
}

// "Vietnam" and "Vietnamese " with a trailing space are refused too: case is ignored, but the
// whole name must match and is not trimmed.
TEST_F(LocalizationTest, UnknownLanguageIsRefusedAndChangesNothing) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    // Switched before subscribing, so the count covers the refused names alone, and away from
    // English, so a silent reset to the start language would be noticed.
    Localization::SetLanguage("Vietnamese");
    int raised = 0;
    Subscribe([&] { ++raised; });
    for (const char* name : {"Klingon", "", "Vietnam", "Vietnamese "}) {
        EXPECT_FALSE(Localization::SetLanguage(name)) << name;
        EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese");
    }
    EXPECT_EQ(raised, 0);
}

// The handler records CurrentLanguage itself, which shows that the new language is already in
// force when the event runs. Three calls give two entries.
TEST_F(LocalizationTest, EventIsRaisedOnlyWhenTheLanguageChanges) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    std::vector<std::string> seen;
    Subscribe([&] { seen.push_back(Localization::CurrentLanguage()); });
    Localization::SetLanguage("Vietnamese");
    Localization::SetLanguage("VIETNAMESE"); // same language: nothing to redraw
    Localization::SetLanguage("English");
    EXPECT_EQ(seen, (std::vector<std::string>{"Vietnamese", "English"}));
}

// Handler b stays subscribed to show that the event was raised at all; without it, a count of 0
// for a would prove little.
TEST_F(LocalizationTest, UnsubscribedHandlersAreNotCalled) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    int a = 0, b = 0;
    int idA = Subscribe([&] { ++a; });
    Subscribe([&] { ++b; });
    Localization::OnLocalizeEvent.Unsubscribe(idA);
    Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(LocalizationTest, HandlerMayRemoveOthersWhileTheEventRuns) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    int second = 0, added = 0;
    // Declared ahead of the first handler, which captures it by reference. It gets its value
    // further down, before the event is first raised.
    int idSecond = 0;
    Subscribe([&] {
        Localization::OnLocalizeEvent.Unsubscribe(idSecond);
        Subscribe([&] { ++added; });
    });
    idSecond = Subscribe([&] { ++second; });
    Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(second, 0) << "removed during the event, so not called";
    EXPECT_EQ(added, 0) << "added during the event, so first called next time";
    // The first handler runs again here: it removes an id that is already gone and adds another
    // counter. The counter added last time makes added 1; the new one waits for the next event, or
    // it would be 2.
    Localization::SetLanguage("English");
    EXPECT_EQ(added, 1);
}

// Has looks in the current language alone and says no, while Translate goes on to the English
// table. A term found there is not logged as missing.
TEST_F(LocalizationTest, MissingTermFallsBackToEnglishQuietly) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    Localization::SetLanguage("Vietnamese");
    test::LogCatcher log;
    EXPECT_FALSE(Localization::Has("ui/only_en"));
    EXPECT_EQ(Localization::Translate("ui/only_en"), "Only English");
    EXPECT_TRUE(log.errors.empty());
}

// The log is kept per term and not per language: ui/nothing is asked for three times in Vietnamese
// and once in English, yet gives one line, tagged with the language of the first miss.
TEST_F(LocalizationTest, UnknownTermReturnsItselfAndIsLoggedOnce) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    Localization::SetLanguage("Vietnamese");
    test::LogCatcher log;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Localization::Translate("ui/nothing"), "ui/nothing");
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Translate("ui/nothing"), "ui/nothing");
    EXPECT_EQ(Localization::Translate("ui/other"), "ui/other");
    EXPECT_EQ(log.errors,
              (std::vector<std::string>{"Missing term: ui/nothing (Vietnamese)", "Missing term: ui/other (English)"}));
}

// The handler is subscribed after the switch, so the one event counted comes from the reload,
// although the language's name stays the same.
TEST_F(LocalizationTest, ReloadKeepsTheChosenLanguage) {
    WriteSmallSet();
    Localization::Load(m_dir.Path());
    Localization::SetLanguage("Vietnamese");
    int raised = 0;
    Subscribe([&] { ++raised; });
    m_dir.Write("lang/Vietnamese.json", R"({"ui/ok": "Vâng"})");
    EXPECT_TRUE(Localization::Load(m_dir.Path()).empty());
    EXPECT_EQ(Localization::CurrentLanguage(), "Vietnamese");
    EXPECT_EQ(Localization::Translate("ui/ok"), "V\xC3\xA2ng");
    EXPECT_EQ(raised, 1) << "texts changed, so screens must refresh";

    // The Vietnamese file stays on disk and only the list changes, so the fall back to English
    // follows from the list.
    m_dir.Write("lang/languages.json", R"({"enabled": ["English"]})");
    Localization::Load(m_dir.Path());
    EXPECT_EQ(Localization::CurrentLanguage(), "English") << "a language no longer enabled falls back to English";
}

TEST_F(LocalizationTest, EscapedAndRawUtf8GiveTheSameBytes) {
    m_dir.Write("lang/languages.json", R"({"enabled": ["English"]})");
    m_dir.Write("lang/English.json", "{\"raw\": \"" + kDongY + "\", \"escaped\": \"\\u0110\\u1ed3ng \\u00fd\"}");
    ASSERT_TRUE(Localization::Load(m_dir.Path()).empty());
    EXPECT_EQ(Localization::Translate("raw"), kDongY);
    EXPECT_EQ(Localization::Translate("escaped"), kDongY);
}

struct BrokenSet {
    const char* name;
    // Pairs of a path inside the scratch folder and the text to write there.
    std::vector<std::pair<std::string, std::string>> files;
    // The complete list of lines from Load, in order, so an extra line fails the case as well.
    std::vector<std::string> expected;
};

// A fixture of its own, as the cases need a parameter. Load keeps what it could read even from a
// broken set, so that must be cleared afterwards.
class LocalizationBrokenFiles : public testing::TestWithParam<BrokenSet> {
protected:
    void TearDown() override { Localization::Clear(); }
};

// Load reports what is wrong and still serves whatever could be read.
TEST_P(LocalizationBrokenFiles, LoadReportsEachProblem) {
    test::ScratchDir dir;
    for (const auto& [path, text] : GetParam().files)
        dir.Write(path, text);
    EXPECT_EQ(Lines(Localization::Load(dir.Path())), GetParam().expected);
}

// Every case expects exactly one line, so a fault must not cause follow-up errors: "../secret" is
// refused as a name and not also reported as a missing file. "ListedTwice" shows that duplicates
// are found ignoring case. The case names become test names, so they must be letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationBrokenFiles,
    testing::Values(
        BrokenSet{"NoList", {{"lang/English.json", "{}"}}, {"data/lang/languages.json: file not found"}},
        BrokenSet{"EnabledFileMissing",
                  {{"lang/languages.json", R"({"enabled": ["English", "French"]})"}, {"lang/English.json", "{}"}},
                  // Named where it is listed: the list may be the mistake.
                  {"data/lang/languages.json: enabled[1]: names a language with no file data/lang/French.json"}},
        BrokenSet{"EnglishNotListed",
                  {{"lang/languages.json", R"({"enabled": ["Vietnamese"]})"}, {"lang/Vietnamese.json", "{}"}},
                  {"data/lang/languages.json: enabled: must list English: it is the fallback"}},
        BrokenSet{"ListedTwice",
                  {{"lang/languages.json", R"({"enabled": ["English", "english"]})"}, {"lang/English.json", "{}"}},
                  {R"(data/lang/languages.json: enabled[1]: "english" is listed twice)"}},
        BrokenSet{
            "NameThatIsAPath",
            {{"lang/languages.json", R"({"enabled": ["English", "../secret"]})"}, {"lang/English.json", "{}"}},
            {R"(data/lang/languages.json: enabled[1]: expected a language name (letters, digits, '_' or '-'), got "../secret")"}},
        BrokenSet{"TextNotAString",
                  {{"lang/languages.json", R"({"enabled": ["English"]})"},
                   {"lang/English.json", R"({"ui/ok": 3, "ui/cancel": "Cancel"})"}},
                  {"data/lang/English.json: ui/ok: expected a string, got 3"}},
        BrokenSet{"LanguageFileNotAnObject",
                  {{"lang/languages.json", R"({"enabled": ["English"]})"}, {"lang/English.json", R"(["OK"])"}},
                  {R"(data/lang/English.json: expected an object, got ["OK"])"}}),
    [](const testing::TestParamInfo<BrokenSet>& info) { return std::string(info.param.name); });

// A listed language without a file is left out of the enabled ones, so SetLanguage refuses it like
// an unknown name.
TEST_F(LocalizationTest, LanguageWithMissingFileIsNotOffered) {
    m_dir.Write("lang/languages.json", R"({"enabled": ["English", "French"]})");
    m_dir.Write("lang/English.json", R"({"ui/ok": "OK"})");
    Localization::Load(m_dir.Path());
    EXPECT_EQ(Localization::EnabledLanguages(), std::vector<std::string>{"English"});
    EXPECT_FALSE(Localization::SetLanguage("French"));
}

// One misspelt key gives two lines, ui/cancel as missing and ui/cancle as unexpected. The missing
// terms come first.
TEST_F(LocalizationTest, CheckNamesEveryMissingAndUnexpectedTerm) {
    WriteSmallSet();
    m_dir.Write("lang/Vietnamese.json", "{\"ui/ok\": \"" + kDongY + "\", \"ui/cancle\": \"H\xE1\xBB\xA7y\"}");
    EXPECT_EQ(Lines(Localization::CheckFiles(m_dir.Path())),
              (std::vector<std::string>{
                  "data/lang/Vietnamese.json: ui/cancel: missing term",
                  "data/lang/Vietnamese.json: ui/only_en: missing term",
                  "data/lang/Vietnamese.json: ui/cancle: term not in data/lang/English.json",
              }));
}

// Load accepts this same set without errors, because English fills the gap. The check is stricter,
// and its one line shows that the registered check really ran.
TEST_F(LocalizationTest, CheckRunsFromTheCatalog) {
    WriteSmallSet();
    DataCatalog catalog;
    Localization::RegisterDataCheck(catalog);
    EXPECT_TRUE(catalog.Has("lang"));
    EXPECT_EQ(Lines(catalog.CheckAll(m_dir.Path())),
              std::vector<std::string>{"data/lang/Vietnamese.json: ui/only_en: missing term"});
}

// ---------------------------------------------------------------------------
// The files the game ships

class ShippedLanguages : public LocalizationTest {
protected:
    std::filesystem::path m_data = HORDE_SOURCE_DATA_DIR;
};

// Compared with an empty list instead of asking empty(), so a failure prints the offending lines.
TEST_F(ShippedLanguages, LoadAndPassTheCheck) {
    EXPECT_EQ(Lines(Localization::Load(m_data)), std::vector<std::string>{});
    EXPECT_EQ(Localization::EnabledLanguages(), (std::vector<std::string>{"English", "Vietnamese"}));
    EXPECT_EQ(Lines(Localization::CheckFiles(m_data)), std::vector<std::string>{});
}

TEST_F(ShippedLanguages, VietnameseTextIsPreservedByteForByte) {
    ASSERT_TRUE(Localization::Load(m_data).empty());
    ASSERT_TRUE(Localization::SetLanguage("Vietnamese"));
    EXPECT_EQ(Localization::Translate("ui/ok"), kDongY);
    EXPECT_EQ(Localization::Translate("language/name"), "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"); // Tiếng Việt
    EXPECT_EQ(Localization::Translate("ui/settings"), "C\xC3\xA0i \xC4\x91\xE1\xBA\xB7t");   // Cài đặt
}

// After a fresh load the current language is English, and Has does not look further than that, so
// this tests the English file itself.
TEST_F(ShippedLanguages, EngineTermsExistInEnglish) {
    ASSERT_TRUE(Localization::Load(m_data).empty());
    for (const char* term : {"ui/ok", "ui/cancel", "ui/settings", "ui/language", "ui/sound", "ui/music", "ui/loading",
                             "ui/paused", "language/name"})
        EXPECT_TRUE(Localization::Has(term)) << term;
}

} // namespace
} // namespace horde
