#pragma once
// A pool that hands out the instances' component of type T directly.
//
//   PoolGeneric<CustomerBehaviour> customers("CUSTOMER", 3, customerTemplates, nullptr);
//   CustomerBehaviour* c = customers.GetPooledObject();
//   c->GetObject()->SetActive(true);
#include "engine/core/World.hpp"
#include "game/system/Pool.hpp"

namespace game {

template <class T> class PoolGeneric : public Pool {
public:
    PoolGeneric(std::string name, int size, engine::TemplateRef templ, engine::Transform* parent)
        : Pool(std::move(name), size, std::move(templ), parent) {
        _pooledComponents.resize(_pooledLists.size());
    }
    PoolGeneric(std::string name, int size, std::vector<engine::TemplateRef> templates,
                engine::Transform* parent)
        : Pool(std::move(name), size, std::move(templates), parent) {
        _pooledComponents.resize(_pooledLists.size());
    }

    // The component of a switched-off instance (made when none is free); nothing
    // when the template carries no T.
    T* GetPooledObject() {
        if (_pooledLists.empty()) throw std::logic_error("pool '" + _name + "' has no template");
        const int index = ChooseList();
        auto& components = LiveComponents(index);
        for (const auto& c : components)
            if (!c->GetObject()->ActiveSelf()) return c.Get();
        return AddPoolObject(index)->GetComponent<T>();
    }

    void Clear() override {
        Pool::Clear();
        if (engine::World* world = engine::World::CurrentOrNull())
            for (auto& list : _pooledComponents)
                for (auto& c : list)
                    if (T* t = c.Get()) world->Destroy(t);
        _pooledComponents.assign(_pooledLists.size(), {});
    }

protected:
    void ResetLists() override {
        Pool::ResetLists();
        _pooledComponents.assign(_pooledLists.size(), {});
    }
    void AddGenericObject(int poolIndex, engine::Object* object) override {
        if (_pooledComponents.size() < _pooledLists.size()) _pooledComponents.resize(_pooledLists.size());
        if (T* t = object->GetComponent<T>()) _pooledComponents[poolIndex].emplace_back(t);
    }

private:
    std::vector<engine::Ref<T>>& LiveComponents(int poolIndex) {
        LiveList(poolIndex);
        auto& list = _pooledComponents[poolIndex];
        std::erase_if(list, [](const engine::Ref<T>& r) { return !r || r->GetObject()->IsDestroyed(); });
        return list;
    }

    std::vector<std::vector<engine::Ref<T>>> _pooledComponents;
};

} // namespace game
