#pragma once
// Short-lived visual effects by name: each request shows an effect object and
// hides it again after the given game time. One pool per effect name, made on
// its first request as a child "<name>_Pool" and kept; an effect's name is the
// name of its template's object.
//
//   engine::Object* puff = VFXFactory::Instance()->GetVFX("VFX_Build", 1.5f);
//   if (puff) puff->GetTransform().SetPosition(where);
#include <map>
#include <string>
#include <vector>

#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "game/system/SingletonBehaviour.hpp"
#include "game/world/stage/effect/VFXPool.hpp"

namespace game {

class VFXFactory : public SingletonBehaviour<VFXFactory> {
public:
    // A shown effect that hides itself after `duration` seconds of game time;
    // nothing (and an error in the log) for a name without a template.
    engine::Object* GetVFX(const std::string& id, float duration);

    const std::map<std::string, engine::Ref<VFXPool>>& Pools() const { return PoolDictionary; }

    template <class F> static void Describe(F& f) { f.Field("VFXTemplates", &VFXFactory::VFXTemplates); }

    std::vector<engine::TemplateRef> VFXTemplates;

private:
    VFXPool* PoolFor(const std::string& id);
    engine::Routine HideRoutine(engine::Ref<engine::Object> item, float duration);

    std::map<std::string, engine::Ref<VFXPool>> PoolDictionary;
};

} // namespace game
