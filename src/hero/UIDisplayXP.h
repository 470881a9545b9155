#pragma once
// Diagnostic views of the levelling module: a panel with a receiver's values
// and the table of every level's thresholds (UIDisplayXP, one UITextSetter
// per row), and EXPDebug, which copies the hero's values into fields each frame
// for a look in the debugger. Not on the game's paths.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace horde {

class DataXPReceive;
class GameObject;
class XPReceiver;
namespace ui {
class Image;
class Slider;
class Text;
} // namespace ui

class UITextSetter : public Component {
public:
    ui::Image* backgroundImage = nullptr;
    ui::Text *level = nullptr, *startingXP = nullptr, *requiredXP = nullptr, *differenceXP = nullptr,
             *totalXP = nullptr;

    void SetText(const std::string& levelText, const std::string& starting, const std::string& required,
                 const std::string& difference, const std::string& total);
    void SetImageColor(Color color);
};

class UIDisplayXP : public Component {
public:
    // [SECTION] Fields
    GameObject* player = nullptr; // carries the receiver
    ui::Text *xpMethodName = nullptr, *currentXP = nullptr, *maxXP = nullptr, *acquiredXP = nullptr,
             *requiredXP = nullptr, *previouslyRequiredXP = nullptr, *level = nullptr, *maxLevel = nullptr,
             *maxLevelReached = nullptr;
    ui::Slider *progress = nullptr, *progressOverall = nullptr;
    std::string listTemplate; // template of one row; must carry a UITextSetter
    GameObject* listContainer = nullptr;
    Color listBackgroundColorEven{0, 0, 0, 1};
    Color listBackgroundColorOdd{0.5f, 0.5f, 0.5f, 1};
    DataXPReceive* playerSavedXP = nullptr;

    // [SECTION] Handlers to bind to a receiver's events
    void OnXPChanged();
    void OnLevelUp();
    void OnLevelMaxReached();
    void OnXPReset();

    // [SECTION] Life-cycle steps
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillValues();
    void BuildTable();
    Subscription m_changed, m_levelUp, m_max, m_reset;
};

class EXPDebug : public Component {
public:
    XPReceiver* playerXP = nullptr;
    int currentXP = 0, acquireXP = 0, maxXP = 0, missingXP = 0, requireXP = 0;

    void Update() override;
};

} // namespace horde
