// The data sheet loader on a fuzzed SpecData resource: every table is loaded
// from it, or the load stops with a SpecDataError naming the sheet, column,
// row and cell.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.hpp"
#include "game/specdata/SheetColumns.hpp"
#include "game/specdata/SheetLoader.hpp"

namespace {
std::string g_input;

// SpecData is the fuzzed input; the other resources are missing, so their tables stay unloaded.
struct Resources final : game::ISheetResources {
    std::optional<std::string> Read(std::string_view name) override {
        if (name == "SpecData") return g_input;
        return std::nullopt;
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    static Resources resources;
    game::SheetLoader::SetResources(&resources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_input.assign(reinterpret_cast<const char*>(data), size);
    fuzzsupport::Run<game::SpecDataError>("sheets", [] { game::SheetLoader::LoadAllTables(); });
    game::SheetLoader::UnloadAllTables();
    engine::Log::ClearCaptured();
    return 0;
}
