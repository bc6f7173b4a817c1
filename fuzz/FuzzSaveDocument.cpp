// The save document reader on fuzzed text: a container comes back, or a
// UserDataFormatError says what and where. A container that reads must also
// write and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/userdata/UserDataDocument.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    // The records attach their table rows: the real sheets are loaded once.
    game::SheetLoader::SetDataDirectory(FARMSTAND_DATA_DIR);
    game::SheetLoader::LoadAllTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzsupport::Run<game::UserDataFormatError>("save document", [&] {
        auto container = game::UserDataDocument::Read(text);
        if (!container) return;
        const std::string written = game::UserDataDocument::Write(*container);
        if (!game::UserDataDocument::Read(written)) {
            std::fprintf(stderr, "save document: a document written from a read one does not read\n");
            std::abort();
        }
    });
    engine::Log::ClearCaptured();
    return 0;
}
