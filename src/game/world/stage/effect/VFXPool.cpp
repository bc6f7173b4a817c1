/*
 * Serves instances of one template, with the active flag as the only mark of whether one is in
 * use.
 */
#include "game/world/stage/effect/VFXPool.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"

namespace game {

void VFXPool::InitPool(engine::TemplateRef templ) {
    _itemTemplate = std::move(templ);
    _itemList.clear();
}

engine::Object* VFXPool::GetPoolItem() {
    // Destroyed instances are skipped but keep their place in the list.
    for (const auto& item : _itemList)
        if (engine::Object* o = item.Get(); o && !o->ActiveSelf()) {
            o->SetActive(true);
            return o;
        }
    if (!_itemTemplate) return nullptr;
    engine::Object* made = GetWorld().Instantiate(_itemTemplate, &GetTransform());
    if (!made) return nullptr;
    _itemList.emplace_back(made);
    // The size already counts the new instance, so the first is "_1", and numbers do not repeat
    // while the list grows.
    made->SetName(made->Name() + engine::Format("_{0}", _itemList.size()));
    made->SetActive(true);
    return made;
}

ENGINE_REGISTER_COMPONENT(VFXPool);

} // namespace game
