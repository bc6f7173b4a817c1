/*
 * Draws the 3D world in instanced batches, with one mesh per look shape and one quad for the round
 * shadows. The constructor builds the meshes and vertex arrays; each Draw gathers the world's
 * looks into _batches, uploads them as instance data and issues one call per shape in use. The
 * order matters: planes come first, then the blended shadows on top of them, then the other
 * shapes, which cover the shadows by depth. Draw clears the target itself and leaves the depth
 * test and blending off.
 */
#include "app/window/WorldRenderer.hpp"

#include <vector>

#include "engine/camera/Camera.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Projection.hpp"

namespace app::window {
namespace {

// Flat shading, worked out once per vertex: the face's normal (each
// triangle's own, carried by its three vertices) taken to the world by the
// cofactor of the model's axes (which also holds for a shape flattened to no
// thickness), turned towards the camera; a sun from above and a sky fill. The
// colour is the same all over a face, so the pixels only take it (flat).
const char* kShapeVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec3 uSun;
flat out vec4 vColor;
void main() {
    vec4 w = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vec3 x = iModel0.xyz, y = iModel1.xyz, z = iModel2.xyz;
    vec3 n = normalize(cross(y, z) * aNormal.x + cross(z, x) * aNormal.y + cross(x, y) * aNormal.z);
    if (dot(n, uCamera - w.xyz) < 0.0) n = -n;
    float sun = max(dot(n, uSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 c = iColor.rgb * (0.30 + 0.25 * sky + 0.55 * sun);
    vColor = vec4(min(c, vec3(1.0)), 1.0);
    gl_Position = uViewProj * w;
}
)";

const char* kShapeFs = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// An instance holds the centre's x and z, the radius and the alpha. The quad lies flat at y =
// 0.02, just above ground at 0, so that the two do not flicker at equal depth.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iShadow;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vAlpha;
void main() {
    vLocal = aCorner;
    vAlpha = iShadow.w;
    vec3 w = vec3(iShadow.x + aCorner.x * iShadow.z, 0.02, iShadow.y + aCorner.y * iShadow.z);
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Full strength out to 0.55 of the radius, then a smooth fade to nothing at 1. The quad's corners
// lie at about 1.41 and are discarded, which leaves a round blob.
const char* kShadowFs = R"(#version 330 core
in vec2 vLocal;
in float vAlpha;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float a = vAlpha * (1.0 - smoothstep(0.55, 1.0, d));
    if (a <= 0.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

} // namespace

// Needs a current GL context. A vertex array remembers the buffer bound when each attribute
// pointer is set, so every glBindBuffer here has to come before the pointers that read from it.
WorldRenderer::WorldRenderer() {
    _shapeProgram = BuildProgram("world shapes", kShapeVs, kShapeFs);
    _shadowProgram = BuildProgram("blob shadows", kShadowVs, kShadowFs);
    for (int s = 0; s < kShapeCount; ++s) {
        ShapeMesh& m = _meshes[static_cast<size_t>(s)];
        const auto tris = ShapeTriangles(static_cast<engine::LookShape>(s));
        // The number of points to draw, not of Vec3 values: the vertex buffer holds two for each
        // point, its position and its normal.
        m.count = static_cast<GLsizei>(tris.size());
        // Each point with its triangle's normal.
        std::vector<Vec3> vertices;
        vertices.reserve(tris.size() * 2);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // The cross product of two edges is perpendicular to the face. Its sign depends on the
            // winding, which does not matter here as the shader turns the normal towards the
            // camera. A triangle without area has length 0 and gets an upward normal instead of a
            // division by zero.
            const Vec3 n = glm::cross(tris[t + 1] - tris[t], tris[t + 2] - tris[t]);
            const float length = glm::length(n);
            for (size_t k = 0; k < 3; ++k)
                vertices.insert(vertices.end(), {tris[t + k], length > 0 ? n / length : Vec3(0, 1, 0)});
        }
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vec3)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), nullptr);
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3),
                              reinterpret_cast<const void*>(sizeof(Vec3)));
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // Attributes 1 to 5 are the model matrix's four columns and the colour, so LookInstance
        // must begin with five Vec4 in that order. The divisor of 1 moves them on once per
        // instance, not per vertex.
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(1 + a);
            glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(LookInstance),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(a * sizeof(Vec4))));
            glVertexAttribDivisor(1 + a, 1);
        }
    }
    // Corners from -1 to 1, so the distance from the centre is 1 at the shadow's edge and the
    // radius scales it directly.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    glGenBuffers(1, &_shadowQuad);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &_shadowInstances);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

WorldRenderer::~WorldRenderer() {
    for (auto& m : _meshes) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteBuffers(1, &_shadowQuad);
    glDeleteBuffers(1, &_shadowInstances);
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteProgram(_shapeProgram);
    glDeleteProgram(_shadowProgram);
}

// Draws one frame of the world as the main camera sees it. Without a camera, or with an empty
// size, it only clears, so the last frame does not stay on the screen.
void WorldRenderer::Draw(engine::World& world, int width, int height) {
    _drawCalls = 0;
    glViewport(0, 0, width, height);
    engine::Camera* cam = engine::Camera::Main(world);
    const engine::Color bg = cam ? cam->BackgroundColor() : engine::Color(0.45f, 0.7f, 0.9f, 1);
    glClearColor(bg.r, bg.g, bg.b, 1);
    // Clearing depth obeys the depth mask, which is why the shadow pass below must switch it back
    // on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Also keeps a zero height out of the aspect ratio's division.
    if (!cam || width <= 0 || height <= 0) return;

    const engine::math::CameraPose pose = cam->Pose();
    // Applied from right to left: world to camera first, then the projection.
    const Mat4 viewProj = engine::math::ProjectionMatrix(
                              pose.fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                              pose.nearClip, pose.farClip) *
                          engine::math::WorldToCameraMatrix(pose.position, pose.rotation);
    GatherLooks(world, _batches);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a face are drawn, and the vertex shader lights the one turned to the camera,
    // so flat or mirrored shapes need no special winding.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(_shapeProgram);
    glUniformMatrix4fv(glGetUniformLocation(_shapeProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(glGetUniformLocation(_shapeProgram, "uCamera"), pose.position.x, pose.position.y,
                pose.position.z);
    const Vec3 sun = glm::normalize(Vec3(-0.4f, 1.0f, -0.3f));
    glUniform3f(glGetUniformLocation(_shapeProgram, "uSun"), sun.x, sun.y, sun.z);
    // Planes first (the ground), so shadows can lie on them before the rest.
    const int order[kShapeCount] = {static_cast<int>(engine::LookShape::Plane), 0, 1, 2, 3, 5};
    // Expects the shape program to be bound. The instance buffer is refilled under the same name,
    // so the vertex array's pointers stay valid, and an empty list costs no draw call.
    auto drawShape = [&](int s) {
        const auto& list = _batches.shapes[static_cast<size_t>(s)];
        if (list.empty()) return;
        ShapeMesh& m = _meshes[static_cast<size_t>(s)];
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(LookInstance)),
                     list.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(list.size()));
        ++_drawCalls;
    };
    drawShape(order[0]);

    if (!_batches.shadows.empty()) {
        glUseProgram(_shadowProgram);
        glUniformMatrix4fv(glGetUniformLocation(_shadowProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Shadows are tested against depth but do not write it, so overlapping ones blend and none
        // hides a shape drawn later.
        glDepthMask(GL_FALSE);
        glBindVertexArray(_shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_batches.shadows.size() * sizeof(ShadowInstance)),
                     _batches.shadows.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_batches.shadows.size()));
        ++_drawCalls;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // drawShape does not bind a program, so the shapes that follow need theirs back.
        glUseProgram(_shapeProgram);
    }
    // Starts at 1 because the planes at order[0] are already drawn.
    for (int i = 1; i < kShapeCount; ++i)
        drawShape(order[i]);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

} // namespace app::window
