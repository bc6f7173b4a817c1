/*
 * Resolves popup templates and sprites by name. Sprite requests go through GetSprite, which runs
 * FindSprite only on a cache miss. Parameter icons get their key from the icon catalogue and then
 * take that same path, while currency icons come straight from the catalogue and bypass the cache.
 */
#include "game/system/AssetHandler.hpp"

#include "engine/assets/AddressStore.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Parse.hpp"
#include "game/system/IIconCatalogue.hpp"
#include "game/system/Upward.hpp"

namespace game {

engine::TemplateRef AssetHandler::LoadPopup(std::string_view popupName) {
    return GetWorld().Service<engine::AddressStore>().Load(popupName);
}

engine::SpritePtr AssetHandler::GetSprite(std::string_view spriteName) {
    const std::string key(spriteName);
    return _sprites.TryGetValue(key, [&] { return FindSprite(engine::ToLowerAscii(spriteName)); });
}

engine::SpritePtr AssetHandler::FindSprite(const std::string& lowerName) {
    if (!_spriteAtlas.empty()) {
        // Null entries are skipped. Once the scene lists an atlas, a miss ends here and the full
        // set is not tried.
        for (const auto& atlas : _spriteAtlas)
            if (atlas)
                if (auto sprite = atlas->GetSprite(lowerName)) return sprite;
        return nullptr;
    }
    // No atlases listed: every atlas of the data directory, listed once.
    if (!_allAtlasesListed) {
        // A flag rather than an emptiness test, so a directory without atlases is also listed only
        // once.
        _allAtlasesListed = true;
        auto& library = engine::SpriteAtlasLibrary::Of(GetWorld());
        for (const std::string& name : library.AtlasNames())
            if (auto atlas = library.Find(name)) _allAtlases.push_back(atlas);
    }
    for (const auto& atlas : _allAtlases)
        if (auto sprite = atlas->GetSprite(lowerName)) return sprite;
    return nullptr;
}

engine::SpritePtr AssetHandler::GetCurrencyIcon(int currencyType) {
    return Upward<IIconCatalogue>(GetWorld()).CurrencyIcon(currencyType);
}

engine::SpritePtr AssetHandler::GetParameterSprite(int parameterType) {
    return GetSprite(Upward<IIconCatalogue>(GetWorld()).ParameterIconKey(parameterType));
}

ENGINE_REGISTER_COMPONENT(AssetHandler);

} // namespace game
