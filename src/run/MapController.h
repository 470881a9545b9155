#pragma once
// One tile of the fixed nine-tile ground block (MapLoop): it only knows its
// place in the block.
#include "platform/Component.h"

namespace horde {

class MapController : public Component {
public:
    int mapIndex = 0;

    void SetData(int index) { mapIndex = index; }
};

} // namespace horde
