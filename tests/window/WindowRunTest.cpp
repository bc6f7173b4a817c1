// The farmstand program in its window (under Xvfb on CI): --size opens the
// window at that size, and --command runs developer commands there once the
// first stage is up, so any state can be opened and photographed from the
// command line. Without a display these are skipped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "app/window/GameWindow.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

TEST(WindowRunTest, SizeOpensTheWindowThereAndCommandsRunInIt) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testsupport::TempDir dir;
    const std::string shot = (dir.Path() / "shot.png").string();
    const auto r = testsupport::RunProgram(FARMSTAND_EXE, {"--size", "540x960", "--frames", "900", "--mute",
                                                           "--save-dir", dir.Str() + "/save", "--command",
                                                           "SwitchSceneFarm2", "--screenshot", shot});
    ASSERT_EQ(r.code, 0) << r.output;
    // The travel the command asked for has taken the game to the second stage.
    EXPECT_NE(r.output.find("done: frames=900 scene=Farm_20000"), std::string::npos) << r.output;
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 540);
    EXPECT_EQ(picture->h, 960);
    SDL_FreeSurface(picture);

    const auto unknown = testsupport::RunProgram(
        FARMSTAND_EXE, {"--frames", "10", "--mute", "--save-dir", dir.Str() + "/save", "--command", "Fly"});
    EXPECT_EQ(unknown.code, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("unknown developer command 'Fly'"), std::string::npos) << unknown.output;
}

TEST(WindowRunTest, AWindowOfNoGivenSizeFitsTheScreenAtMost1280By720) {
    struct Case {
        int screenW, screenH, w, h;
    } cases[] = {
        {1920, 1080, 1280, 720},                    // a large landscape screen: the full size
        {1024, 768, 1024, 576},                     // a small one: scaled down, 16:9 kept
        {1080, 1920, 720, 1280},                    // a portrait screen: a portrait window
        {540, 960, 540, 960},    {0, 0, 1280, 720}, // the screen's size unknown
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        app::window::GameWindow::FittedSize(c.screenW, c.screenH, w, h);
        EXPECT_EQ(w, c.w) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(h, c.h) << c.screenW << "x" << c.screenH;
    }
}

} // namespace
