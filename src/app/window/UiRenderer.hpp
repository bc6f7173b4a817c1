#pragma once
// Draws the UI on top of the world: the UI service's drawing list (world-space
// canvases first, as flat panels facing the camera at their objects, then the
// screen canvases by sorting order), the atlases' sprite shapes drawn from
// distance functions so their edges stay crisp at any size, text through
// TextRenderer, named textures (data/textures/<name>.png) where a sprite or
// a raw image names one, and the on-screen joystick while it is dragged. A
// texture that cannot be read is said once and drawn as the plain shape.
#include <functional>
#include <map>
#include <string>

#include "app/window/Gl.hpp"
#include "app/window/TextRenderer.hpp"
#include "engine/assets/Sprite.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace app::window {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the world's UI for a screen of `width` x `height` pixels.
    void Draw(engine::World& world, int width, int height);
    // Drawing for things with no widgets of their own (the ads stand-in's
    // overlay and banner): called after the UI, before the joystick.
    using OverlayHook = std::function<void(UiRenderer& ui, int width, int height)>;
    void SetOverlayHook(OverlayHook hook) { _overlay = std::move(hook); }

    // Drawing primitives, in screen pixels (origin bottom-left).
    void Shape(const engine::Rect& r, engine::SpriteShape shape, const engine::Color& c, float rotation = 0);
    void Label(const engine::Rect& r, const std::vector<engine::TextRun>& runs, int pixelSize, float scale,
               int alignment, bool wrap);
    // A label's runs wrapped (when `wrap`) and, where need be, drawn smaller
    // to fit the rectangle (TextRenderer::Fit).
    void FittedLabel(const engine::Rect& r, const std::vector<engine::TextRun>& runs, int pixelSize,
                     float scale, int alignment, bool wrap);
    TextRenderer& Text() { return _text; }
    // How a drawn label fits its rectangle, as Draw lays it out.
    TextFit FitOf(const engine::UiDrawItem& item, const engine::Text& text);
    int LastDrawCalls() const { return _drawCalls; }

private:
    struct Fill {
        int method = -1; // -1: none
        float amount = 1;
        int origin = 0;
        bool clockwise = true;
    };
    struct NamedTexture {
        GLuint id = 0; // 0: could not be read
        int width = 0, height = 0;
    };
    void Quad(const engine::Rect& r, int mode, int shape, const engine::Color& c, float rotation,
              const Fill& fill, GLuint texture = 0, const engine::Rect& uv = engine::Rect(0, 0, 1, 1));
    // The texture by name, loaded on first use; nothing when it cannot be read.
    const NamedTexture* TextureOf(engine::World& world, const std::string& name);
    void DrawJoystick(engine::World& world);
    void PlaceText(const engine::Rect& r, const TextTexture& t, int alignment);
    struct LabelText {
        std::vector<engine::TextRun> runs;
        int pixelSize = 0;
        float scale = 1;
    };
    static LabelText LabelTextOf(const engine::UiDrawItem& item, const engine::Text& text);

    TextRenderer _text;
    GLuint _program = 0, _vao = 0, _vbo = 0;
    GLint _uScreen = -1, _uRect = -1, _uColor = -1, _uMode = -1, _uShape = -1, _uRotation = -1, _uFill = -1,
          _uFillOrigin = -1, _uUv = -1;
    int _width = 1, _height = 1;
    int _drawCalls = 0;
    OverlayHook _overlay;
    std::map<std::string, NamedTexture> _textures;
};

} // namespace app::window
