/*
 * Opens an SDL2 window with an OpenGL 3.3 core context and joins it to a world. Attach hands the
 * world an input source and a mixer that the world then owns, while the window keeps raw pointers
 * and checks them through Input and Audio before each use. PumpEvents passes each event down a
 * chain from window state to ad overlay, console and game input. Render draws and times a frame,
 * and Present shows it. The frame size is held in _width and _height, which UpdateSize refreshes
 * from the window or from the off-screen picture.
 */
#include "app/window/GameWindow.hpp"

#include "app/window/AdOverlay.hpp"

#include <SDL_image.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"

namespace app::window {

namespace {

// Under the leak checker: the GL driver (Mesa's *_dri.so and the LLVM it
// compiles shaders with) is unloaded at exit before leaks are reported, and
// what it kept would then be reported under whatever now lies at its
// addresses. Keeping it loaded lets the report name it, so that the narrow
// suppressions for the driver's own allocations apply.
void KeepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Visits every loaded library; returning 0 from the callback keeps the walk going to the last
    // one.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // RTLD_NOLOAD opens nothing new, it only finds a library already in memory, and
            // RTLD_NODELETE then pins it there.
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") ||
                         std::strstr(name, "libGLX_mesa")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

} // namespace

void GameWindow::FittedSize(int screenWidth, int screenHeight, int& width, int& height) {
    const bool portrait = screenHeight > screenWidth;
    const float w = portrait ? 720.0f : 1280.0f, h = portrait ? 1280.0f : 720.0f;
    float k = 1;
    if (screenWidth > 0 && screenHeight > 0)
        k = std::min({1.0f, static_cast<float>(screenWidth) / w, static_cast<float>(screenHeight) / h});
    width = static_cast<int>(w * k);
    height = static_cast<int>(h * k);
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<GameWindow> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display to open a window on (") + SDL_GetError() +
                    "); run with --headless to play without a window");
    // SDL falls back to drawing off screen when there is no display; a
    // window nobody sees is no window, unless that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not having asked for a driver.
    if (driver && (!asked || !*asked) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        // No GameWindow exists yet whose destructor would shut SDL down, so it is done by hand
        // here.
        SDL_Quit();
        return fail(
            "no display to open a window on (no X11 or Wayland display is set); run with --headless to "
            "play without a window");
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int width = options.width, height = options.height;
    // One missing dimension replaces both: 800 x 0 opens at the fitted size, not 800 wide.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        FittedSize(usable.w, usable.h, width, height);
    }
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->_window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    w->_gl = SDL_GL_CreateContext(w->_window);
    if (!w->_gl) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->_window, w->_gl);
    // Has to follow the creation of the context, as it can only pin a driver that is already
    // loaded.
    KeepGraphicsDriverLoaded();
    // The swap interval belongs to the current context, so it is set after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Kept for Attach, which creates the mixer later.
    w->_muted = options.muted;
    try {
        w->_world = std::make_unique<WorldRenderer>();
        w->_ui = std::make_unique<UiRenderer>();
        // The hook looks at _attached on each draw, because no world is attached yet when it is
        // set. The raw pointer stays good when the returned unique_ptr is moved, since the window
        // itself does not move.
        w->_ui->SetOverlayHook([win = w.get()](UiRenderer& ui, int width, int height) {
            if (win->_attached) DrawAdOverlay(ui, *win->_attached, width, height);
        });
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    const FontFiles fonts = FontFiles::Find();
    w->_console = std::make_unique<DevConsole>(w->_window, w->_gl, fonts.latin, fonts.cjk, fonts.cjkIndex);
    w->UpdateSize();
    return w;
}

// Reaches into the attached world, which must therefore still exist when the window goes.
GameWindow::~GameWindow() {
    // The world may outlive the window: it gets its silent mixer back and no
    // input source, so nothing it keeps points into the window.
    if (_attached) {
        _attached->Service<engine::AudioSystem>().SetMixer(nullptr);
        _attached->Service<engine::InputSystem>().SetSource(nullptr);
    }
    // OpenGL objects must be deleted while their context exists. The members would otherwise be
    // destroyed after this body, with the context already gone, hence the explicit resets.
    DrawOffscreen(0, 0);
    _console.reset();
    _ui.reset();
    _world.reset();
    if (_gl) SDL_GL_DeleteContext(_gl);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

// Each raw pointer is taken before ownership moves to the world. UpdateSize comes last, because
// only once the source is in place does Input find it and pass on the screen's height and scale.
void GameWindow::Attach(engine::World& world) {
    _attached = &world;
    auto input = std::make_unique<WindowInput>();
    _input = input.get();
    world.Service<engine::InputSystem>().SetSource(std::move(input));
    auto audio = std::make_unique<SdlAudioMixer>(_muted);
    _audio = audio.get();
    world.Service<engine::AudioSystem>().SetMixer(std::move(audio));
    UpdateSize();
}

// Only compares _input until it is known to be the world's current source, so a pointer to a
// replaced source is not followed.
WindowInput* GameWindow::Input() const {
    // The world may have been given another source since (a test's script).
    if (!_attached || _attached->Service<engine::InputSystem>().Source() != _input) return nullptr;
    return _input;
}

SdlAudioMixer* GameWindow::Audio() const {
    if (!_attached || &_attached->Service<engine::AudioSystem>().Mixer() != _audio) return nullptr;
    return _audio;
}

// Frees the previous picture first, so calling it again with another size replaces the picture.
// With 0 x 0 the handles stay 0, and binding framebuffer 0 at the end means the window itself.
void GameWindow::DrawOffscreen(int width, int height) {
    if (_offscreen) {
        glDeleteFramebuffers(1, &_offscreen);
        glDeleteRenderbuffers(1, &_offscreenColor);
        glDeleteRenderbuffers(1, &_offscreenDepth);
        _offscreen = _offscreenColor = _offscreenDepth = 0;
    }
    _offscreenWidth = _offscreenHeight = 0;
    if (width > 0 && height > 0) {
        glGenRenderbuffers(1, &_offscreenColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _offscreenColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &_offscreenDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _offscreenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &_offscreen);
        glBindFramebuffer(GL_FRAMEBUFFER, _offscreen);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _offscreenColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _offscreenDepth);
        _offscreenWidth = width;
        _offscreenHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _offscreen);
    UpdateSize();
}

// Separates drawable pixels from window units, which differ on high-density displays: a 1280 x 720
// window with 2560 x 1440 pixels gives the input a height of 1440 and a scale of 2. Off screen
// both sizes are the picture's, so the scale is 1; a window width of 0 also gives 1 instead of a
// division by zero.
void GameWindow::UpdateSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    SDL_GetWindowSize(_window, &ww, &wh);
    if (_offscreen) {
        dw = ww = _offscreenWidth;
        dh = wh = _offscreenHeight;
    }
    _width = dw;
    _height = dh;
    if (WindowInput* input = Input())
        input->SetScreen(dh, ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
}

// While an off-screen picture is in use, Width and Height keep reporting the picture's size.
void GameWindow::Resize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
    UpdateSize();
}

// Acts only when the paused state changes. Minimising often brings a focus loss as well, and the
// second event then returns early, so the world is not paused twice. While _minimised is set,
// gaining focus does not resume the game.
void GameWindow::SetFocus(engine::World* world, bool focused) {
    const bool pause = !focused || _minimised;
    if (pause == _paused) return;
    _paused = pause;
    if (WindowInput* input = Input()) input->Release();
    if (SdlAudioMixer* audio = Audio()) audio->SetPaused(pause);
    if (!world) return;
    // As a phone does: losing focus pauses the application, and the game
    // saves on the pause; coming back resumes it.
    if (pause) {
        world->SetApplicationFocus(false);
        world->SetApplicationPause(true);
    } else {
        // The reverse of the order used on pausing: the application resumes first, then regains
        // focus.
        world->SetApplicationPause(false);
        world->SetApplicationFocus(true);
    }
}

// Drains the whole queue even after a quit request, so the events behind it are still handled. A
// handler that takes an event keeps it from the ones after it.
bool GameWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _minimised = true;
                SetFocus(_attached, false);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                // Cleared before SetFocus, which reads it and would otherwise stay paused.
                _minimised = false;
                SetFocus(_attached, true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetFocus(_attached, false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetFocus(_attached, true);
                break;
            default:
                break;
            }
            continue;
        }
        if (_attached && HandleAdOverlayEvent(e, *_attached, _width, _height)) continue;
        // Read before Handle, since the event itself may open the console.
        const bool wasOpen = _console->IsOpen();
        if (_console->Handle(e)) {
            // Events the console takes no longer reach the game's input, so a key held as it opens
            // might never be seen to go up. Releasing once, on opening, prevents that.
            if (WindowInput* input = Input(); !wasOpen && _console->IsOpen() && input) input->Release();
            continue;
        }
        if (WindowInput* input = Input()) input->Handle(e);
    }
    return open;
}

// Later layers cover earlier ones, so the console ends up on top. It is given the interval between
// the last two Presents, not the cost of this frame.
void GameWindow::Render(engine::World& world) {
    const uint64_t start = SDL_GetPerformanceCounter();
    UpdateSize();
    _world->Draw(world, _width, _height);
    _ui->Draw(world, _width, _height);
    _console->Draw(world, _frameMs);
    // Waits for the GPU, so that _renderMs covers the drawing and not just the issuing of
    // commands.
    glFinish();
    _renderMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                static_cast<double>(SDL_GetPerformanceFrequency());
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(_window);
    const uint64_t now = SDL_GetPerformanceCounter();
    // Zero means nothing was presented before, so _frameMs stays 0 until the second Present. The
    // time is taken after the swap and so includes any wait for vsync.
    if (_lastPresent)
        _frameMs = static_cast<double>(now - _lastPresent) * 1000.0 /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    _lastPresent = now;
}

// Call it between Render and Present: after a swap the back buffer's contents are undefined.
std::vector<uint8_t> GameWindow::ReadPixels(int& width, int& height) const {
    width = _width;
    height = _height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A framebuffer object has no back buffer; its picture is in the colour attachment.
    glReadBuffer(_offscreen ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads from the bottom row up; pictures go from the top.
    std::vector<uint8_t> out(rows.size());
    // Copies the rows in reverse: at a height of 720, output row 0 comes from row 719.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride),
                    stride, out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride));
    // Blending can leave alpha below 255 in the frame, which would make the saved picture partly
    // transparent.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return out;
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string* error) const {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = ReadPixels(w, h);
    // The surface borrows the memory of `pixels`, which must live until the surface is freed. On a
    // little-endian machine ABGR8888 means bytes in the order R, G, B, A, as ReadPixels returns
    // them.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace app::window
