#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the
// world, UI and developer console drawn into it, its events turned into the
// engine's input, and its sound device as the engine's mixer.
//
//   std::string error;
//   auto window = app::window::GameWindow::Open({}, &error);   // nothing (and why) without a display
//   window->Attach(host.World());
//   while (window->PumpEvents()) { host.Step(1.0f / 60); window->Render(host.World()); window->Present(); }
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/AudioOutput.hpp"
#include "app/window/DevConsole.hpp"
#include "app/window/Gl.hpp"
#include "app/window/UiRenderer.hpp"
#include "app/window/WindowInput.hpp"
#include "app/window/WorldRenderer.hpp"
#include "engine/core/World.hpp"

namespace app::window {

struct WindowOptions {
    // 0 x 0: fitted to the screen it opens on, at most 1280 x 720 on a
    // landscape screen (720 x 1280 on a portrait one).
    int width = 0;
    int height = 0;
    bool vsync = true;
    bool muted = false;
    bool hidden = false; // tests and benchmarks may draw unseen
    std::string title = "Farmstand";
};

class GameWindow {
public:
    // Nothing, with `error` saying why, when there is no display to open on
    // or no OpenGL 3.3 context to be had.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string* error);
    // The size a window of no given size opens at on a screen whose usable
    // area is `screenWidth` x `screenHeight`.
    static void FittedSize(int screenWidth, int screenHeight, int& width, int& height);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Makes the window the world's input source and sound output.
    void Attach(engine::World& world);

    // Handles pending events. False once the window was asked to close.
    bool PumpEvents();
    // The game should not step (minimised or out of focus).
    bool Paused() const { return _paused; }
    // Draws the world, the UI and the console; Present shows it.
    void Render(engine::World& world);
    void Present();
    // The drawn frame's pixels, RGBA rows from the top.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    // Writes the drawn frame as a PNG; false with `error` when it cannot.
    bool SaveScreenshot(const std::string& path, std::string* error) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Resize(int width, int height);
    // Draws into a picture of this size off screen instead of into the
    // window, whatever the display's size (0 x 0: back to the window), so
    // that a test sees and photographs a window size its display cannot
    // show. Screenshots and ReadPixels read that picture.
    void DrawOffscreen(int width, int height);
    SDL_Window* Sdl() const { return _window; }
    DevConsole& Console() { return *_console; }
    UiRenderer& Ui() { return *_ui; }
    WorldRenderer& WorldDraw() { return *_world; }
    // Milliseconds the last Render took.
    double LastRenderMs() const { return _renderMs; }

private:
    GameWindow() = default;
    void UpdateSize();
    void SetFocus(engine::World* world, bool focused);
    // The window's input source and mixer while the attached world still uses them.
    WindowInput* Input() const;
    SdlAudioMixer* Audio() const;

    SDL_Window* _window = nullptr;
    SDL_GLContext _gl = nullptr;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<DevConsole> _console;
    WindowInput* _input = nullptr;   // owned by the world's input system
    SdlAudioMixer* _audio = nullptr; // owned by the world's audio system
    engine::World* _attached = nullptr;
    bool _muted = false;
    bool _paused = false;
    bool _minimised = false;
    int _width = 0, _height = 0;
    double _renderMs = 0;
    GLuint _offscreen = 0, _offscreenColor = 0, _offscreenDepth = 0;
    int _offscreenWidth = 0, _offscreenHeight = 0;
    double _frameMs = 0;
    uint64_t _lastPresent = 0;
};

} // namespace app::window
