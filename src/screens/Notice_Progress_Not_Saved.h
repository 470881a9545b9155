#pragma once
// A line along the bottom of the screen, shown while the player's progress is
// not reaching the disk (full, read-only). The game keeps that progress in
// memory and saves it at the next change that goes through; the notice says
// so, and goes away by itself once saving works again.
//
// One line puts it on a screen: Notice_Progress_Not_Saved::Create(root);
#include <optional>

#include "platform/Component.h"
#include "platform/storage/StoreResult.h"

namespace horde {
class GameObject;
namespace ui {
class Text;
}

class Notice_Progress_Not_Saved : public Component {
public:
    // Builds the notice, hidden, stretched over `parent` (a canvas or a rect).
    static Notice_Progress_Not_Saved* Create(GameObject& parent);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsShown() const { return m_shown.has_value(); }
    // The localisation term for a reason saving fails.
    static const char* TermFor(StoreErrorKind kind);

    ui::Text* m_Txt_Notice = nullptr;

private:
    void Refresh();
    std::optional<StoreErrorKind> m_shown;
    int m_localizeId = 0;
};

} // namespace horde
