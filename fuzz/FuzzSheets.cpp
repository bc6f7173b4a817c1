// The data sheet loader on a fuzzed SpecData resource: every table is loaded
// from it, or the load stops with a SpecDataError naming the sheet, column,
// row and cell.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.hpp"
#include "game/specdata/SheetColumns.hpp"
#include "game/specdata/SheetLoader.hpp"

namespace {
std::string g_input;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    game::SheetLoader::SetReader([](std::string_view name) -> std::optional<std::string> {
        if (name == "SpecData") return g_input;
        return std::nullopt; // the other resources are missing: their tables stay unloaded
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_input.assign(reinterpret_cast<const char*>(data), size);
    fuzzsupport::Run<game::SpecDataError>("sheets", [] { game::SheetLoader::LoadAllTables(); });
    game::SheetLoader::UnloadAllTables();
    engine::Log::ClearCaptured();
    return 0;
}
