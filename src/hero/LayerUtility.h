#pragma once
// The layer-mask membership test.
#include <cstdint>

namespace horde {

class LayerUtility {
public:
    // True when the mask has the layer's bit, read as a signed 32-bit value
    // greater than zero: layer 31 (the sign bit) therefore never tests true.
    static bool CheckIsInLayer(int checkingLayer, uint32_t layerMask) {
        if (checkingLayer < 0 || checkingLayer > 31) return false;
        int32_t bit = int32_t(layerMask & (uint32_t(1) << checkingLayer));
        return bit > 0;
    }
};

} // namespace horde
