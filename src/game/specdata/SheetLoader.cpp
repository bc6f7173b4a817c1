#include "game/specdata/SheetLoader.hpp"

#include <filesystem>
#include <set>

#include "engine/assets/TextResources.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/specdata/SpecTables.hpp"

namespace game {

namespace {

SheetLoader::Reader& CustomReader() {
    static SheetLoader::Reader reader;
    return reader;
}

std::string& DataDirectorySetting() {
    static std::string dir;
    return dir;
}

std::optional<std::string> ReadResourceFile(std::string_view resourceName) {
    // Without a directory of its own the loader reads the world's text resources.
    if (DataDirectorySetting().empty()) {
        if (auto* world = engine::World::CurrentOrNull()) {
            const std::string* text = world->Service<engine::TextResources>().Get(resourceName);
            if (!text) return std::nullopt;
            return *text;
        }
    }
    const std::string dir = SheetLoader::DataDirectory();
    if (dir.empty()) {
        static bool reported = false;
        if (!reported)
            SheetLoader::OnError("[SpecData] Resource " + std::string(resourceName) +
                                 " cannot be read: there is no data directory and no world");
        reported = true;
        return std::nullopt;
    }
    const std::string path = (std::filesystem::path(dir) / (std::string(resourceName) + ".json")).string();
    std::string error;
    auto text = engine::TextResources::ReadFile(path, &error);
    if (!text) {
        // Said once per file: later on-demand loads retry quietly.
        static std::set<std::string> reported;
        if (reported.insert(path).second)
            SheetLoader::OnError("[SpecData] Resource " + std::string(resourceName) + " not read from " +
                                 path + ": " + error);
    }
    return text;
}

} // namespace

void SheetLoader::SetReader(Reader reader) {
    CustomReader() = std::move(reader);
}

void SheetLoader::SetDataDirectory(std::string directory) {
    DataDirectorySetting() = std::move(directory);
}

std::string SheetLoader::DataDirectory() {
    if (!DataDirectorySetting().empty()) return DataDirectorySetting();
    if (auto* world = engine::World::CurrentOrNull()) return world->DataDir();
    return {};
}

std::optional<std::string> SheetLoader::ReadResource(std::string_view resourceName) {
    if (CustomReader()) return CustomReader()(resourceName);
    return ReadResourceFile(resourceName);
}

std::string SheetLoader::ResourceLabel(std::string_view resourceName) {
    std::string label = "resource " + std::string(resourceName);
    if (CustomReader()) return label;
    const std::string dir = DataDirectory();
    if (dir.empty()) return label;
    return label + " (" + (std::filesystem::path(dir) / (std::string(resourceName) + ".json")).string() + ")";
}

SheetJson SheetLoader::ParseResource(std::string_view resourceName, const std::string& text) {
    const std::string label = ResourceLabel(resourceName);
    SheetJson doc;
    try {
        doc = SheetJson::parse(text);
    } catch (const SheetJson::exception& e) {
        throw SpecDataError(label + " is not a JSON document: " + engine::DescribeJsonError(text, e));
    }
    if (!doc.is_object() || !doc.contains("jsonObject"))
        throw SpecDataError(label + " has no member \"jsonObject\"");
    SheetJson sheets = std::move(doc["jsonObject"]);
    if (!sheets.is_object()) throw SpecDataError(label + ": \"jsonObject\" is not an object of sheets");
    return sheets;
}

void SheetLoader::LoadAllTables() {
    // Each resource is read and parsed once; every table of it gets the result.
    std::map<std::string, std::optional<SheetJson>, std::less<>> parsed;
    ForEachSpecTable([&]<class T>() {
        if (T::isLoaded) return;
        auto it = parsed.find(T::ResourceName);
        if (it == parsed.end()) {
            std::optional<SheetJson> sheets;
            if (auto text = ReadResource(T::ResourceName)) sheets = ParseResource(T::ResourceName, *text);
            it = parsed.emplace(std::string(T::ResourceName), std::move(sheets)).first;
        }
        if (it->second) T::LoadFrom(*it->second, false);
    });
}

void SheetLoader::UnloadAllTables() {
    ForEachSpecTable([]<class T>() { T::Unload(); });
}

void SheetLoader::OnError(std::string_view message) {
    engine::Log::Error(message);
}

} // namespace game
