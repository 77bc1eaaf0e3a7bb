#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/MathTypes.h"

namespace engine {

class Camera;
class Renderer;
class World;

// The meshes the window keeps on the graphics card; a capsule is a cylinder between two spheres.
enum class MeshKind { Box, Sphere, Cylinder, Plane };

// One shape to draw: a unit mesh (a 1 m box, a sphere and a cylinder 1 m across and tall, a 1 m
// square in the ground plane) placed by `model`, in one colour.
struct ShapeInstance {
    MeshKind mesh = MeshKind::Box;
    glm::mat4 model{1.0f};
    Color color;
    bool outlined = false;  // an outline is drawn round it
};

struct LineStrip {
    std::vector<Vector3> points;  // world space
    float width = 0.1f;
    Color color;
};

// A camera-facing square (a particle).
struct Billboard {
    Vector3 position{0.0f};
    float size = 0.2f;
    Color color;
};

// Where the scene is seen from: view and projection for the graphics card, with the engine's
// left-handed camera (+Z forward, +X right, +Y up).
struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vector3 eye{0.0f};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};

    static SceneView FromCamera(const Camera& camera, float aspect);
    // Straight down onto the ground plane, `halfWidth` metres either side of `centre` across x.
    static SceneView TopDown(const Vector3& centre, float halfWidth, float halfDepth, float height);
    glm::mat4 viewProjection() const { return projection * view; }
};

struct SceneLighting {
    Vector3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels, normalised
    Color color{0.9f, 0.9f, 0.85f, 1.0f};
    Color ambient{0.35f, 0.35f, 0.35f, 1.0f};
    Color background{0.55f, 0.70f, 0.85f, 1.0f};
    bool fog = false;
    Color fogColor;
    float fogStart = 20.0f;
    float fogEnd = 60.0f;
};

// Everything of a scene the window draws in one frame, gathered from the world's components:
// every enabled renderer as its shape in its material colour (outlined ones also in `outlines`,
// drawn a little larger behind them), the line renderers, the particles of playing effects, and
// the light, fog and background of the scene.
struct DrawList {
    std::vector<ShapeInstance> shapes;
    std::vector<ShapeInstance> outlines;
    std::vector<float> outlineWidths;  // metres the outline stands out, one per entry of `outlines`
    std::vector<LineStrip> lines;
    std::vector<Billboard> billboards;
    SceneLighting lighting;

    static DrawList Collect(World& world);

    // The shape that stands for a renderer, in world space: its authored shape, else its own
    // collider's, else the collider of the object above it whose first renderer it is (a character's
    // body under its capsule), else a 0.25 m box at the object. A named mesh shows as its box.
    // False when the renderer draws no shape (a line renderer).
    static bool ShapesOf(Renderer& renderer, std::vector<ShapeInstance>& out);
    // A capsule of full length `height` (caps included) along local +Y, placed by `model`.
    static void AddCapsule(const glm::mat4& model, float radius, float height, const Color& color,
                           std::vector<ShapeInstance>& out);
};

// The camera the window draws from: the main camera, else the first enabled camera; null if none.
Camera* DrawingCamera(World& world);

}  // namespace engine
