#pragma once

#include <string>

namespace engine {

// How a navigation mesh is built: the agent it is made for and the resolution of the voxel grid
// Recast works on. Lengths are metres, the slope is degrees.
struct NavMeshSettings {
    float agentRadius = 0.5f;   // the walkable area keeps this far from walls and obstacles
    float agentHeight = 2.0f;   // lower ceilings are not walkable
    float agentMaxClimb = 0.4f; // steps up to this height are walked over
    float agentMaxSlope = 45.0f;

    float cellSize = 0.2f;    // horizontal voxel size
    float cellHeight = 0.02f; // vertical voxel size; also bounds how far the surface sits from the ground

    // The detail mesh samples the ground this often and keeps within this error of it, so agents
    // stand within a few centimetres of the real ground (flat ground within 1 cm; where a slope meets
    // flat ground, about a third of the slope's rise over one sample distance).
    float detailSampleDistance = 0.6f;
    float detailSampleMaxError = 0.05f;

    float maxEdgeLength = 12.0f;          // long border edges are split
    float maxSimplificationError = 1.3f;  // in cells: how far a border may stray from the voxel outline
    float minRegionArea = 1.0f;           // square metres: smaller islands are dropped
    float mergeRegionArea = 8.0f;         // square metres: smaller regions are merged into neighbours

    int tileSize = 64; // cells along a tile side; the mesh is built tile by tile

    // False with a message naming the first bad field.
    bool Validate(std::string* error) const;
};

}  // namespace engine
