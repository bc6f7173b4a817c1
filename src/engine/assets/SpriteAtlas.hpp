#pragma once
// Sprite atlases: named lists of sprites, one document each under
// data/atlases/<Name>.json:
//
//   { "atlas": "Icons",
//     "sprites": [ { "name": "icon_truck", "shape": "RoundedRect", "color": "#F2A03D", "label": "Tr" },
//                  { "name": "bg_grass", "texture": "grass", "rect": [0, 0, 64, 64] } ] }
//
// A sprite is found within an atlas by its exact name (callers that want
// case-insensitive names lower-case them first; atlas names are written in
// lower case). The world's SpriteAtlasLibrary loads atlases by name once:
//
//   auto& atlases = engine::SpriteAtlasLibrary::Of(world);
//   engine::SpriteAtlasPtr icons = atlases.Find("Icons");     // nothing when missing (error logged)
//   engine::SpritePtr truck = icons ? icons->GetSprite("icon_truck") : nullptr;
//
// Document fields of type SpriteAtlasPtr name an atlas ("Icons"); fields of
// type SpritePtr name a sprite as "Atlas/sprite", or as "sprite" alone, which
// searches every atlas in name order.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, std::vector<SpritePtr> sprites);

    // Reads an atlas document; throws DocumentError naming the file, the
    // sprite and the field of what is wrong (duplicate names included).
    static std::shared_ptr<SpriteAtlas> FromJson(const Json& doc, const std::string& file,
                                                 std::string_view name);

    const std::string& Name() const { return _name; }
    // The sprite of exactly that name, or nothing.
    SpritePtr GetSprite(std::string_view spriteName) const;
    bool Contains(std::string_view spriteName) const { return GetSprite(spriteName) != nullptr; }
    const std::vector<SpritePtr>& Sprites() const { return _sprites; }
    int SpriteCount() const { return static_cast<int>(_sprites.size()); }

private:
    std::string _name;
    std::vector<SpritePtr> _sprites;
    std::unordered_map<std::string, size_t> _index;
};

using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

class SpriteAtlasLibrary : public WorldService {
public:
    explicit SpriteAtlasLibrary(World& world) : _world(world) {}
    static SpriteAtlasLibrary& Of(World& world) { return world.Service<SpriteAtlasLibrary>(); }

    // The atlas of that name, loaded on first use. Throws DocumentError when
    // the document is missing or malformed.
    SpriteAtlasPtr Load(std::string_view atlasName);
    // As Load, but a missing or malformed atlas logs the error and gives nothing.
    SpriteAtlasPtr Find(std::string_view atlasName);
    // Registers an atlas made in code under its name (replacing a loaded one).
    void Add(SpriteAtlasPtr atlas);
    // The names of the atlas documents in data/atlases and of added atlases, sorted.
    std::vector<std::string> AtlasNames() const;
    // "Atlas/sprite", or "sprite" searched in every atlas in name order; nothing when absent.
    SpritePtr FindSprite(std::string_view reference);

private:
    World& _world;
    std::unordered_map<std::string, SpriteAtlasPtr> _atlases;
};

template <> struct FieldCodec<SpriteAtlasPtr> {
    static void Read(const Json& j, SpriteAtlasPtr& out, ReadContext& ctx);
};

template <> struct FieldCodec<SpritePtr> {
    static void Read(const Json& j, SpritePtr& out, ReadContext& ctx);
};

} // namespace engine
