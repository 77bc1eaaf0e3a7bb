/*
 * Keeps one process-wide table of layer names and a 32 by 32 collision matrix, one bit mask per
 * layer. Layers outside 0..31 are ignored by setters and read as no name or no collision.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
struct LayerTable {
    std::array<std::string, 32> names;
    std::array<uint32_t, 32> collides;
    LayerTable() { Reset(); }
    void Reset() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collides.fill(0xFFFFFFFFu);
    }
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < 32; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Table().names[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Table().names[layer] = std::move(name);
}

bool Layers::Collide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (Table().collides[a] >> b) & 1u;
}

uint32_t Layers::CollisionMask(int layer) { return layer >= 0 && layer < 32 ? Table().collides[layer] : 0u; }

void Layers::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& c = Table().collides;
    // Both rows are written to keep the matrix symmetric: turning off 8 and 9 clears bit 9 in row
    // 8 and bit 8 in row 9.
    if (collide) {
        c[a] |= 1u << b;
        c[b] |= 1u << a;
    } else {
        c[a] &= ~(1u << b);
        c[b] &= ~(1u << a);
    }
}

void Layers::ResetToDefaults() { Table().Reset(); }

}  // namespace engine
