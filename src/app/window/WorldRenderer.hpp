#pragma once
// Draws the world: every look as lit, flat-shaded shapes (one instanced draw
// per shape), blob shadows on the ground under the looks that cast one, seen
// through the main camera (where the camera brain and its shake put it).
#include <array>

#include "app/window/Gl.hpp"
#include "app/window/LookBatches.hpp"
#include "engine/core/World.hpp"

namespace app::window {

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Clears to the camera's background and draws the world for a viewport
    // of `width` x `height` pixels. Without a main camera only the clear.
    void Draw(engine::World& world, int width, int height);
    // Instanced draw calls of the last frame (shapes and shadows).
    int LastDrawCalls() const { return _drawCalls; }
    const LookBatches& LastBatches() const { return _batches; }

private:
    struct ShapeMesh {
        GLuint vao = 0, vertices = 0, instances = 0;
        GLsizei count = 0;
    };
    GLuint _shapeProgram = 0, _shadowProgram = 0;
    std::array<ShapeMesh, kShapeCount> _meshes{};
    GLuint _shadowVao = 0, _shadowQuad = 0, _shadowInstances = 0;
    LookBatches _batches;
    int _drawCalls = 0;
};

} // namespace app::window
