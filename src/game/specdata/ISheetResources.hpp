#pragma once
// Where the sheet loader reads its text resources from when not from the
// data directory's files: tests and fuzzers serve resource texts from memory.
//
//   struct Served final : ISheetResources { std::optional<std::string> Read(std::string_view) override; };
//   SheetLoader::SetResources(&served);    // until
//   SheetLoader::SetResources(nullptr);    // the files again
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ISheetResources {
public:
    virtual ~ISheetResources() = default;
    // The text of the resource, or nothing when it does not exist.
    virtual std::optional<std::string> Read(std::string_view resourceName) = 0;
};

} // namespace game
