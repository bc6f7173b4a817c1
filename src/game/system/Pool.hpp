#pragma once
// Reusable instances of templates. A pool keeps one list of instances per
// template; a request takes a template list (at random when there are
// several), returns its first switched-off instance and makes one more when
// every instance is in use. New instances are made switched off; the taker
// switches its instance on to use it and off to give it back. The pool
// watches its instances' active flags and keeps the switched-off ones in
// creation order, so a request costs the same with 20 or 20,000 instances.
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
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace game {

class Pool {
public:
    Pool(std::string name, int size, engine::TemplateRef templ, engine::Transform* parent);
    Pool(std::string name, int size, std::vector<engine::TemplateRef> templates, engine::Transform* parent);
    virtual ~Pool();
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
    // Instances of the template at `poolIndex` that still exist, in creation order.
    const std::vector<engine::Ref<engine::Object>>& Instances(int poolIndex) const;

protected:
    // The index of the list a request takes.
    int ChooseList() const;
    // The first switched-off instance of the list that still exists, or nothing.
    engine::Object* TakeFree(int poolIndex);
    // Forgets the first switched-off instance of the list (one that cannot be handed out).
    void DropFree(int poolIndex);
    virtual void AddGenericObject(int poolIndex, engine::Object* object);
    // Replaces the lists by empty ones, one per template.
    virtual void ResetLists();

    std::string _name;
    int _size;
    std::vector<engine::TemplateRef> _templates;
    engine::Ref<engine::Object> _parent;
    bool _hasParent = false;
    mutable std::vector<std::vector<engine::Ref<engine::Object>>> _pooledLists;

private:
    // Hears an instance of one list switched off and keeps it as free.
    struct ListWatch final : engine::ActiveSelfWatcher {
        Pool* pool = nullptr;
        int index = 0;
        void ActiveSelfChanged(engine::Object& object, bool active, uint64_t order) override;
    };
    struct Free {
        uint64_t order; // creation order within the pool
        engine::Ref<engine::Object> instance;
        bool operator>(const Free& o) const { return order > o.order; }
    };
    void MakeLists(size_t count);
    void PushFree(int poolIndex, engine::Object& object, uint64_t order);
    // Drops gone, switched-on and repeated entries when the free lists have grown past their instances.
    void CompactFree(int poolIndex);
    void CompactList(int poolIndex) const;
    void Unwatch();

    // Per list: its watcher, its free instances (a heap, lowest creation order
    // on top; entries switched on again or gone are dropped when met), and the
    // list's length after its last compaction.
    std::vector<std::unique_ptr<ListWatch>> _watches;
    std::vector<std::vector<Free>> _free;
    mutable std::vector<size_t> _compactedSize;
    uint64_t _nextOrder = 1;
};

} // namespace game
