#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

// Layer numbers are 0..31; a layer bit (`binaryLayer`) is a mask with the one bit of a layer.
namespace LayerExtension {

// 1 shifted left by (layer & 31); layer 31 gives the sign bit.
int GetBinaryLayer(int layer);
int GetBinaryLayer(const engine::GameObject& gameObject);

bool HasLayer(const engine::LayerMask& mask, int binaryLayer);
bool HasLayer(const engine::LayerMask& mask, const engine::GameObject& gameObject);

void AddLayer(engine::LayerMask& mask, int binaryLayer);
void AddLayer(engine::LayerMask& mask, const engine::GameObject& gameObject);

void RemoveLayer(engine::LayerMask& mask, int binaryLayer);
void RemoveLayer(engine::LayerMask& mask, const engine::GameObject& gameObject);

}  // namespace LayerExtension
