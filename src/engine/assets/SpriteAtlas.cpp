/*
 * Reads sprite atlases from JSON, caches them by name and resolves sprite references found in
 * documents. FromJson validates a whole document before an atlas exists, and the library's Load
 * caches the result, so later requests share the same sprites. Two styles of failure sit on top of
 * Load: Find and FindSprite log and return null, for use at run time, while the field codecs fail
 * the document being read. A reference is either "atlas/sprite" or a bare sprite name searched for
 * in the atlases in sorted order.
 */
#include "engine/assets/SpriteAtlas.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

SpriteAtlas::SpriteAtlas(std::string name, std::vector<SpritePtr> sprites)
    : _name(std::move(name)), _sprites(std::move(sprites)) {
    // The index maps names to positions in the list. emplace keeps the first of two equal names;
    // FromJson refuses duplicates before it gets here. The pointers must not be null.
    for (size_t i = 0; i < _sprites.size(); ++i)
        _index.emplace(_sprites[i]->name, i);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const Json& doc, const std::string& file,
                                                   std::string_view name) {
    if (!doc.is_object()) throw DocumentError(file + ": an atlas document must be an object");
    // The "atlas" key is optional, but when present it must equal the name the atlas was requested
    // by, which catches a copied or renamed file.
    if (doc.contains("atlas") && (!doc["atlas"].is_string() || doc["atlas"].get<std::string>() != name))
        throw DocumentError(file + ": the document names the atlas " + doc["atlas"].dump() + ", not '" +
                            std::string(name) + "'");
    if (!doc.contains("sprites") || !doc["sprites"].is_array())
        throw DocumentError(file + ": an atlas document needs a \"sprites\" list");
    // Unknown keys are refused so that a misspelt one is not silently ignored; "//" is let through
    // for remarks.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "atlas" && it.key() != "sprites" && it.key() != "//")
            throw DocumentError(file + ": unknown key '" + it.key() + "'");

    // Built once from Sprite::Describe and reused for every atlas, so a field added there is read
    // here without further changes.
    static const std::vector<FieldBinding> fields = [] {
        std::vector<FieldBinding> f;
        FieldList<Sprite> list(f);
        Sprite::Describe(list);
        return f;
    }();

    std::vector<SpritePtr> sprites;
    // Remembers each name's position for the error text: a second "Coin" at position 2 is reported
    // together with the first at position 0.
    std::unordered_map<std::string, size_t> seen;
    const Json& list = doc["sprites"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = file + ": sprite " + std::to_string(i);
        if (!entry.is_object()) throw DocumentError(where + ": expected an object");
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
            throw DocumentError(where + ": a sprite needs a non-empty \"name\"");
        const std::string spriteName = entry["name"].get<std::string>();
        if (seen.count(spriteName))
            throw DocumentError(where + " '" + spriteName + "': the name is used by sprite " +
                                std::to_string(seen[spriteName]) + " already");
        seen.emplace(spriteName, i);
        auto sprite = std::make_shared<Sprite>();
        const std::string place = where + " '" + spriteName + "'";
        ReadContext ctx;
        ctx.document = place;
        ReadFields(fields, sprite.get(), entry, ctx);
        // Written as a negated comparison so that NaN is refused too; zero is allowed.
        if (!(sprite->size.x >= 0) || !(sprite->size.y >= 0))
            throw DocumentError(place + ", field 'size': the size cannot be negative");
        // Not among the described fields, so a document cannot set it and it has to be filled in
        // here.
        sprite->atlas = std::string(name);
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(std::string(name), std::move(sprites));
}

SpritePtr SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = _index.find(std::string(spriteName));
    return it == _index.end() ? nullptr : _sprites[it->second];
}

// Throws DocumentError for a bad name or a missing file. The name is checked before it becomes
// part of a path.
SpriteAtlasPtr SpriteAtlasLibrary::Load(std::string_view atlasName) {
    const std::string key(atlasName);
    if (auto it = _atlases.find(key); it != _atlases.end()) return it->second;
    if (!DocumentLibrary::IsValidName(atlasName))
        throw DocumentError("'" + key + "' is not a valid atlas name");
    const std::string rel = "atlases/" + key + ".json";
    const std::string full = _world.Documents().FullPath(rel);
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) throw DocumentError(full + ": atlas '" + key + "' not found");
    SpriteAtlasPtr atlas = SpriteAtlas::FromJson(_world.Documents().LoadJson(rel), full, atlasName);
    // Reached only after a successful parse, so a failed atlas is not cached and the next request
    // tries the file again.
    _atlases.emplace(key, atlas);
    return atlas;
}

SpriteAtlasPtr SpriteAtlasLibrary::Find(std::string_view atlasName) {
    try {
        return Load(atlasName);
    } catch (const DocumentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

void SpriteAtlasLibrary::Add(SpriteAtlasPtr atlas) {
    if (!atlas) return;
    // Replaces an atlas of the same name for later lookups; sprites already handed out stay alive
    // through their shared pointers. The key is read before the assignment empties the pointer.
    _atlases[atlas->Name()] = std::move(atlas);
}

std::vector<std::string> SpriteAtlasLibrary::AtlasNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = _world.Documents().FullPath("atlases");
    if (fs::is_directory(dir, ec))
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                names.push_back(e.path().stem().string());
    for (const auto& [name, atlas] : _atlases)
        names.push_back(name);
    // Unique removes only neighbouring duplicates, so the sort must come first. An atlas both on
    // disk and loaded is then listed once, and bare-name searches get a fixed order.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

SpritePtr SpriteAtlasLibrary::FindSprite(std::string_view reference) {
    // Splits at the first slash: "Icons/Coin" is the sprite "Coin" in the atlas "Icons", and any
    // further slash belongs to the sprite name.
    if (const auto slash = reference.find('/'); slash != std::string_view::npos) {
        SpriteAtlasPtr atlas = Find(reference.substr(0, slash));
        return atlas ? atlas->GetSprite(reference.substr(slash + 1)) : nullptr;
    }
    // The first atlas in sorted order that has the name wins. An atlas that cannot be read is
    // logged and skipped.
    for (const std::string& name : AtlasNames())
        if (SpriteAtlasPtr atlas = Find(name))
            if (SpritePtr s = atlas->GetSprite(reference)) return s;
    return nullptr;
}

// Null clears the field. Other failures go to the context, so the error is raised for the field
// that named the atlas.
void FieldCodec<SpriteAtlasPtr>::Read(const Json& j, SpriteAtlasPtr& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected an atlas name");
    try {
        out = SpriteAtlasLibrary::Of(ctx.GetWorld()).Load(j.get<std::string>());
    } catch (const DocumentError& e) {
        ctx.Fail(e.what());
    }
}

void FieldCodec<SpritePtr>::Read(const Json& j, SpritePtr& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a sprite name");
    const std::string ref = j.get<std::string>();
    SpriteAtlasLibrary& atlases = SpriteAtlasLibrary::Of(ctx.GetWorld());
    if (const auto slash = ref.find('/'); slash != std::string::npos) {
        SpriteAtlasPtr atlas;
        try {
            atlas = atlases.Load(ref.substr(0, slash));
        } catch (const DocumentError& e) {
            // Fail must not return: the atlas is dereferenced right after this block.
            ctx.Fail(e.what());
        }
        out = atlas->GetSprite(ref.substr(slash + 1));
        if (!out) ctx.Fail("atlas '" + atlas->Name() + "' has no sprite '" + ref.substr(slash + 1) + "'");
        return;
    }
    // Stricter than FindSprite: an unreadable atlas met before a match ends the read, even if a
    // later atlas has the sprite.
    for (const std::string& name : atlases.AtlasNames()) {
        SpriteAtlasPtr atlas;
        try {
            atlas = atlases.Load(name);
        } catch (const DocumentError& e) {
            ctx.Fail(e.what());
        }
        if ((out = atlas->GetSprite(ref))) return;
    }
    ctx.Fail("no atlas has a sprite '" + ref + "'");
}

} // namespace engine
