#pragma once
// Reusable instances of templates. A pool keeps one list of instances per
// template; a request takes a template list (at random when there are
// several), returns its first switched-off instance and makes one more when
// every instance is in use. New instances are made switched off; the taker
// switches its instance on to use it and off to give it back.
//
//   Pool pool("Crate_Item", 10, crateTemplate, nullptr);
//   engine::Object* crate = pool.GetPooledObject();
//   crate->SetActive(true);     // in use
//   ...
//   crate->SetActive(false);    // back in the pool
//
// Clear destroys every instance (at stage entry); the pool can be used again.
// Instances destroyed by someone else (a scene change) are dropped from the
// lists, never handed out.
#include <string>
#include <vector>

#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace game {

class Pool {
public:
    Pool(std::string name, int size, engine::TemplateRef templ, engine::Transform* parent);
    Pool(std::string name, int size, std::vector<engine::TemplateRef> templates, engine::Transform* parent);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A switched-off instance, made when the chosen template list has none free.
    engine::Object* GetPooledObject();
    // Makes one more (switched-off) instance of the template at `poolIndex`.
    engine::Object* AddPoolObject(int poolIndex);
    // Makes `size` instances of every template, replacing the lists.
    void InitializePool();
    // Destroys every instance; one empty list per template stays.
    virtual void Clear();

    const std::string& Name() const { return _name; }
    const std::vector<engine::TemplateRef>& Templates() const { return _templates; }
    // Instances of the template at `poolIndex`, in creation order.
    const std::vector<engine::Ref<engine::Object>>& Instances(int poolIndex) const {
        return _pooledLists[poolIndex];
    }

protected:
    // The index of the list a request takes.
    int ChooseList() const;
    // Drops instances of the list that no longer exist; returns the list.
    std::vector<engine::Ref<engine::Object>>& LiveList(int poolIndex);
    virtual void AddGenericObject(int poolIndex, engine::Object* object);
    // Replaces the lists by empty ones, one per template.
    virtual void ResetLists();

    std::string _name;
    int _size;
    std::vector<engine::TemplateRef> _templates;
    engine::Ref<engine::Object> _parent;
    bool _hasParent = false;
    std::vector<std::vector<engine::Ref<engine::Object>>> _pooledLists;
};

} // namespace game
