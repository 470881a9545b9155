#include "profile/Language_Manager.h"

#include "platform/Localization.h"
#include "platform/Log.h"
#include "profile/DataSaved.h"

namespace horde {

void Language_Manager::OnEnable() {
    if (Instance() && Instance() != this) return; // a second copy, on its way out
    languageNames = Localization::EnabledLanguages();
    UseCurrentLanguage();
}

void Language_Manager::OnDisable() {
    if (Instance() != this) return;
    SaveCurrentLanguage();
}

void Language_Manager::UseEnglish() { UseLanguage(englishLanguageIndex); }
void Language_Manager::UseVietNamese() { UseLanguage(vietnameseLanguageIndex); }

void Language_Manager::UseLanguage(int index) {
    Localization::SetLanguage(GetLanguageByIndex(index));
    currentLanguage = Localization::CurrentLanguage();
    SaveCurrentLanguage();
}

std::string Language_Manager::GetLanguageByIndex(int index) const {
    if (index < 0 || index >= int(languageNames.size())) return std::string(Localization::kFallbackLanguage);
    return languageNames[size_t(index)];
}

void Language_Manager::UseCurrentLanguage() {
    std::string stored = DataSaved::Get_Current_Language();
    // A name the data no longer lists leaves the language as it is (English on a fresh start).
    if (!Localization::SetLanguage(stored)) Log::Error("Language: \"" + stored + "\" is not an enabled language");
}

void Language_Manager::SaveCurrentLanguage() {
    if (!currentLanguage.empty()) DataSaved::Set_Current_Language(currentLanguage);
}

} // namespace horde
