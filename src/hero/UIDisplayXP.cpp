/*
 * Shows the experience data of the player's receiver as labels, progress bars and a table with one
 * row per level. Awake fetches the data object, which Start needs to write the first values and
 * build the table; OnEnable subscribes to the receiver's events, which refresh the labels until
 * OnDisable. Without a receiver the values and the table are left alone. A separate debug
 * component copies the receiver's numbers into its own fields on every update.
 */
#include "hero/UIDisplayXP.h"

#include "hero/DataXPFormula.h"
#include "hero/DataXPReceive.h"
#include "hero/XPReceiver.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/ui/Ui.h"

namespace horde {
namespace {
void Write(ui::Text* t, const std::string& s) {
    // A null label is skipped, so a panel or a row may leave out texts it does not show.
    if (t) t->SetText(s);
}
} // namespace

// [SECTION] One row

void UITextSetter::SetText(const std::string& levelText, const std::string& starting, const std::string& required,
                           const std::string& difference, const std::string& total) {
    Write(level, levelText);
    Write(startingXP, starting);
    Write(requiredXP, required);
    Write(differenceXP, difference);
    Write(totalXP, total);
}

void UITextSetter::SetImageColor(Color color) {
    if (backgroundImage) backgroundImage->SetColor(color);
}

// [SECTION] The panel

void UIDisplayXP::Awake() {
    if (!player) return;
    // The panel keeps a pointer to the data, not a copy, so each later refresh reads the current
    // numbers.
    if (auto* receiver = player->GetComponent<XPReceiver>()) playerSavedXP = receiver->XPCalculationMethod();
}

void UIDisplayXP::OnEnable() {
    XPReceiver* receiver = player ? player->GetComponent<XPReceiver>() : nullptr;
    if (!receiver) return;
    m_changed = receiver->OnXPChanged().Subscribe([this] { OnXPChanged(); });
    m_levelUp = receiver->OnLevelUp().Subscribe([this] { OnLevelUp(); });
    m_max = receiver->OnLevelMaxReached().Subscribe([this] { OnLevelMaxReached(); });
    m_reset = receiver->OnXPReset().Subscribe([this] { OnXPReset(); });
}

void UIDisplayXP::OnDisable() {
    m_changed.Reset();
    m_levelUp.Reset();
    m_max.Reset();
    m_reset.Reset();
}

void UIDisplayXP::Start() {
    // The notice stays hidden until OnLevelMaxReached shows it.
    if (maxLevelReached) maxLevelReached->gameObject().SetActive(false);
    if (playerSavedXP) Write(xpMethodName, playerSavedXP->name);
    FillValues();
    BuildTable();
}

void UIDisplayXP::FillValues() {
    const DataXPReceive* r = playerSavedXP;
    if (!r) return;
    Write(currentXP, std::to_string(r->CurrentXP));
    Write(maxXP, std::to_string(r->MaxXP));
    Write(acquiredXP, std::to_string(r->AcquiredXP));
    Write(requiredXP, std::to_string(r->RequiredXP));
    Write(previouslyRequiredXP, std::to_string(r->PreviouslyRequiredXP));
    Write(level, std::to_string(r->Level));
    Write(maxLevel, std::to_string(r->maxLevel));
    if (progress) progress->SetValue(r->Progress, false);
    if (progressOverall) progressOverall->SetValue(r->ProgressOverall, false);
}

void UIDisplayXP::BuildTable() {
    const DataXPReceive* r = playerSavedXP;
    if (!r || !listContainer || listTemplate.empty()) return;
    const DataXPFormula* f = r->SelectedXPFormula();
    for (int L = 1; L <= r->maxLevel; ++L) {
        GameObject* row = Templates::Instantiate(listTemplate, {}, &listContainer->transform());
        auto* setter = row ? row->GetComponent<UITextSetter>() : nullptr;
        // A row whose template has no UITextSetter stays in the list as it is, and the loop goes
        // on to the next level.
        if (!setter) continue;
        setter->SetImageColor(L % 2 == 1 ? listBackgroundColorOdd : listBackgroundColorEven);
        // The last level has no next one to earn, so its row shows dashes: with maxLevel 3, rows 1
        // and 2 get numbers. Without a formula every row gets dashes.
        if (L == r->maxLevel || !f) {
            setter->SetText(std::to_string(L), "-", "-", "-", "-");
        } else {
            setter->SetText(std::to_string(L), std::to_string(f->StartingXP(L, r)), std::to_string(f->RequiredXP(L)),
                            std::to_string(f->DifferenceXP(L, r)), std::to_string(f->TotalXP(L, r)));
        }
    }
}

void UIDisplayXP::OnXPChanged() { FillValues(); }

void UIDisplayXP::OnLevelUp() {
    // Writes the level label alone; the other numbers change through OnXPChanged.
    if (playerSavedXP) Write(level, std::to_string(playerSavedXP->Level));
}

void UIDisplayXP::OnLevelMaxReached() {
    if (maxLevelReached) maxLevelReached->gameObject().SetActive(true);
}

void UIDisplayXP::OnXPReset() {
    // Undoes OnLevelMaxReached, since the level can climb to the maximum again after a reset.
    if (maxLevelReached) maxLevelReached->gameObject().SetActive(false);
    FillValues();
}

// [SECTION] Debug copy

void EXPDebug::Update() {
    // Without a receiver the fields keep the numbers copied last.
    if (!playerXP) return;
    currentXP = playerXP->CurrentXP();
    acquireXP = playerXP->AcquiredXP();
    maxXP = playerXP->MaxXP();
    missingXP = playerXP->MissingXP();
    requireXP = playerXP->RequiredXP();
}

} // namespace horde
