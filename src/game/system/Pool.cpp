/*
 * Hands out switched-off instances of its templates and makes a new one when the chosen list has
 * none free. Each template has a list of instances, a heap of free ones with the lowest creation
 * number on top, and a watch that pushes an instance onto the heap when it is switched off.
 * Deactivating an instance is therefore how it returns. Switching one on leaves its heap entry in
 * place, to be checked when it reaches the top or the heap is compacted.
 */
#include "game/system/Pool.hpp"

#include <algorithm>
#include <functional>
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
        // The separate flag tells a pool made without a parent from one whose parent has since
        // been destroyed.
        _parent = parent->GetObject();
        _hasParent = true;
    }
    MakeLists(_templates.size());
}

Pool::~Pool() {
    // The instances stay in the world; only their pointers to this pool's watches are cleared, as
    // those die with it.
    Unwatch();
}

void Pool::ListWatch::ActiveSelfChanged(engine::Object& object, bool active, uint64_t order) {
    if (!active) pool->PushFree(index, object, order);
}

void Pool::MakeLists(size_t count) {
    _pooledLists.assign(count, {});
    _free.assign(count, {});
    _compactedSize.assign(count, 0);
    _watches.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Watches are allocated singly so that their addresses, held by the instances, survive
        // moves of the vector.
        if (!_watches[i]) _watches[i] = std::make_unique<ListWatch>();
        _watches[i]->pool = this;
        _watches[i]->index = static_cast<int>(i);
    }
}

void Pool::Unwatch() {
    for (size_t i = 0; i < _pooledLists.size() && i < _watches.size(); ++i)
        for (const auto& instance : _pooledLists[i])
            if (engine::Object* o = instance.Get())
                if (o->ActiveSelfWatcherOf() == _watches[i].get()) o->WatchActiveSelf(nullptr);
}

int Pool::ChooseList() const {
    // With several templates the list is drawn at random for each request, so a new instance can
    // be made while another list still has a free one.
    if (_pooledLists.size() == 1) return 0;
    return engine::Random::Range(0, static_cast<int>(_pooledLists.size()));
}

void Pool::PushFree(int poolIndex, engine::Object& object, uint64_t order) {
    auto& heap = _free[static_cast<size_t>(poolIndex)];
    // An instance switched on and off repeatedly can be in the heap several times, always under
    // the same order number.
    heap.push_back({order, engine::Ref<engine::Object>(&object)});
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
    // Keeps repeated entries bounded: with 10 instances the heap is compacted once it exceeds 36
    // entries.
    if (heap.size() > 2 * _pooledLists[static_cast<size_t>(poolIndex)].size() + 16) CompactFree(poolIndex);
}

void Pool::CompactFree(int poolIndex) {
    auto& heap = _free[static_cast<size_t>(poolIndex)];
    std::erase_if(heap, [](const Free& f) {
        const engine::Object* o = f.instance.Get();
        return !o || o->IsDestroyed() || o->ActiveSelf();
    });
    // Sorting puts entries of the same instance side by side, as unique only removes neighbours.
    // The order number identifies the instance.
    std::sort(heap.begin(), heap.end(), [](const Free& a, const Free& b) { return a.order < b.order; });
    heap.erase(std::unique(heap.begin(), heap.end(),
                           [](const Free& a, const Free& b) { return a.order == b.order; }),
               heap.end());
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
}

engine::Object* Pool::TakeFree(int poolIndex) {
    auto& heap = _free[static_cast<size_t>(poolIndex)];
    while (!heap.empty()) {
        engine::Object* o = heap.front().instance.Get();
        // Stays on top until it is switched on: asked again, the pool hands out the same one.
        if (o && !o->IsDestroyed() && !o->ActiveSelf()) return o;
        // The top entry is stale, its instance destroyed or in use; switching off adds a fresh
        // entry.
        DropFree(poolIndex);
    }
    return nullptr;
}

void Pool::DropFree(int poolIndex) {
    auto& heap = _free[static_cast<size_t>(poolIndex)];
    if (heap.empty()) return;
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    heap.pop_back();
}

void Pool::CompactList(int poolIndex) const {
    auto& list = _pooledLists[static_cast<size_t>(poolIndex)];
    std::erase_if(list, [](const engine::Ref<engine::Object>& r) { return !r || r->IsDestroyed(); });
    // Remembered so that AddPoolObject can wait for the list to double before sweeping again.
    _compactedSize[static_cast<size_t>(poolIndex)] = list.size();
}

// The reference is to the live list, which later pool calls may change.
const std::vector<engine::Ref<engine::Object>>& Pool::Instances(int poolIndex) const {
    CompactList(poolIndex);
    return _pooledLists[static_cast<size_t>(poolIndex)];
}

// The object comes back switched off; the caller must switch it on to claim it.
engine::Object* Pool::GetPooledObject() {
    if (_pooledLists.empty()) throw std::logic_error("pool '" + _name + "' has no template");
    const int index = ChooseList();
    if (engine::Object* free = TakeFree(index)) return free;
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
    // Switched off before the watch is attached, so the instance enters the heap once, through the
    // push below.
    instance->SetActive(false);
    // A last compacted size of 5 puts the next sweep at 32 entries, one of 40 at 80.
    const auto index = static_cast<size_t>(poolIndex);
    // Instances destroyed elsewhere are dropped now and then, so the list stays
    // about as long as the instances that exist.
    if (_pooledLists[index].size() >= 2 * std::max<size_t>(_compactedSize[index], 16)) CompactList(poolIndex);
    _pooledLists[index].emplace_back(instance);
    // Numbers run across all lists and are not restarted when the lists are reset.
    const uint64_t order = _nextOrder++;
    instance->WatchActiveSelf(_watches[index].get(), order);
    PushFree(poolIndex, *instance, order);
    // Called last, when the instance is already in its list and heap.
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
    // Detached first, so nothing that happens to an instance during destruction reaches the heaps
    // being reset.
    Unwatch();
    if (engine::World* world = engine::World::CurrentOrNull())
        for (auto& list : _pooledLists)
            for (auto& instance : list)
                if (engine::Object* o = instance.Get()) world->Destroy(o);
    MakeLists(_templates.size());
}

void Pool::AddGenericObject(int /*poolIndex*/, engine::Object* /*object*/) {}

// Forgets the instances without destroying them, unlike Clear.
void Pool::ResetLists() {
    Unwatch();
    MakeLists(_templates.size());
}

} // namespace game
