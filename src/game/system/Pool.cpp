#include "game/system/Pool.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"

namespace game {

Pool::Pool(std::string name, int size, engine::TemplateRef templ, engine::Transform* parent)
    : Pool(std::move(name), size, std::vector<engine::TemplateRef>{std::move(templ)}, parent) {}

Pool::Pool(std::string name, int size, std::vector<engine::TemplateRef> templates, engine::Transform* parent)
    : _name(std::move(name)), _size(size), _templates(std::move(templates)) {
    if (parent) {
        _parent = parent->GetObject();
        _hasParent = true;
    }
    _pooledLists.resize(_templates.size());
}

int Pool::ChooseList() const {
    if (_pooledLists.size() == 1) return 0;
    return engine::Random::Range(0, static_cast<int>(_pooledLists.size()));
}

std::vector<engine::Ref<engine::Object>>& Pool::LiveList(int poolIndex) {
    auto& list = _pooledLists[poolIndex];
    std::erase_if(list, [](const engine::Ref<engine::Object>& r) { return !r || r->IsDestroyed(); });
    return list;
}

engine::Object* Pool::GetPooledObject() {
    if (_pooledLists.empty()) throw std::logic_error("pool '" + _name + "' has no template");
    const int index = ChooseList();
    for (const auto& instance : LiveList(index))
        if (!instance->ActiveSelf()) return instance.Get();
    return AddPoolObject(index);
}

engine::Object* Pool::AddPoolObject(int poolIndex) {
    const engine::TemplateRef& templ = _templates.at(static_cast<size_t>(poolIndex));
    engine::World& world = engine::World::Current();
    engine::Object* parent = _parent.Get();
    if (_hasParent && !parent)
        engine::Log::Warning("[Pool] " + _name +
                             ": the parent is gone; the instance is made at the scene root");
    engine::Object* instance = world.Instantiate(templ, parent ? &parent->GetTransform() : nullptr);
    if (parent) {
        instance->GetTransform().SetLocalPosition(engine::Vec3(0));
        instance->GetTransform().SetLocalRotation(engine::math::Identity());
    }
    instance->SetActive(false);
    _pooledLists[poolIndex].emplace_back(instance);
    AddGenericObject(poolIndex, instance);
    return instance;
}

void Pool::InitializePool() {
    ResetLists();
    for (size_t i = 0; i < _templates.size(); ++i)
        for (int n = 0; n < _size; ++n)
            AddPoolObject(static_cast<int>(i));
}

void Pool::Clear() {
    engine::World* world = engine::World::CurrentOrNull();
    for (auto& list : _pooledLists) {
        if (world)
            for (auto& instance : list)
                if (engine::Object* o = instance.Get()) world->Destroy(o);
        list.clear();
    }
    _pooledLists.resize(_templates.size());
}

void Pool::AddGenericObject(int /*poolIndex*/, engine::Object* /*object*/) {}

void Pool::ResetLists() {
    _pooledLists.assign(_templates.size(), {});
}

} // namespace game
