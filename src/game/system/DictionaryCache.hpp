#pragma once
// A memoising map: a lookup takes the key and a factory that runs on a miss.
// A result that is something (a pointer, Ref, shared_ptr or optional that
// tests true) is stored; an empty result is reported to the silent logger and
// not stored, so the factory runs again at the next lookup of that key.
//
//   DictionaryCache<std::string, const engine::Sprite*> sprites;
//   auto* s = sprites.TryGetValue(name, [&] { return FindInAtlases(name); });
#include <functional>
#include <map>
#include <string>

#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/TypeName.hpp"

namespace game {

template <class K, class T> class DictionaryCache {
public:
    using Map = std::map<K, T, std::less<>>;

    const Map& Cache() const { return _cache; }

    // The stored value, or the factory's result (stored when it is something),
    // or an empty value.
    template <class Factory> T TryGetValue(const K& key, Factory&& factory) {
        if (auto it = _cache.find(key); it != _cache.end()) return it->second;
        T value = factory();
        if (!static_cast<bool>(value)) {
            DDebug::LogError(
                engine::Format("[DictionaryCache] Cache Fail : {0}, {1}", TypeNameOf<T>(), KeyText(key)));
            return T{};
        }
        _cache.emplace(key, value);
        return value;
    }

    void Clear() { _cache = Map(); }

private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_constructible_v<engine::FormatArg, const K&>)
            return engine::FormatArg(key).ToString("");
        else
            return "?";
    }

    Map _cache;
};

} // namespace game
