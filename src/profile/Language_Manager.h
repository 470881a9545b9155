#pragma once
// Which language the game speaks: restores the profile's choice when it is
// enabled, hands a new choice to the localisation and stores it at once (and
// again when it is disabled). A persistent singleton made with the first scene.
//
//     if (auto* lang = Language_Manager::Instance()) lang->UseVietNamese();
#include <string>
#include <vector>

#include "platform/Singleton.h"

namespace horde {

class Language_Manager : public Singleton<Language_Manager> {
public:
    // [SECTION] Fields
    // Positions of the two languages in data/lang/languages.json's list.
    int englishLanguageIndex = 0;
    int vietnameseLanguageIndex = 1;
    std::vector<std::string> languageNames; // the enabled languages, filled when enabled
    std::string currentLanguage;            // the language chosen through this manager

    // [SECTION] Life-cycle steps
    void OnEnable() override;  // the enabled languages, then UseCurrentLanguage
    void OnDisable() override; // SaveCurrentLanguage

    // [SECTION] Choosing
    void UseEnglish();
    void UseVietNamese();
    void UseLanguage(int index);
    // "English" for an index outside the list.
    std::string GetLanguageByIndex(int index) const;
    // The stored language, handed to the localisation unchanged.
    void UseCurrentLanguage();
    void SaveCurrentLanguage();
    const std::string& CurrentLanguage() const { return currentLanguage; }
};

} // namespace horde
