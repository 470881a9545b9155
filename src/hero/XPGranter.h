#pragma once
// The granting side of the levelling module: a component that gives a fixed
// amount of experience at an interval, and the two ways of choosing whom to
// give it to. Not on the game's paths (droplets call the hero's receiver
// directly); kept for tools and test scenes.
#include <cstdint>
#include <memory>
#include <string>

#include "hero/XPReceiver.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace horde {

class GameObject;

class DataXPGrant {
public:
    virtual ~DataXPGrant() = default;
    std::string name;
    float radius = 0;
    virtual void GrantXP(int experience, GameObject* granter) = 0;
};

// Gives to every receiver of the set, in list order.
class DataXPGrantAllInRuntimeSet : public DataXPGrant {
public:
    std::shared_ptr<CanReceiveXPRuntimeSet> canReceiveXPSet;
    void GrantXP(int experience, GameObject* granter) override;
};

// Gives to the receivers whose 3D colliders lie within `radius` on the given
// layers. The game's physics is two-dimensional and 2D colliders are not part
// of that query, so in this game it finds no one.
class DataXPGrantInAnArea : public DataXPGrant {
public:
    uint32_t layersToCheckForReceiveXP = 0;
    void GrantXP(int experience, GameObject* granter) override;
};

class IXPGrant {
public:
    virtual ~IXPGrant() = default;
    virtual int Experience() const = 0;
    virtual float Interval() const = 0;
    virtual DataXPGrant* XPGrantMethod() const = 0;
    virtual void GrantXP() = 0;
};

class XPGranter : public Component, public IXPGrant {
public:
    // [SECTION] Fields
    int32_t experience = 10;
    bool useInterval = false;
    float interval = 1; // seconds of scaled time
    std::shared_ptr<DataXPGrant> xpGrantMethod;

    int Experience() const override { return experience; }
    float Interval() const override { return interval; }
    DataXPGrant* XPGrantMethod() const override { return xpGrantMethod.get(); }
    void GrantXP() override;
    // A routine was started on enabling and not yet stopped by disabling.
    bool HasRoutine() const { return bool(m_routine); }

    // [SECTION] Life-cycle steps
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine GrantEveryInterval();
    RoutineId m_routine;
};

} // namespace horde
