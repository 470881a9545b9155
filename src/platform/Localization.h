#pragma once
// Player-facing text by term ("ui/ok") in the chosen language.
//
// data/lang/languages.json lists the enabled languages in menu order:
//     { "enabled": ["English", "Vietnamese"] }
// and data/lang/<Language>.json maps each term to its text (UTF-8, kept byte
// for byte):
//     { "ui/ok": "OK", "ui/cancel": "Cancel" }
// English is the reference: a term missing from the current language shows
// the English text, and the data check reports every English term another
// language lacks.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataCatalog.h"
#include "platform/data/DataFile.h"

namespace horde {

// Handlers run after the language (or the loaded text) changed, so screens
// can fetch their strings again. Self-contained on purpose: the engine's
// general event type is not used here.
class LocalizeEvent {
public:
    using Handler = std::function<void()>;

    // Returns an id for Unsubscribe; ids are never reused.
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    // A handler may subscribe or unsubscribe (itself or others) while this runs:
    // handlers removed during the call are not called, ones added are not called
    // until the next Raise.
    void Raise();
    std::size_t Count() const { return m_handlers.size(); }

private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextId = 1;
};

class Localization {
public:
    static constexpr std::string_view kFallbackLanguage = "English";

    // Reads languages.json and every enabled language under <dataDir>/lang.
    // Languages whose file cannot be read are left out of EnabledLanguages().
    // Keeps the current language if it is still enabled, else picks English
    // (or the first enabled). Raises OnLocalizeEvent.
    static std::vector<DataError> Load(const std::filesystem::path& dataDir);
    // Forgets everything loaded (tests, shutdown). Subscribers are kept.
    static void Clear();

    // By name, ignoring ASCII case; an unknown name returns false and changes
    // nothing. Raises OnLocalizeEvent when the language actually changes.
    static bool SetLanguage(std::string_view name);
    static const std::string& CurrentLanguage();
    static const std::vector<std::string>& EnabledLanguages();

    // Text of `term` in the current language, else in English, else the term
    // itself (logged once per term as "Missing term: <term> (<language>)").
    static std::string Translate(std::string_view term);
    static std::string Get(std::string_view term) { return Translate(term); }
    // Whether the current language itself has the term (no fallback).
    static bool Has(std::string_view term);

    // The --check-data check: the files load cleanly and every enabled
    // language has exactly the terms English has.
    static std::vector<DataError> CheckFiles(const std::filesystem::path& dataDir);
    // Registers CheckFiles as "lang".
    static void RegisterDataCheck(DataCatalog& catalog = DataCatalog::Global());

    static inline LocalizeEvent OnLocalizeEvent;
};

} // namespace horde
