/*
 * Finds or makes the pool for an effect name, takes a shown instance from it and starts a routine
 * that hides it later. Hiding is also what returns the instance to its pool.
 */
#include "game/world/stage/effect/VFXFactory.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"

namespace game {

VFXPool* VFXFactory::PoolFor(const std::string& id) {
    // An entry whose pool has been destroyed tests false, so a new pool is built below and
    // replaces it.
    if (auto it = PoolDictionary.find(id); it != PoolDictionary.end() && it->second) return it->second.Get();
    const engine::TemplateRef* templ = nullptr;
    // The first template of a matching name wins; those without a prototype are passed over.
    for (const auto& t : VFXTemplates)
        if (engine::Object* prototype = t.Prototype(); prototype && prototype->Name() == id) {
            templ = &t;
            break;
        }
    if (!templ) {
        // No pool is made, so a later template of that name is still found.
        engine::Log::Error(
            engine::Format("[VFXFactory] '{0}' has no effect template named '{1}'", GetObject()->Path(), id));
        return nullptr;
    }
    engine::Object* holder = GetWorld().CreateObject(id + "_Pool", GetObject());
    VFXPool* pool = holder->AddComponent<VFXPool>();
    pool->InitPool(*templ);
    PoolDictionary[id] = pool;
    return pool;
}

engine::Object* VFXFactory::GetVFX(const std::string& id, float duration) {
    VFXPool* pool = PoolFor(id);
    engine::Object* item = pool ? pool->GetPoolItem() : nullptr;
    if (item) StartRoutine(HideRoutine(item, duration));
    return item;
}

// The item is held by reference handle because it may be destroyed during the wait.
engine::Routine VFXFactory::HideRoutine(engine::Ref<engine::Object> item, float duration) {
    co_await engine::Seconds(duration);
    if (engine::Object* o = item.Get()) o->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(VFXFactory);

} // namespace game
