/*
 * Turns the UI's drawing list into OpenGL draws, using one shader program and one unit quad that
 * is stretched to each rectangle. Draw sets up the GL state, walks the list in order so that later
 * items cover earlier ones, then runs the overlay hook and the joystick. Shapes, images and labels
 * all end in Quad, which writes its uniforms to the bound program, so the drawing primitives work
 * only while Draw's state is in place. Labels reach Quad as textures made by _text, and named
 * textures are loaded once by TextureOf and kept until the destructor. Rectangles are in pixels
 * with y growing upwards, while texture rows run from the top, so the vertex shader flips v.
 */
#include "app/window/UiRenderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/VirtualJoystick.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace app::window {
namespace {

// The corner (0..1) is stretched to the rectangle, turned about its centre and then taken from
// pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. vLocal is
// taken before the turn, so the distance functions and fills work on an upright shape whatever the
// rotation.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec4 uRect;      // x, y, width, height in pixels
uniform float uRotation; // radians about the rectangle's centre
uniform vec4 uUv;        // the texture region: left, top, width, height (0..1, rows from the top)
out vec2 vLocal;         // pixels from the centre
out vec2 vUv;
void main() {
    vec2 halfSize = uRect.zw * 0.5;
    vLocal = (aCorner - 0.5) * uRect.zw;
    vUv = uUv.xy + vec2(aCorner.x, 1.0 - aCorner.y) * uUv.zw;
    float c = cos(uRotation), s = sin(uRotation);
    vec2 p = uRect.xy + halfSize + vec2(c * vLocal.x - s * vLocal.y, s * vLocal.x + c * vLocal.y);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 a shape from its distance function, 1 a texture (text, a named
// texture) tinted.
// Shapes: the SpriteShape values. Distances are in pixels, so one pixel of
// smoothing keeps every edge crisp at any size.
const char* kFs = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform int uMode;
uniform int uShape;
uniform vec4 uFill;  // method (-1 none), amount, clockwise, unused
uniform int uFillOrigin;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265;
float box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float shapeDistance(vec2 p, vec2 h) {
    float m = min(h.x, h.y);
    if (uShape == 0) return box(p, h, 0.0);
    if (uShape == 1) return box(p, h, m * 0.35);
    vec2 n = p / h;
    if (uShape == 2) return (length(n) - 1.0) * m;
    if (uShape == 3) { float t = 0.22; return (abs(length(n) - 1.0 + t * 0.5) - t * 0.5) * m; }
    if (uShape == 4) {
        // Pointing up: apex at the top centre, base along the bottom.
        float d1 = -n.y - 1.0;
        vec2 e = normalize(vec2(2.0, 1.0));
        float d2 = dot(vec2(abs(n.x), n.y), e) - dot(vec2(0.0, 1.0), e);
        return max(d1, d2) * m;
    }
    if (uShape == 5) return (abs(n.x) + abs(n.y) - 1.0) * m * 0.7;
    // A five-pointed star by its outline in polar form.
    float a = atan(n.x, n.y);
    float k = 2.0 * PI / 5.0;
    float f = abs(mod(a + k * 0.5, k) - k * 0.5) / (k * 0.5);
    float r = mix(1.0, 0.45, f);
    return (length(n) - r) * m * 0.6;
}
bool filled(vec2 p, vec2 h) {
    int method = int(uFill.x);
    if (method < 0) return true;
    vec2 u = p / (2.0 * h) + 0.5;
    if (method == 0) return uFillOrigin == 0 ? u.x <= uFill.y : u.x >= 1.0 - uFill.y;
    if (method == 1) return uFillOrigin == 0 ? u.y <= uFill.y : u.y >= 1.0 - uFill.y;
    // Radial: the angle from the origin side (bottom, right, top, left).
    float start = float(uFillOrigin) * 0.5 * PI;
    vec2 d = vec2(p.x, p.y);
    float a = atan(d.x, -d.y);              // 0 at the bottom, growing clockwise... on screen
    a = mod(a + start + 2.0 * PI, 2.0 * PI);
    if (uFill.z < 0.5) a = mod(2.0 * PI - a, 2.0 * PI);
    return a <= uFill.y * 2.0 * PI + 1e-4;
}
void main() {
    vec2 h = uRect.zw * 0.5;
    if (!filled(vLocal, h)) discard;
    if (uMode == 1) {
        vec4 t = texture(uTexture, vUv);
        fragColor = vec4(t.rgb * uColor.rgb, t.a * uColor.a);
        return;
    }
    float d = shapeDistance(vLocal, h);
    float a = clamp(0.5 - d, 0.0, 1.0);
    if (a <= 0.0) discard;
    fragColor = vec4(uColor.rgb, uColor.a * a);
}
)";

// The nine alignments are numbered row by row from the top left, so the remainder gives the column
// and the quotient the row: 5 is 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
int HorizontalAlign(engine::TextAlignment a) {
    return static_cast<int>(a) % 3;
}
int VerticalAlign(engine::TextAlignment a) {
    return static_cast<int>(a) / 3; // 0 top, 1 middle, 2 bottom
}

} // namespace

// Needs a current GL context. The locations written for every quad are looked up once here;
// uTexture is set once per Draw and is looked up there instead.
UiRenderer::UiRenderer() {
    _program = BuildProgram("ui", kVs, kFs);
    _uScreen = glGetUniformLocation(_program, "uScreen");
    _uRect = glGetUniformLocation(_program, "uRect");
    _uColor = glGetUniformLocation(_program, "uColor");
    _uMode = glGetUniformLocation(_program, "uMode");
    _uShape = glGetUniformLocation(_program, "uShape");
    _uRotation = glGetUniformLocation(_program, "uRotation");
    _uFill = glGetUniformLocation(_program, "uFill");
    _uFillOrigin = glGetUniformLocation(_program, "uFillOrigin");
    _uUv = glGetUniformLocation(_program, "uUv");
    // Two triangles with corners from 0 to 1, as the vertex shader expects. They never change,
    // since size and place come from uRect.
    const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

// The GL context must still be current here. Names whose file could not be read are in the map
// with id 0 and own no texture.
UiRenderer::~UiRenderer() {
    for (auto& [name, texture] : _textures)
        if (texture.id) glDeleteTextures(1, &texture.id);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

// Draws one rectangle with the program and vertex array that Draw has bound. Mode 0 fills it with
// the given shape, and mode 1 samples the texture tinted by the colour and ignores the shape. The
// rotation is in degrees, counter-clockwise, about the rectangle's centre.
void UiRenderer::Quad(const engine::Rect& r, int mode, int shape, const engine::Color& c, float rotation,
                      const Fill& fill, GLuint texture, const engine::Rect& uv) {
    // An empty rectangle would make the shader divide by a zero half size, and a fully transparent
    // one would leave no mark, so neither is sent or counted.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    glUniform4f(_uUv, uv.x, uv.y, uv.width, uv.height);
    glUniform4f(_uRect, r.x, r.y, r.width, r.height);
    glUniform4f(_uColor, c.r, c.g, c.b, c.a);
    glUniform1i(_uMode, mode);
    glUniform1i(_uShape, shape);
    glUniform1f(_uRotation, rotation * 3.14159265f / 180.0f);
    glUniform4f(_uFill, static_cast<float>(fill.method), fill.amount, fill.clockwise ? 1.0f : 0.0f, 0);
    glUniform1i(_uFillOrigin, fill.origin);
    // With no texture given the earlier binding stays, which does no harm in mode 0 because the
    // shader returns a colour without sampling.
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++_drawCalls;
}

// Gives a pointer into _textures, which stays valid while the renderer lives: a std::map does not
// move its entries on insertion, and entries are not erased. The file is read on the first request
// only, so a picture changed on disk later is not picked up.
const UiRenderer::NamedTexture* UiRenderer::TextureOf(engine::World& world, const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = _textures.find(name);
    if (it == _textures.end()) {
        NamedTexture t;
        // Names only, never paths: the file is always data/textures/<name>.png.
        const bool valid = engine::DocumentLibrary::IsValidName(name);
        const std::string path = world.Documents().FullPath("textures/" + name + ".png");
        SDL_Surface* loaded = valid ? IMG_Load(path.c_str()) : nullptr;
        // One known layout for whatever the PNG held: on a little-endian machine ABGR8888 lies in
        // memory as the bytes R, G, B, A, which is what GL_RGBA with GL_UNSIGNED_BYTE reads.
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (rgba) {
            t.width = rgba->w;
            t.height = rgba->h;
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            // SDL may pad its rows, so GL is told the real row length in pixels, the pitch in
            // bytes over 4 bytes a pixel. A padded row read as a tight one would shear the
            // picture.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba->pixels);
            // This is global GL state, so it goes back to 0 (rows as wide as the image) before
            // another upload can pick it up.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // A uvRect larger than the texture repeats it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            SDL_FreeSurface(rgba);
        } else {
            engine::Log::Warning("texture '" + name + "' cannot be drawn: " +
                                 (valid ? path + ": " + IMG_GetError() : std::string("not a texture name")) +
                                 "; a plain shape is drawn instead");
        }
        // A failure is stored too, with id 0. Later requests then find the entry and return
        // nothing, without reading the disk or warning again in every frame.
        it = _textures.emplace(name, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

void UiRenderer::Shape(const engine::Rect& r, engine::SpriteShape shape, const engine::Color& c,
                       float rotation) {
    Quad(r, 0, static_cast<int>(shape), c, rotation, {});
}

// Draws the runs at exactly the size asked for, so text too large for the rectangle spills over
// its edges; FittedLabel is the one that shrinks.
void UiRenderer::Label(const engine::Rect& r, const std::vector<engine::TextRun>& runs, int pixelSize,
                       float scale, int alignment, bool wrap) {
    // To TextRenderer a width of 0 means no wrapping, so a rectangle less than one pixel wide must
    // pass 1 to stay wrapped.
    const int maxWidth = wrap ? std::max(1, static_cast<int>(r.width)) : 0;
    const int h = HorizontalAlign(static_cast<engine::TextAlignment>(alignment));
    PlaceText(r, _text.Get(runs, pixelSize, scale, maxWidth, h), alignment);
}

// The horizontal alignment is used twice: here it lines up the rows inside the texture, and in
// PlaceText it places the whole texture in the rectangle.
void UiRenderer::FittedLabel(const engine::Rect& r, const std::vector<engine::TextRun>& runs, int pixelSize,
                             float scale, int alignment, bool wrap) {
    const int h = HorizontalAlign(static_cast<engine::TextAlignment>(alignment));
    PlaceText(r,
              _text.GetFitted(runs, pixelSize, scale, static_cast<int>(r.width), static_cast<int>(r.height),
                              wrap, h),
              alignment);
}

// Places a finished text texture at its own pixel size, never stretched. With y upwards the top
// row is the one that needs the height: for a rectangle at y = 100, 40 high, and text 20 high, top
// gives 120, middle 110 and bottom 100.
void UiRenderer::PlaceText(const engine::Rect& r, const TextTexture& t, int alignment) {
    const auto align = static_cast<engine::TextAlignment>(alignment);
    const int h = HorizontalAlign(align);
    // Empty text has no texture. Going on would draw mode 1 with whatever texture was bound last.
    if (!t.texture) return;
    const auto w = static_cast<float>(t.width), ht = static_cast<float>(t.height);
    const float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    const int v = VerticalAlign(align);
    const float y = v == 0 ? r.y + r.height - ht : v == 1 ? r.y + (r.height - ht) / 2 : r.y;
    // Whole pixels keep the texture's texels on the screen's pixels, where a centred x such as
    // 10.5 would blur under linear filtering. The tint is white because the runs' colours are
    // already in the texture.
    Quad({std::round(x), std::round(y), w, ht}, 1, 0, engine::Color::White(), 0, {}, t.texture);
}

// Works out what a label is drawn with. Draw and FitOf both go through it, so a fit that is
// reported matches the one on the screen.
UiRenderer::LabelText UiRenderer::LabelTextOf(const engine::UiDrawItem& item, const engine::Text& text) {
    LabelText out;
    out.scale = engine::FrameOf(*item.object).scale.y;
    // The font size in screen pixels, rounded and never below 4: size 24 at scale 1.5 gives 36,
    // and size 2 at scale 1 gives 4.
    out.pixelSize =
        std::max(4, static_cast<int>(std::lround(static_cast<float>(text.FontSize()) * out.scale)));
    if (text.RichText()) {
        out.runs = engine::MarkupRuns(text.GetText(), item.color,
                                      text.GetFontStyle() == engine::FontStyle::Bold ||
                                          text.GetFontStyle() == engine::FontStyle::BoldAndItalic);
        // Markup colours keep the label's fading.
        for (auto& run : out.runs)
            run.color.a *= item.color.a;
    } else {
        // A size of 0 means the run has none of its own and takes the label's pixelSize.
        out.runs.push_back({text.GetText(), item.color, false, false, 0});
    }
    return out;
}

// Must pass the same runs, scale, whole-pixel box and wrapping as the FittedLabel call in Draw, or
// it would describe another layout than the drawn one.
TextFit UiRenderer::FitOf(const engine::UiDrawItem& item, const engine::Text& text) {
    const LabelText label = LabelTextOf(item, text);
    return _text.Fit(label.runs, label.pixelSize, label.scale, static_cast<int>(item.screenRect.width),
                     static_cast<int>(item.screenRect.height), text.Wrap());
}

void UiRenderer::Draw(engine::World& world, int width, int height) {
    _drawCalls = 0;
    // At least 1, because the vertex shader divides by the screen size.
    _width = std::max(1, width);
    _height = std::max(1, height);
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, while the colour's factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_uScreen, static_cast<float>(_width), static_cast<float>(_height));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    glBindVertexArray(_vao);

    auto& ui = engine::UiSystem::Of(world);
    ui.SetScreenSize({static_cast<float>(_width), static_cast<float>(_height)});
    for (const engine::UiDrawItem& item : ui.DrawList()) {
        // glScissor counts from the bottom left as the UI's rectangles do, so the clip needs no
        // flipping.
        if (item.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(item.clip.x)),
                      static_cast<GLint>(std::floor(item.clip.y)),
                      static_cast<GLsizei>(std::ceil(item.clip.width)),
                      static_cast<GLsizei>(std::ceil(item.clip.height)));
        }
        if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
            const engine::SpritePtr& sprite = image->GetSprite();
            engine::Color c = item.color;
            engine::SpriteShape shape = engine::SpriteShape::Rect;
            // A sprite tints the item's colour channel by channel and brings its shape; an image
            // without one is a plain rectangle in the item's own colour.
            if (sprite) {
                c = {c.r * sprite->color.r, c.g * sprite->color.g, c.b * sprite->color.b,
                     c.a * sprite->color.a};
                shape = sprite->shape;
            }
            Fill fill;
            // For other image types the method stays -1, which the shader takes as no fill and
            // draws whole. Methods from 2 up share the radial branch, where the origin picks the
            // side the angle starts from.
            if (image->Type() == engine::ImageType::Filled) {
                fill.method = static_cast<int>(image->GetFillMethod()) >= 2
                                  ? 2
                                  : static_cast<int>(image->GetFillMethod());
                fill.amount = image->FillAmount();
                fill.origin = image->FillOrigin();
                fill.clockwise = image->FillClockwise();
            }
            engine::Rect r = item.screenRect;
            // Shrinks the rectangle to the sprite's proportions and centres it: a 100 x 50 sprite
            // in a 200 x 200 box gets s = min(2, 4) = 2, so it is 200 x 100 and starts 50 pixels
            // up. The size check keeps the divisions from meeting a zero.
            if (image->PreserveAspect() && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
                const float s = std::min(r.width / sprite->size.x, r.height / sprite->size.y);
                const float w = sprite->size.x * s, h = sprite->size.y * s;
                r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
            }
            const NamedTexture* texture =
                sprite && sprite->HasTexture() ? TextureOf(world, sprite->texture) : nullptr;
            if (texture) {
                // The sprite's region, in texture pixels from the top-left corner.
                const engine::Rect& px = sprite->textureRect;
                const auto w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
                // From pixels to fractions of the texture: a region at (32, 0) of 32 x 32 in a 64
                // x 64 texture is (0.5, 0, 0.5, 0.5). A region with no area stands for the whole
                // texture.
                const engine::Rect uv = px.width > 0 && px.height > 0
                                            ? engine::Rect(px.x / w, px.y / h, px.width / w, px.height / h)
                                            : engine::Rect(0, 0, 1, 1);
                Quad(r, 1, 0, c, item.rotation, fill, texture->id, uv);
            } else {
                Quad(r, 0, static_cast<int>(shape), c, item.rotation, fill);
            }
            if (sprite && !sprite->label.empty()) {
                // The label in a colour that stands out from the shape's.
                const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                // Luminance weighs green most, as the eye does: yellow (1, 1, 0) gives 0.89 and
                // takes dark ink, red (1, 0, 0) gives 0.3 and takes white. The ink keeps the
                // shape's alpha so that both fade together.
                const engine::Color ink =
                    lum > 0.6f ? engine::Color(0.15f, 0.15f, 0.15f, c.a) : engine::Color(1, 1, 1, c.a);
                // The smaller of 45% of the height and 40% of the width, at least 6: a 100 x 40
                // shape gives min(18, 40) = 18. Alignment 4 in the next call is the middle centre.
                const int px = std::max(6, static_cast<int>(std::min(r.height * 0.45f, r.width * 0.4f)));
                Label(r, {engine::TextRun{sprite->label, ink, true, false, 0}}, px, 1, 4, false);
            }
        } else if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
            const LabelText label = LabelTextOf(item, *text);
            FittedLabel(item.screenRect, label.runs, label.pixelSize, label.scale,
                        static_cast<int>(text->Alignment()), text->Wrap());
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(item.graphic)) {
            if (const NamedTexture* texture = TextureOf(world, raw->Texture())) {
                // uvRect counts from the bottom-left; the texture's rows run from the top.
                const engine::Rect& u = raw->UvRect();
                // Flips the region's start, not its size: the bottom quarter, y = 0 with height
                // 0.25, starts at 1 - 0 - 0.25 = 0.75 from the top.
                Quad(item.screenRect, 1, 0, item.color, item.rotation, {}, texture->id,
                     engine::Rect(u.x, 1 - u.y - u.height, u.width, u.height));
            } else {
                Quad(item.screenRect, 0, 0, item.color, item.rotation, {});
            }
        }
        // Turned off item by item, so a clip cannot cut the next unclipped item, the overlay or
        // the joystick.
        if (item.clipped) glDisable(GL_SCISSOR_TEST);
    }
    // The program, blending and vertex array are still bound here, which the hook's calls to Shape
    // and Label depend on. A hook that changes GL state must put it back, as the joystick is drawn
    // next.
    if (_overlay) _overlay(*this, _width, _height);
    DrawJoystick(world);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Ages the text caches by one frame, so it belongs once in each Draw, after the last label.
    _text.EndFrame();
}

// Draws a dark disc, a ring over its edge and a knob. With radius 100 the knob's radius is 42, and
// a value of (1, 0) puts its centre right on the ring's outer edge.
void UiRenderer::DrawJoystick(engine::World& world) {
    for (auto* stick : world.FindObjectsOfType<engine::VirtualJoystick>()) {
        if (!stick->IsActiveAndEnabled() || !stick->IsDragging()) continue;
        const float r = stick->Radius();
        const engine::Vec2 o = stick->Origin();
        const engine::Vec2 v = stick->Value();
        Shape({o.x - r, o.y - r, 2 * r, 2 * r}, engine::SpriteShape::Circle, {0, 0, 0, 0.22f});
        Shape({o.x - r, o.y - r, 2 * r, 2 * r}, engine::SpriteShape::Ring, {1, 1, 1, 0.75f});
        const float k = r * 0.42f;
        const engine::Vec2 knob = o + v * r;
        Shape({knob.x - k, knob.y - k, 2 * k, 2 * k}, engine::SpriteShape::Circle, {1, 1, 1, 0.9f});
    }
}

} // namespace app::window
