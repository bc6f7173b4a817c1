#pragma once
// Text resources by name from the data directory: "SpecData" is the text of
// data/SpecData.json (a .txt file of the name is tried next). Texts are read
// once per world and kept.
//
//   const std::string* text = engine::TextResources::Current().Get("SpecData");
//   if (!text) { /* the error is logged, naming the files looked for */ }
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/World.hpp"

namespace engine {

class TextResources final : public WorldService {
public:
    explicit TextResources(World& world);
    static TextResources& Current();

    // The resource's text, or nothing (with an error logged naming the name
    // and the files looked for) when it is missing, unreadable or badly named.
    const std::string* Get(std::string_view name);
    bool Exists(std::string_view name) const;
    // The file a resource is read from, or nothing.
    std::optional<std::string> PathOf(std::string_view name) const;
    // Forgets what was read, so the next Get reads the files again.
    void Clear() { _texts.clear(); }

    // Reads a whole file; nothing (and `error` set) when it cannot.
    static std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

private:
    World& _world;
    std::unordered_map<std::string, std::string> _texts;
};

} // namespace engine
