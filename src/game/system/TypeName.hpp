#pragma once
// Class names without namespaces ("SystemManager", "Sprite*"), as the game's
// log texts and the objects made for singletons are named.
#include <string>
#include <typeinfo>

namespace game {

// The demangled name of `type` with every namespace qualifier removed.
std::string ShortTypeName(const std::type_info& type);

template <class T> const std::string& TypeNameOf() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

} // namespace game
