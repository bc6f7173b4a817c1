#pragma once
// The developer console: a Dear ImGui window, opened and closed with F1 or
// the backquote key, listing every developer command of the platform's
// registry under its category by display name (Korean names in the CJK font
// merged into ImGui's atlas) and running the one pressed. It also shows the
// frame time, the object count and the time scale.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/World.hpp"

namespace app::window {

class DevConsole {
public:
    DevConsole(SDL_Window* window, void* glContext, const std::string& latinFont, const std::string& cjkFont,
               int cjkIndex);
    ~DevConsole();
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    // Hands an event to the console; true when the console took it (its key,
    // or a mouse or key event while the console has the pointer or keyboard).
    bool Handle(const SDL_Event& e);
    // Builds and draws the console over the frame, when open.
    void Draw(engine::World& world, double frameMs);
    // The names it listed in the last drawn frame, in order (for tests).
    const std::string& LastListing() const { return _listing; }
    // Presses the command's button in the next drawn frame, as a click would.
    void PressNext(std::string name) { _pressNext = std::move(name); }

private:
    void RebuildFonts(engine::World& world);
    bool _open = false;
    std::string _latin, _cjk;
    int _cjkIndex = 1;
    uint64_t _fontRevision = UINT64_MAX;
    std::string _listing;
    std::string _pressNext;
};

} // namespace app::window
