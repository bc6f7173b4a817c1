// Scene and template documents on fuzzed JSON: the document builds, or a
// DocumentError names the file, object and field. Templates named by the
// document are the real ones from data/; the input is tried as a scene and
// as a template.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "FuzzSupport.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/World.hpp"

namespace {
std::string g_dataDir;

// A data directory of links to the real scenes and templates, plus the
// template written from the input.
void MakeDataDir() {
    namespace fs = std::filesystem;
    g_dataDir = (fs::temp_directory_path() / ("farmstand-fuzz-docs-" + std::to_string(::getpid()))).string();
    fs::create_directories(g_dataDir + "/templates");
    for (const char* dir : {"scenes", "templates", "atlases", "sounds"}) {
        const fs::path from = fs::path(FARMSTAND_DATA_DIR) / dir;
        if (!fs::is_directory(from)) continue;
        for (const auto& e : fs::directory_iterator(from)) {
            const fs::path to = fs::path(g_dataDir) / dir / e.path().filename();
            fs::create_directories(to.parent_path());
            std::error_code ec;
            fs::create_symlink(e.path(), to, ec);
        }
    }
    for (const auto& e : fs::directory_iterator(FARMSTAND_DATA_DIR))
        if (e.is_regular_file()) {
            std::error_code ec;
            fs::create_symlink(e.path(), fs::path(g_dataDir) / e.path().filename(), ec);
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    MakeDataDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0; // not JSON: the library's parse error names the place
    {
        engine::WorldOptions o;
        o.dataDir = g_dataDir;
        engine::World world(std::move(o));
        fuzzsupport::Run<engine::DocumentError>("scene document", [&] {
            engine::DocumentBuilder builder(world, false);
            builder.BuildScene(doc, "scenes/Fuzz.json");
            world.Step(1.0f / 60);
        });
    }
    {
        // As a template: written where the library reads templates, then made.
        // The library reads a file again when its time or size has changed.
        std::ofstream(g_dataDir + "/templates/FuzzInput.json", std::ios::binary | std::ios::trunc) << text;
        engine::WorldOptions o;
        o.dataDir = g_dataDir;
        engine::World world(std::move(o));
        fuzzsupport::Run<engine::DocumentError>("template document", [&] {
            engine::TemplateRef t = world.Documents().GetTemplate("FuzzInput");
            if (t.IsSet()) world.Instantiate(t);
            world.Step(1.0f / 60);
        });
    }
    engine::Log::ClearCaptured();
    return 0;
}
