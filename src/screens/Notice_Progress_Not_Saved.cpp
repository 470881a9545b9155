#include "screens/Notice_Progress_Not_Saved.h"

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/Ui.h"
#include "profile/UtilGame.h"

namespace horde {

Notice_Progress_Not_Saved* Notice_Progress_Not_Saved::Create(GameObject& parent) {
    // The holder stays active so Update() keeps watching; only the text is switched.
    ui::RectTransform* holder = ui::CreateRect(parent, "Notice_Progress_Not_Saved");
    holder->Stretch();
    auto* notice = holder->gameObject().AddComponent<Notice_Progress_Not_Saved>();
    ui::Text* text = ui::CreateText(holder->gameObject(), "Text", "", 30);
    text->SetBold(true);
    text->SetColor({1, 0.78f, 0.3f, 1});
    text->SetOutline(3, {0.05f, 0.05f, 0.08f, 0.95f});
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    // Along the bottom edge, clear of the counters and the level-up cards.
    text->rect().SetAnchors({0.04f, 0}, {0.96f, 0});
    text->rect().SetPivot({0.5f, 0});
    text->rect().SetAnchoredPosition({0, 24});
    text->rect().SetSizeDelta({0, 90});
    text->gameObject().SetActive(false);
    notice->m_Txt_Notice = text;
    return notice;
}

const char* Notice_Progress_Not_Saved::TermFor(StoreErrorKind kind) {
    switch (kind) {
    case StoreErrorKind::DiskFull:
        return "notice/progress_not_saved_disk_full";
    case StoreErrorKind::ReadOnly:
        return "notice/progress_not_saved_read_only";
    default:
        return "notice/progress_not_saved";
    }
}

void Notice_Progress_Not_Saved::Start() {
    // A new language re-translates the notice that is up.
    m_localizeId = Localization::OnLocalizeEvent.Subscribe([this] {
        if (m_shown && m_Txt_Notice) m_Txt_Notice->SetText(Localization::Translate(TermFor(*m_shown)));
    });
    Refresh();
}

void Notice_Progress_Not_Saved::Update() { Refresh(); }

void Notice_Progress_Not_Saved::OnDestroy() {
    if (m_localizeId) Localization::OnLocalizeEvent.Unsubscribe(m_localizeId);
    m_localizeId = 0;
}

// Polled each frame: one pointer test while saving works.
void Notice_Progress_Not_Saved::Refresh() {
    const std::optional<StoreErrorKind> reason = UtilGame::Unsaved_Progress_Reason();
    if (reason == m_shown || !m_Txt_Notice) return;
    m_shown = reason;
    if (reason) m_Txt_Notice->SetText(Localization::Translate(TermFor(*reason)));
    m_Txt_Notice->gameObject().SetActive(reason.has_value());
}

} // namespace horde
