#pragma once
// Assets by address: an address names a template document (see
// engine/core/Document.hpp). The optional catalogue data/Addresses.json maps
// addresses to template names:
//
//   { "addresses": { "UIPopup_Shop": "UIPopup_Shop", "Popup/Options": "UIPopup_Options" } }
//
// An address the catalogue does not list resolves to the template of the
// same name. Loading is synchronous; a loaded template stays loaded.
//
//   engine::TemplateRef t = engine::AddressStore::Current().Load("UIPopup_Shop");
//   if (t) { engine::Object* popup = world.Instantiate(t, canvas); }
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Document.hpp"
#include "engine/core/World.hpp"

namespace engine {

class AddressStore final : public WorldService {
public:
    explicit AddressStore(World& world);
    static AddressStore& Current();

    // The template stored under `address`, or an empty reference with an
    // error logged naming the address (and the template) when there is none.
    TemplateRef Load(std::string_view address);
    bool Contains(std::string_view address);
    // The template name an address resolves to.
    std::string TemplateNameOf(std::string_view address);
    // Adds or replaces an entry (run-time registrations, tests).
    void Register(std::string address, std::string templateName);

    static constexpr const char* kCatalogue = "Addresses.json";

private:
    void LoadCatalogue();

    World& _world;
    bool _catalogueRead = false;
    std::map<std::string, std::string, std::less<>> _entries;
};

} // namespace engine
