// The window front end is a library of its own that farmstand loads only to
// open a window: the headless programs neither link nor need any window, GL or
// sound library, and a missing window library is a clear error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using testsupport::RunProgram;

namespace {

// Library names (as ldd prints them) of a window, GL, sound or UI toolkit.
const std::vector<std::string> kWindowLibraries = {
    "libSDL",     "libGL",     "libOpenGL", "libEGL",      "libX11",   "libxcb",
    "libwayland", "libasound", "libpulse",  "libpipewire", "libimgui",
};

// The window, GL and sound libraries that `file` loads, direct or indirect.
std::vector<std::string> WindowLibrariesOf(const std::string& file) {
    const auto r = RunProgram("ldd", {file});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("libc.so"), std::string::npos) << r.output;
    std::vector<std::string> found;
    for (const std::string& name : kWindowLibraries)
        if (r.output.find(name) != std::string::npos) found.push_back(name);
    return found;
}

TEST(WindowSplitE2E, HeadlessProgramsLinkNoWindowGlOrSoundLibrary) {
    for (const char* file : {FARMSTAND_EXE, FARMSTAND_SIM_EXE, FARMSTAND_CORE_LIBRARY})
        EXPECT_EQ(WindowLibrariesOf(file), std::vector<std::string>{}) << file;
    // The window library is where they went.
    const auto window = WindowLibrariesOf(FARMSTAND_WINDOW_LIBRARY);
    for (const char* name : {"libSDL", "libOpenGL"})
        EXPECT_NE(std::find(window.begin(), window.end(), name), window.end()) << name;
}

TEST(WindowSplitE2E, WithoutTheWindowLibraryTheWindowRefusesAndHeadlessPlays) {
    // A copy of the executable in a folder without the window library beside it.
    testsupport::TempDir dir;
    const fs::path exe = dir.Path() / "farmstand";
    fs::copy_file(FARMSTAND_EXE, exe);
    const std::string save = (dir.Path() / "save").string();

    const auto window = RunProgram(exe.string(), {"--frames", "3", "--save-dir", save});
    EXPECT_EQ(window.code, 1) << window.output;
    for (const char* named : {"libfarmstand_window.so", "--headless"})
        EXPECT_NE(window.output.find(named), std::string::npos) << named << " not in:\n" << window.output;

    const auto headless = RunProgram(exe.string(), {"--headless", "--frames", "3", "--save-dir", save});
    EXPECT_EQ(headless.code, 0) << headless.output;
    EXPECT_NE(headless.output.find("done: frames=3"), std::string::npos) << headless.output;
}

} // namespace
