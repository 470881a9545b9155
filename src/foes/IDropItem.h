#pragma once
// What a dying foe asks of the drop table on its own object: one draw, which
// places at most one pickup near the foe. The pickups' drop-table component
// implements it; a foe without one simply drops nothing.
namespace horde {

class IDropItem {
public:
    virtual ~IDropItem() = default;
    virtual void Drop() = 0;
};

} // namespace horde
