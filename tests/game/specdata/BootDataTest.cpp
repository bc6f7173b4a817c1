// Bad sheet data stops the real boot with a message naming what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameHost.hpp"
#include "engine/core/Log.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "support/TempDir.hpp"

namespace {

// The test assembles a data directory that links to the real files except for one edited copy of
// the sheet file, boots the actual host on it and checks that it never leaves the first scene.
// ReadText supplies the text to edit. The loaded tables are shared by the whole process, so they
// are unloaded before the boot and again after it.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(BootDataTest, ADoubledHeaderStopsTheBootNamingSheetAndHeader) {
    // The real data, but with the stage sheet's scene column headed like the
    // farm name column before it.
    namespace fs = std::filesystem;
    const fs::path data(FARMSTAND_DATA_DIR);
    testsupport::TempDir dataDir, saveDir;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "SpecData.json")
            fs::create_symlink(entry.path(), dataDir.Path() / entry.path().filename());
    std::string specData = ReadText(data / "SpecData.json");
    const size_t at = specData.find("\"sceneName:string\"");
    // Replacing at npos would throw, so a renamed column stops the test here with a clear failure.
    ASSERT_NE(at, std::string::npos);
    specData.replace(at, std::string("\"sceneName:string\"").size(), "\"farmName:string\"");
    dataDir.Write("SpecData.json", specData);

    // Clears what earlier tests may have set or loaded, or the boot could use the good tables and
    // miss the edited sheet.
    game::SheetLoader::SetDataDirectory("");
    game::SheetLoader::UnloadAllTables();
    engine::Log::ClearCaptured();
    {
        app::HostOptions o;
        o.dataDir = dataDir.Str();
        o.saveDir = saveDir.Str();
        o.writeLogFile = false;
        app::GameHost host(o);
        host.Boot();
        // Two seconds of frames, in which the host must not move on to another scene.
        for (int i = 0; i < 120; ++i)
            host.Step(1.0f / 60);
        EXPECT_EQ(host.ScenesEntered(), std::vector<std::string>{"Boot"});
        EXPECT_TRUE(engine::Log::Contains(
            "resource SpecData sheet SpecStage: the header 'farmName:string' is used by two columns",
            engine::LogLevel::Error));
    }
    // Runs after the inner block has destroyed the host, so later tests load their own tables.
    game::SheetLoader::UnloadAllTables();
}
