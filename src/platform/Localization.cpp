/*
 * Loads the enabled languages and their term tables into one process-wide state and answers text
 * lookups from it. ReadLanguages parses the files and gathers errors for two callers: Load moves
 * the result into the state and then raises the event, while CheckFiles only compares the tables
 * and leaves the state alone. Lookups try the current language, then English. Before a Load, or
 * after Clear, there are no tables and Translate hands back the term.
 */
#include "platform/Localization.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/Log.h"

namespace horde {

namespace {

using TermTable = std::map<std::string, std::string, std::less<>>;

// The result of one read, kept apart from State so a check can read files without touching what is
// on screen. Each name in enabled is also a key of tables.
struct LanguageSet {
    std::vector<std::string> enabled; // only those whose file loaded
    std::map<std::string, TermTable, std::less<>> tables;
    std::vector<DataError> errors;
};

// The current name is either empty or the exact spelling of an entry in enabled, so it can be used
// directly as a key into tables.
struct State {
    std::vector<std::string> enabled;
    std::map<std::string, TermTable, std::less<>> tables;
    std::string current;
    std::set<std::string, std::less<>> reported; // missing terms already logged
};

// Built on first use, so a call made during static initialisation finds it ready.
State& S() {
    static State state;
    return state;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The size test must come first: std::equal is given no end for b and would read past it if b were
// shorter.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The name becomes part of a file path, so keep it to a plain word.
bool ValidLanguageName(std::string_view name) {
    // all_of is true for an empty range, so an empty name has to be refused separately.
    if (name.empty()) return false;
    // With no '.' or '/' accepted, a name such as "../x" cannot lead out of lang/.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string LanguageFile(std::string_view name) { return "lang/" + std::string(name) + ".json"; }

void Append(std::vector<DataError>& to, const std::vector<DataError>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

LanguageSet ReadLanguages(const std::filesystem::path& dataDir) {
    LanguageSet set;
    DataFile list = DataFile::Load(dataDir, "lang/languages.json");
    DataReader root = list.Root();
    root.AllowOnly({"enabled"});
    DataReader enabled = root.Field("enabled");
    std::vector<std::string> names;
    std::vector<DataReader> entries; // where each name is listed, for errors about its file
    std::set<std::string> lowered;   // names as compared: case does not make a new language
    enabled.ForEach([&](DataReader entry) {
        std::string name = entry.String();
        if (!entry.IsString()) return;
        if (!ValidLanguageName(name)) {
            entry.Error("expected a language name (letters, digits, '_' or '-'), got " + entry.Describe());
            return;
        }
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
        // "English" and "ENGLISH" both give the key "english", so the second insert fails and the
        // first spelling stands.
        if (!lowered.insert(key).second) {
            entry.Error(DataQuote(name) + " is listed twice");
            return;
        }
        // Pushed together so that one index finds the name, its list entry and, below, its present
        // flag.
        names.push_back(name);
        entries.push_back(entry);
    });
    // English is what every other language falls back to and is checked against.
    if (enabled.IsArray() && std::find(names.begin(), names.end(), Localization::kFallbackLanguage) == names.end())
        enabled.Error("must list " + std::string(Localization::kFallbackLanguage) + ": it is the fallback");
    // A listed language without its file is the list's mistake as much as a missing file.
    std::vector<bool> present(names.size(), true);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The error_code overload does not throw; a path that cannot be examined counts as absent.
        std::error_code ec;
        present[i] = std::filesystem::exists(dataDir / LanguageFile(names[i]), ec);
        if (!present[i]) entries[i].Error("names a language with no file data/" + LanguageFile(names[i]));
    }
    // Copied only after the last Error call on an entry of the list, so errors about absent files
    // are not taken too early.
    Append(set.errors, list.Errors());

    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!present[i]) continue;
        const std::string& name = names[i];
        DataFile file = DataFile::Load(dataDir, LanguageFile(name));
        TermTable table;
        file.Root().ForEachField([&](const std::string& term, DataReader text) {
            std::string s = text.String();
            // Text that is not a string stays out of the table, so its term later counts as
            // missing.
            if (text.IsString()) table.emplace(term, std::move(s));
        });
        // Only a file without a root drops the language. One with a few bad entries keeps its good
        // terms, and its errors are reported either way.
        bool readable = file.Root().Exists();
        Append(set.errors, file.Errors());
        if (!readable) continue;
        set.enabled.push_back(name);
        set.tables.emplace(name, std::move(table));
    }
    return set;
}

} // namespace

// ---------------------------------------------------------------------------
// LocalizeEvent

int LocalizeEvent::Subscribe(Handler handler) {
    // Ids count up from 1 and handlers are appended, so Raise calls them in order of subscription.
    int id = m_nextId++;
    m_handlers.emplace_back(id, std::move(handler));
    return id;
}

void LocalizeEvent::Unsubscribe(int id) {
    std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
}

void LocalizeEvent::Raise() {
    // Walk a list of ids and look each up again, so a handler that removes
    // another (a screen closing a child) never calls into a removed one.
    std::vector<int> ids;
    // With ids 1, 2 and 3, if handler 1 removes 2 and adds 4, then 2 is no longer found, 3 still
    // runs, and 4 waits for the next Raise.
    ids.reserve(m_handlers.size());
    for (const auto& h : m_handlers)
        ids.push_back(h.first);
    for (int id : ids) {
        auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [id](const auto& h) { return h.first == id; });
        if (it == m_handlers.end()) continue;
        Handler copy = it->second; // the vector may change under the call
        copy();
    }
}

// ---------------------------------------------------------------------------
// Localization

std::vector<DataError> Localization::Load(const std::filesystem::path& dataDir) {
    LanguageSet set = ReadLanguages(dataDir);
    State& s = S();
    // A copy, because current is cleared before the new list is searched for it.
    std::string previous = s.current;
    s.enabled = std::move(set.enabled);
    s.tables = std::move(set.tables);
    s.reported.clear();

    // Empty means "not chosen yet" to the steps below. On a first Load the previous name is empty
    // and matches nothing, so English or the first enabled language is picked.
    s.current.clear();
    for (const std::string& n : s.enabled)
        if (SameName(n, previous)) s.current = n;
    if (s.current.empty() && s.tables.count(kFallbackLanguage)) s.current = std::string(kFallbackLanguage);
    if (s.current.empty() && !s.enabled.empty()) s.current = s.enabled.front();

    // Raised even when the language stays the same, since its text may have changed, and only once
    // the state is complete, so handlers can call Translate.
    OnLocalizeEvent.Raise();
    // errors is a member, not a whole local, so without the move it would be copied.
    return std::move(set.errors);
}

// Raises no event, so screens keep the strings they have already fetched.
void Localization::Clear() {
    State& s = S();
    s.enabled.clear();
    s.tables.clear();
    s.current.clear();
    s.reported.clear();
}

bool Localization::SetLanguage(std::string_view name) {
    State& s = S();
    for (const std::string& n : s.enabled) {
        if (!SameName(n, name)) continue;
        // Compares stored spellings, so asking for "ENGLISH" while "English" is current succeeds
        // without an event.
        if (n != s.current) {
            s.current = n;
            OnLocalizeEvent.Raise();
        }
        // Leaving at once matters after Raise: a handler that calls Load replaces the vector this
        // loop walks.
        return true;
    }
    return false;
}

// Both references point into the shared state; copy the value to keep it across a Load,
// SetLanguage or Clear.
const std::string& Localization::CurrentLanguage() { return S().current; }
const std::vector<std::string>& Localization::EnabledLanguages() { return S().enabled; }

bool Localization::Has(std::string_view term) {
    State& s = S();
    auto table = s.tables.find(s.current);
    return table != s.tables.end() && table->second.find(term) != table->second.end();
}

std::string Localization::Translate(std::string_view term) {
    State& s = S();
    // An empty current name matches no table, so the search simply moves on to English.
    for (std::string_view language : {std::string_view(s.current), kFallbackLanguage}) {
        auto table = s.tables.find(language);
        if (table == s.tables.end()) continue;
        auto it = table->second.find(term);
        if (it != table->second.end()) return it->second;
    }
    // The set holds terms without their language, so a term is logged once until Load or Clear,
    // even if the language changes in between.
    if (s.reported.emplace(term).second) {
        Log::Error("Missing term: " + std::string(term) + " (" + (s.current.empty() ? "no language" : s.current) + ")");
    }
    return std::string(term);
}

std::vector<DataError> Localization::CheckFiles(const std::filesystem::path& dataDir) {
    LanguageSet set = ReadLanguages(dataDir);
    std::vector<DataError> errors = std::move(set.errors);

    auto english = set.tables.find(kFallbackLanguage);
    // Without English (already reported: not listed, or its file is broken)
    // there is nothing to compare against.
    if (english == set.tables.end()) return errors;
    // If English has "ui/cancel" and another language has "ui/cancle" instead, that language gets
    // two errors: one for the term it lacks and one for the term English does not have.
    for (const std::string& name : set.enabled) {
        if (name == kFallbackLanguage) continue;
        const TermTable& table = set.tables.at(name);
        std::string file = "data/" + LanguageFile(name);
        for (const auto& [term, text] : english->second)
            if (!table.count(term)) errors.push_back(DataError{file, DataPathJoin("", term), "missing term"});
        // A term only this language has is usually a typo in its key.
        for (const auto& [term, text] : table)
            if (!english->second.count(term))
                errors.push_back(DataError{file, DataPathJoin("", term),
                                           "term not in data/" + LanguageFile(std::string(kFallbackLanguage))});
    }
    return errors;
}

void Localization::RegisterDataCheck(DataCatalog& catalog) {
    catalog.RegisterCheck("lang", [](const std::filesystem::path& dataDir) { return CheckFiles(dataDir); });
}

} // namespace horde
