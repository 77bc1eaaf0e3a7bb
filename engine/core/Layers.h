#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 layer names of the game (from content/build.json) and the layer collision matrix.
class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // Whether objects on layers a and b collide and report contacts (symmetric; all true by default).
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with, one bit each (none for a layer out of range).
    static uint32_t CollisionMask(int layer);
    static void ResetToDefaults();
};

// A set of layers, as a bit mask.
struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask Everything() { return {0xFFFFFFFFu}; }
    static LayerMask Nothing() { return {0}; }
    static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
