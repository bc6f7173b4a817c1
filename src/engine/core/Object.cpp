/*
 * Switches objects on and off, finds them by path, numbers their lineage and attaches components.
 * The flags change here, while the World runs the hooks that follow. Both SetActive and
 * AttachComponent hold those hooks back for prototypes and for objects still being built.
 */
#include "engine/core/Object.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {
// Shared by all objects and only ever raised, so a number is not handed out twice; new objects
// start at 1 and the first mark gives 2.
uint64_t g_lastLineage = 1;
}

Object::Object(World* world, std::string name) : _world(world), _name(std::move(name)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // The watcher hears of each change of the own flag, even where the returns below keep the
    // hierarchy as it is.
    if (_activeWatcher) _activeWatcher->ActiveSelfChanged(*this, active, _activeWatchTag);
    if (_prototype || _constructing || _destroyed) return;
    const bool parentActive = !_parent || _parent->_activeInHierarchy;
    if (!parentActive) return;
    if (active)
        _world->ActivateHierarchy(this);
    else
        _world->DeactivateHierarchy(this);
}

// Empty parts and "." are skipped, so "./Back//Slot" equals "Back/Slot"; among children of one
// name the first not destroyed wins.
Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Object* next = nullptr;
        for (const Object* c : cur->_children)
            if (!c->_destroyed && c->_name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

std::string Object::Path() const {
    // Sized first and filled from the end: one allocation however deep.
    size_t size = _name.size();
    for (const Object* o = _parent; o; o = o->_parent)
        size += o->_name.size() + 1;
    // For Root/Back/Slot the size is 14: names land at 10, 5 and 0, and the prefilled slashes at 9
    // and 4 stay.
    std::string p(size, '/');
    size_t end = size;
    for (const Object* o = this; o; o = o->_parent) {
        end -= o->_name.size();
        p.replace(end, o->_name.size(), o->_name);
        if (end > 0) --end;
    }
    return p;
}

void Object::MarkLineageChanged() {
    const uint64_t lineage = ++g_lastLineage;
    // Most subtrees marked are an item or two: no list is made for them.
    struct Walk {
        static void Set(Object* o, uint64_t l) {
            o->_lineage = l;
            for (Object* c : o->_children)
                Set(c, l);
        }
    };
    Walk::Set(this, lineage);
}

// The root's scene id decides; a child's own is not looked at.
bool Object::IsDontDestroy() const {
    const Object* root = this;
    while (root->_parent)
        root = root->_parent;
    return root->_sceneId == -1;
}

Component* Object::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) return nullptr;
    return AttachComponent(type->create(), type->hooks);
}

Component* Object::AttachComponent(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* c = component.get();
    c->_object = this;
    c->_hooks = hooks;
    _components.push_back(std::move(component));
    if (_prototype) return c;
    _world->RegisterHooks(c);
    if (!_constructing && _activeInHierarchy) {
        _world->CreateComponentHooks(c);
        // The creation hooks may have destroyed the component or switched the object off, so both
        // are checked again before activation.
        if (!c->_destroyed && _activeInHierarchy) _world->ActivateComponent(c);
    }
    return c;
}

} // namespace engine
