/*
 * Tests, sets and clears layer bits in a mask. The overloads taking a game object turn its layer
 * into a bit and pass it to the integer ones.
 */
#include "game/core/LayerExtension.h"

#include <cstdint>

namespace LayerExtension {

namespace {
uint32_t Bits(int binaryLayer) { return static_cast<uint32_t>(binaryLayer); }
}  // namespace

// Shifted as unsigned so layer 31 is defined.
int GetBinaryLayer(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
int GetBinaryLayer(const engine::GameObject& gameObject) { return GetBinaryLayer(gameObject.layer()); }

// True when at least one bit is shared, so a value with several bits need not match in full.
bool HasLayer(const engine::LayerMask& mask, int binaryLayer) { return (mask.value & Bits(binaryLayer)) != 0; }
bool HasLayer(const engine::LayerMask& mask, const engine::GameObject& gameObject) {
    return HasLayer(mask, GetBinaryLayer(gameObject));
}

void AddLayer(engine::LayerMask& mask, int binaryLayer) { mask.value |= Bits(binaryLayer); }
void AddLayer(engine::LayerMask& mask, const engine::GameObject& gameObject) {
    AddLayer(mask, GetBinaryLayer(gameObject));
}

// Clearing a bit that is not set changes nothing: mask 10 without bit 2 becomes 8, and stays 8
// when repeated.
void RemoveLayer(engine::LayerMask& mask, int binaryLayer) { mask.value &= ~Bits(binaryLayer); }
void RemoveLayer(engine::LayerMask& mask, const engine::GameObject& gameObject) {
    RemoveLayer(mask, GetBinaryLayer(gameObject));
}

}  // namespace LayerExtension
