#pragma once
// The receiving side of the levelling module: the receiver interface, the
// receiver component the hero carries, and the runtime set of the receivers
// that are enabled. Arithmetic and state live in the DataXPReceive record.
// The module's debugger views (UIDisplayXP, UITextSetter, EXPDebug) are left
// out: the HUD's bar and the run's trace show a receiver's values.
//
//     hero.xPReceiver->ReceiveXP(25);                // "Hero is granted 25 XP."
//     Subscription s = hero.xPReceiver->OnLevelUp().Subscribe([&] { ... Level() ... });
#include <memory>

#include "hero/DataXPReceive.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace horde {

class GameObject;

class IXPReceive {
public:
    virtual ~IXPReceive() = default;
    virtual int CurrentXP() const = 0;
    virtual int MaxXP() const = 0;
    virtual int AcquiredXP() const = 0;
    virtual int RequiredXP() const = 0;
    virtual int PreviouslyRequiredXP() const = 0;
    virtual int MissingXP() const = 0;
    virtual int Level() const = 0;
    virtual int MaxLevel() const = 0;
    virtual float Progress() const = 0;
    virtual float ProgressPrevious() const = 0;
    virtual float ProgressOverall() const = 0;
    virtual DataXPReceive* XPCalculationMethod() const = 0;
    virtual Event<>& OnXPChanged() = 0;
    virtual Event<>& OnLevelUp() = 0;
    virtual Event<>& OnLevelMaxReached() = 0;
    virtual Event<>& OnXPReset() = 0;
    virtual void ReceiveXP(int amount) = 0;
    virtual bool ReceiveXP(int amount, GameObject* granter) = 0;
    virtual void ResetXP() = 0;
};

// The receivers that are enabled; granters give to all of them.
class CanReceiveXPRuntimeSet : public RuntimeSet<IXPReceive*> {
public:
    std::string name;
};

class XPReceiver : public Component, public IXPReceive {
public:
    // [SECTION] Fields
    std::shared_ptr<CanReceiveXPRuntimeSet> canReceiveXPSet;
    bool resetXPWhenEnabled = false;
    std::shared_ptr<DataXPReceive> xpCalculationMethod;
    Event<> onXPChanged, onLevelUp, onLevelMaxReached, onXPReset;

    // [SECTION] Reads (forwarded to the record; zero without one)
    int CurrentXP() const override { return rec() ? rec()->CurrentXP : 0; }
    int MaxXP() const override { return rec() ? rec()->MaxXP : 0; }
    int AcquiredXP() const override { return rec() ? rec()->AcquiredXP : 0; }
    int RequiredXP() const override { return rec() ? rec()->RequiredXP : 0; }
    int PreviouslyRequiredXP() const override { return rec() ? rec()->PreviouslyRequiredXP : 0; }
    int MissingXP() const override { return rec() ? rec()->MissingXP : 0; }
    int Level() const override { return rec() ? rec()->Level : 1; }
    int MaxLevel() const override { return rec() ? rec()->maxLevel : 0; }
    float Progress() const override { return rec() ? rec()->Progress : 0; }
    float ProgressPrevious() const override { return rec() ? rec()->ProgressPrevious : 0; }
    float ProgressOverall() const override { return rec() ? rec()->ProgressOverall : 0; }
    DataXPReceive* XPCalculationMethod() const override { return rec(); }
    Event<>& OnXPChanged() override { return onXPChanged; }
    Event<>& OnLevelUp() override { return onLevelUp; }
    Event<>& OnLevelMaxReached() override { return onLevelMaxReached; }
    Event<>& OnXPReset() override { return onXPReset; }

    // [SECTION] Operations
    // Logs "<object> is granted <amount> XP." on success.
    void ReceiveXP(int amount) override;
    // Logs "<object> is granted <amount> XP by <granter>." on success.
    bool ReceiveXP(int amount, GameObject* granter) override;
    void ResetXP() override;

    // [SECTION] Life-cycle steps
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    DataXPReceive* rec() const { return xpCalculationMethod.get(); }
};

} // namespace horde
