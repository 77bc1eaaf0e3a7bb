/*
 * Checks build settings before they are used, one field at a time in a fixed order. The helpers
 * each test one value and route a bad one through a common message writer, so validation stops at
 * the first failure and reports that one. The later ratio check relies on the earlier checks of
 * its two fields.
 */
#include "engine/navigation/NavMeshSettings.h"

#include <cmath>

namespace engine {

namespace {

// Returns false in each case, so a caller can report and return in one statement. A null error
// pointer drops the text.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = "NavMeshSettings." + message;
    return false;
}

// The finite test matters for infinity, which would pass the comparison with zero.
bool Positive(std::string* error, const char* field, float value) {
    if (std::isfinite(value) && value > 0.0f) return true;
    return Fail(error, std::string(field) + " must be a positive number (got " + std::to_string(value) + ")");
}

// Zero passes here, unlike in Positive; NaN and infinity fail both.
bool NotNegative(std::string* error, const char* field, float value) {
    if (std::isfinite(value) && value >= 0.0f) return true;
    return Fail(error, std::string(field) + " must not be negative (got " + std::to_string(value) + ")");
}

}  // namespace

bool NavMeshSettings::Validate(std::string* error) const {
    if (!NotNegative(error, "agentRadius", agentRadius)) return false;
    if (!Positive(error, "agentHeight", agentHeight)) return false;
    if (!NotNegative(error, "agentMaxClimb", agentMaxClimb)) return false;
    if (!std::isfinite(agentMaxSlope) || agentMaxSlope < 0.0f || agentMaxSlope >= 90.0f)
        return Fail(error, "agentMaxSlope must be in [0, 90) degrees (got " + std::to_string(agentMaxSlope) + ")");
    if (!Positive(error, "cellSize", cellSize)) return false;
    // Must come before the height ratio below, which divides by cellHeight. The defaults give 2.0
    // / 0.02 = 100 cells, well under the limit of 250.
    if (!Positive(error, "cellHeight", cellHeight)) return false;
    if (!NotNegative(error, "detailSampleDistance", detailSampleDistance)) return false;
    if (!NotNegative(error, "detailSampleMaxError", detailSampleMaxError)) return false;
    if (!NotNegative(error, "maxEdgeLength", maxEdgeLength)) return false;
    if (!NotNegative(error, "maxSimplificationError", maxSimplificationError)) return false;
    if (!NotNegative(error, "minRegionArea", minRegionArea)) return false;
    if (!NotNegative(error, "mergeRegionArea", mergeRegionArea)) return false;
    // Recast keeps span gaps in 8 bits: an agent taller than 255 cells cannot be represented.
    if (agentHeight / cellHeight > 250.0f)
        return Fail(error, "agentHeight is more than 250 cells of cellHeight; raise cellHeight");
    if (tileSize < 16 || tileSize > 1024)
        return Fail(error, "tileSize must be between 16 and 1024 cells (got " + std::to_string(tileSize) + ")");
    return true;
}

}  // namespace engine
