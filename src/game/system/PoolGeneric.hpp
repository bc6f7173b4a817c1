#pragma once
// A pool that hands out the instances' component of type T directly.
//
//   PoolGeneric<CustomerBehaviour> customers("CUSTOMER", 3, customerTemplates, nullptr);
//   CustomerBehaviour* c = customers.GetPooledObject();
//   c->GetObject()->SetActive(true);
#include <algorithm>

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
        while (engine::Object* free = TakeFree(index)) {
            if (T* t = free->GetComponent<T>()) return t;
            DropFree(index); // its T is gone: never handed out again
        }
        engine::Object* made = AddPoolObject(index);
        return made->GetComponent<T>();
    }

    void Clear() override {
        Pool::Clear();
        if (engine::World* world = engine::World::CurrentOrNull())
            for (auto& list : _pooledComponents)
                for (auto& c : list)
                    if (T* t = c.Get()) world->Destroy(t);
        _pooledComponents.assign(_pooledLists.size(), {});
        _componentsCompactAt.assign(_pooledLists.size(), 0);
    }

protected:
    void ResetLists() override {
        Pool::ResetLists();
        _pooledComponents.assign(_pooledLists.size(), {});
        _componentsCompactAt.assign(_pooledLists.size(), 0);
    }
    void AddGenericObject(int poolIndex, engine::Object* object) override {
        if (_pooledComponents.size() < _pooledLists.size()) _pooledComponents.resize(_pooledLists.size());
        if (_componentsCompactAt.size() < _pooledLists.size())
            _componentsCompactAt.resize(_pooledLists.size());
        auto& list = _pooledComponents[poolIndex];
        // Components of instances destroyed elsewhere are dropped now and then.
        if (list.size() >= _componentsCompactAt[poolIndex]) {
            std::erase_if(list, [](const engine::Ref<T>& r) { return !r || r->GetObject()->IsDestroyed(); });
            _componentsCompactAt[poolIndex] = std::max<size_t>(32, 2 * list.size());
        }
        if (T* t = object->GetComponent<T>()) list.emplace_back(t);
    }

private:
    // The components Clear destroys, per list, and the length at which each is next compacted.
    std::vector<std::vector<engine::Ref<T>>> _pooledComponents;
    std::vector<size_t> _componentsCompactAt;
};

} // namespace game
