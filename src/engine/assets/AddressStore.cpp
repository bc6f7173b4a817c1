/*
 * Resolves addresses to template names and fetches the templates from the world's document
 * library. The catalogue is read lazily: Register and TemplateNameOf trigger it, and Load and
 * Contains pass through the latter. Catalogue problems are logged, and addresses without an entry
 * then fall back to their own text as the name.
 */
#include "engine/assets/AddressStore.hpp"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace engine {

AddressStore::AddressStore(World& world) : _world(world) {}

AddressStore& AddressStore::Current() {
    return World::Current().Service<AddressStore>();
}

void AddressStore::LoadCatalogue() {
    if (_catalogueRead) return;
    // Set before reading, so a missing or broken catalogue is tried and reported once, not on each
    // lookup.
    _catalogueRead = true;
    DocumentLibrary& docs = _world.Documents();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(docs.FullPath(kCatalogue), ec)) return;
    const std::string where = docs.FullPath(kCatalogue);
    try {
        const nlohmann::json& doc = docs.LoadJson(kCatalogue);
        if (!doc.is_object() || !doc.contains("addresses") || !doc["addresses"].is_object()) {
            Log::Error(where + ": the catalogue needs an \"addresses\" object");
            return;
        }
        for (const auto& [address, value] : doc["addresses"].items()) {
            if (!value.is_string()) {
                Log::Error(where + ": address '" + address + "' must name a template");
                continue;
            }
            // Entries registered before the catalogue was read stay.
            _entries.emplace(address, value.get<std::string>());
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()));
    }
}

void AddressStore::Register(std::string address, std::string templateName) {
    LoadCatalogue();
    // Assignment replaces a catalogue entry, whereas the catalogue's emplace keeps what is already
    // there.
    _entries[std::move(address)] = std::move(templateName);
}

std::string AddressStore::TemplateNameOf(std::string_view address) {
    LoadCatalogue();
    // The map's transparent comparator lets a string_view be looked up without building a string.
    if (auto it = _entries.find(address); it != _entries.end()) return it->second;
    return std::string(address);
}

bool AddressStore::Contains(std::string_view address) {
    return _world.Documents().TemplateExists(TemplateNameOf(address));
}

// A failed lookup does not throw; callers must test the reference.
TemplateRef AddressStore::Load(std::string_view address) {
    const std::string name = TemplateNameOf(address);
    try {
        return _world.Documents().GetTemplate(name);
    } catch (const std::exception& e) {
        Log::Error("no asset at address '" + std::string(address) + "': " + e.what());
        return TemplateRef();
    }
}

} // namespace engine
