/*
 * Turns a resource name into the text of a file in the world's data directory and keeps that text
 * in a map. Get answers from the map first and goes through PathOf and ReadFile only on a miss,
 * while PathOf and Exists look at the disk without consulting the map. Failures are logged but not
 * kept, so a later Get tries the disk again.
 */
#include "engine/assets/TextResources.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kExtensions[] = {".json", ".txt"};
}

TextResources::TextResources(World& world) : _world(world) {}

TextResources& TextResources::Current() {
    return World::Current().Service<TextResources>();
}

std::optional<std::string> TextResources::PathOf(std::string_view name) const {
    if (!DocumentLibrary::IsValidName(name)) return std::nullopt;
    // The order decides: when both files of a name exist, the .json one wins.
    for (const char* ext : kExtensions) {
        const fs::path p = fs::path(_world.DataDir()) / (std::string(name) + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

bool TextResources::Exists(std::string_view name) const {
    return PathOf(name).has_value();
}

const std::string* TextResources::Get(std::string_view name) {
    const std::string key(name);
    if (auto it = _texts.find(key); it != _texts.end()) return &it->second;
    if (!DocumentLibrary::IsValidName(name)) {
        Log::Error("text resource '" + key + "': not a valid resource name");
        return nullptr;
    }
    const auto path = PathOf(name);
    if (!path) {
        const std::string base = (fs::path(_world.DataDir()) / key).string();
        Log::Error("text resource '" + key + "' not found: looked for " + base + ".json and " + base +
                   ".txt");
        return nullptr;
    }
    std::string error;
    auto text = ReadFile(*path, &error);
    if (!text) {
        Log::Error("text resource '" + key + "': " + error);
        return nullptr;
    }
    // Adding to an unordered_map does not move its elements, so pointers given out earlier stay
    // valid until Clear or the end of this service.
    return &_texts.emplace(key, std::move(*text)).first->second;
}

std::optional<std::string> TextResources::ReadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file sets the fail state of ss only, so it gives an empty text and no error.
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = path + ": read failed";
        return std::nullopt;
    }
    return ss.str();
}

} // namespace engine
