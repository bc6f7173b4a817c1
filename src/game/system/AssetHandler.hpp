#pragma once
// Popup templates by address and sprites by name. Sprites are searched in the
// scene's atlases in list order by their ASCII lower-cased name and cached by
// the name as asked; a miss is not cached, so it is searched again next time.
// When the scene lists no atlas, every atlas of the data directory is
// searched, in name order.
//
//   engine::SpritePtr icon = SystemManager::Asset()->GetSprite("icon_buff_POWER_UP");
//   engine::TemplateRef popup = SystemManager::Asset()->LoadPopup("UIPopup_Option");
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/SpriteAtlas.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "game/system/DictionaryCache.hpp"

namespace game {

class AssetHandler : public engine::Component {
public:
    void Initialize() {}

    // The popup template stored under `popupName` (loaded at once and kept);
    // an empty reference, with the address logged, when there is none.
    engine::TemplateRef LoadPopup(std::string_view popupName);

    engine::SpritePtr GetSprite(std::string_view spriteName);
    engine::SpritePtr GetCurrencyIcon(int currencyType);
    engine::SpritePtr GetParameterSprite(int parameterType);
    template <class E>
    requires std::is_enum_v<E> engine::SpritePtr GetCurrencyIcon(E currencyType) {
        return GetCurrencyIcon(static_cast<int>(currencyType));
    }
    template <class E>
    requires std::is_enum_v<E> engine::SpritePtr GetParameterSprite(E parameterType) {
        return GetParameterSprite(static_cast<int>(parameterType));
    }

    const DictionaryCache<std::string, engine::SpritePtr>& Sprites() const { return _sprites; }

    template <class F> static void Describe(F& f) { f.Field("_spriteAtlas", &AssetHandler::_spriteAtlas); }

private:
    engine::SpritePtr FindSprite(const std::string& lowerName);

    std::vector<engine::SpriteAtlasPtr> _spriteAtlas;
    std::vector<engine::SpriteAtlasPtr> _allAtlases;
    bool _allAtlasesListed = false;
    DictionaryCache<std::string, engine::SpritePtr> _sprites;
};

} // namespace game
