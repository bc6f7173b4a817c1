/*
 * Keeps the list of active colliders, works out which pairs touch and tells their components when
 * a contact begins or ends. A pass refreshes one entry per collider, sorts the entries by left
 * edge, sweeps them for overlapping pairs and compares the sorted result with the stored contacts.
 * Hooks run only after both lists of changes are complete, and they may add or remove colliders,
 * so contacts are looked up again around each call. Overlap queries walk the same collider list
 * but leave the contacts alone.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>

#include "engine/physics/RigidBody.hpp"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world must lose their pointer to it, or their destructor would
    // call Forget on a freed object.
    for (Collider* c : _colliders) {
        c->_physics = nullptr;
        c->_slot = -1;
    }
}

// The lower serial goes first, so a pair has one key whichever way round it is given: serials 7
// and 3 give {3, 7}.
PhysicsWorld::Key PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    return a.Serial() < b.Serial() ? Key{a.Serial(), b.Serial()} : Key{b.Serial(), a.Serial()};
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider* c) {
    if (c->_physics == this) return;
    // A collider belongs to one world at a time; the old world drops its contacts without raising
    // exit.
    if (c->_physics) c->_physics->Forget(c);
    c->_physics = this;
    c->_slot = static_cast<int>(_colliders.size());
    _colliders.push_back(c);
    ++_membership;
}

void PhysicsWorld::Detach(Collider* c) {
    if (c->_physics != this) return;
    const size_t slot = static_cast<size_t>(c->_slot);
    if (slot < _colliders.size() && _colliders[slot] == c) {
        // The last collider fills the gap, so removal takes constant time but changes the list
        // order. When the leaver is itself last, this assigns it to itself, which is why its own
        // slot is reset only afterwards.
        _colliders[slot] = _colliders.back();
        _colliders[slot]->_slot = static_cast<int>(slot);
        _colliders.pop_back();
    }
    ++_membership;
    c->_physics = nullptr;
    c->_slot = -1;
}

void PhysicsWorld::Remove(Collider* c) {
    Detach(c);
    // The contacts are gathered and erased before the first hook runs, because a hook may change
    // the map and invalidate the iterator.
    std::vector<Contact> ended;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (it->first.first == c->Serial() || it->first.second == c->Serial()) {
            ended.push_back(it->second);
            it = _contacts.erase(it);
        } else {
            ++it;
        }
    }
    for (const Contact& contact : ended)
        RaiseExit(contact);
}

void PhysicsWorld::Forget(Collider* c) {
    Detach(c);
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (it->first.first == c->Serial() || it->first.second == c->Serial())
            it = _contacts.erase(it);
        else
            ++it;
    }
}

// ---------------------------------------------------------------- contacts

bool PhysicsWorld::CanTouch(const Collider& a, const Collider& b) {
    if (&a == &b || a.GetObject() == b.GetObject()) return false;
    if (!a.IsTrigger() && !b.IsTrigger()) return false;
    RigidBody* ba = a.AttachedBody();
    RigidBody* bb = b.AttachedBody();
    if (!ba && !bb) return false;
    return ba != bb;
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    return _contacts.count(KeyOf(a, b)) > 0;
}

void PhysicsWorld::DispatchContacts() {
    // Taken out for the pass: hooks that start another pass get lists of their own.
    PassBuffers buffers = std::move(_buffers);
    auto& entries = buffers.entries;
    auto& touching = buffers.touching;
    auto& ended = buffers.ended;
    auto& begun = buffers.begun;
    touching.clear();
    ended.clear();
    begun.clear();

    // Sweep order: left edges ascending, ties by serial. Between passes most
    // colliders stand still, so last pass's order is kept and repaired.
    const auto before = [](const Entry& l, const Entry& r) {
        return l.minX != r.minX ? l.minX < r.minX : l.serial < r.serial;
    };
    // The size is compared as well because moving the buffers out copies the membership number but
    // empties the entry list. A pass started from a hook would otherwise take that empty list for
    // a current one.
    const bool sameMembers = buffers.membership == _membership && entries.size() == _colliders.size();
    if (!sameMembers) {
        entries.resize(_colliders.size());
        for (size_t i = 0; i < _colliders.size(); ++i)
            entries[i].collider = _colliders[i];
    }
    // Everything but the collider pointer is read anew, so no shape, body or object pointer from
    // the last pass is relied on.
    for (Entry& e : entries) {
        const Collider* c = e.collider;
        e.shape = &c->KeptWorldShape(e.bounds);
        e.minX = e.bounds->center.x - e.bounds->extents.x;
        e.maxX = e.bounds->center.x + e.bounds->extents.x;
        e.serial = c->Serial();
        e.body = c->AttachedBody();
        e.object = c->GetObject();
        e.trigger = c->IsTrigger();
    }
    if (sameMembers) {
        // Insertion sort costs little on a list that is nearly in order. Left edges 0, 4, 3 need
        // one move: 4 shifts right and 3 takes its place.
        for (size_t i = 1; i < entries.size(); ++i) {
            if (!before(entries[i], entries[i - 1])) continue;
            const Entry moving = entries[i];
            size_t j = i;
            for (; j > 0 && before(moving, entries[j - 1]); --j)
                entries[j] = entries[j - 1];
            entries[j] = moving;
        }
    } else {
        std::sort(entries.begin(), entries.end(), before);
        buffers.membership = _membership;
    }

    // Sweep along x: only boxes whose x ranges meet are compared.
    const Entry* const sorted = entries.data();
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& a = sorted[i];
        // Left edges ascend, so the first one beyond a's right edge ends the search for a. If a
        // spans 0 to 2, an entry starting at 2 is still tested and one at 2.5 stops the loop.
        for (size_t j = i + 1; j < count && sorted[j].minX <= a.maxX; ++j) {
            const Entry& b = sorted[j];
            // These three tests repeat the rules of CanTouch on the gathered entries; a change to
            // one must be made in the other.
            if (!a.trigger && !b.trigger) continue;
            if ((!a.body && !b.body) || a.body == b.body) continue;
            if (a.object == b.object) continue;
            if (!a.bounds->Intersects(*b.bounds) || !Overlaps(*a.shape, *b.shape)) continue;
            // The sweep meets pairs in order of position, so the serial order that Contact and
            // Touch promise is restored here.
            const bool aFirst = a.serial < b.serial;
            Collider* lo = aFirst ? a.collider : b.collider;
            Collider* hi = aFirst ? b.collider : a.collider;
            touching.push_back({KeyOf(*lo, *hi), lo, hi});
        }
    }
    // Sorting by key matches the order of the contact map, which the walk below depends on, and
    // makes enters go out in creation order.
    std::sort(touching.begin(), touching.end());

    // Both lists are in key order: one walk finds what ended and what began.
    auto kept = _contacts.begin();
    // With stored contacts (1,2) and (1,5) and touching pairs (1,5) and (2,3), the walk puts (1,2)
    // in ended, keeps (1,5) and puts (2,3) in begun.
    for (const Touch& t : touching) {
        for (; kept != _contacts.end() && kept->first < t.key; ++kept)
            ended.push_back(kept->first);
        if (kept != _contacts.end() && kept->first == t.key)
            ++kept;
        else
            begun.push_back({t.a, t.b});
    }
    for (; kept != _contacts.end(); ++kept)
        ended.push_back(kept->first);

    // Hooks may switch colliders off or on; a contact already ended by such a
    // change is not ended twice, and one whose collider left is not begun.
    for (const Key& key : ended) {
        auto it = _contacts.find(key);
        if (it == _contacts.end()) continue;
        // Copied and erased before the hooks run, so that a hook removing one of the colliders
        // cannot raise this exit a second time.
        const Contact contact = it->second;
        _contacts.erase(it);
        RaiseExit(contact);
    }
    for (const Contact& contact : begun) {
        Collider* a = contact.a.Get();
        Collider* b = contact.b.Get();
        if (!a || !b || a->_physics != this || b->_physics != this) continue;
        const Key key = KeyOf(*a, *b);
        if (_contacts.count(key)) continue;
        // Stored before enter is raised: RaiseEnter finds the contact by its key, and a hook that
        // removes a collider finds it there to end.
        _contacts.emplace(key, contact);
        RaiseEnter(key);
    }
    _buffers = std::move(buffers);
}

void PhysicsWorld::RaiseEnter(const Key& key) {
    // The contact is looked up again after each side's hooks: they may end it.
    auto it = _contacts.find(key);
    if (it == _contacts.end()) return;
    // The flag is set before the hooks run. If one of them ends the contact, side a still hears
    // its exit, while side b, not yet flagged, hears neither enter nor exit.
    it->second.enteredA = true;
    Ref<Collider> a = it->second.a, b = it->second.b;
    if (a && b) Notify(*a.Get(), *b.Get(), true);
    it = _contacts.find(key);
    if (it == _contacts.end()) return;
    it->second.enteredB = true;
    if (a && b) Notify(*b.Get(), *a.Get(), true);
}

void PhysicsWorld::RaiseExit(const Contact& contact) {
    Collider* a = contact.a.Get();
    Collider* b = contact.b.Get();
    if (!a || !b) return;
    if (contact.enteredA) Notify(*a, *b, false);
    if (contact.enteredB) Notify(*b, *a, false);
}

void PhysicsWorld::Notify(Collider& self, Collider& other, bool enter) {
    if (_world.IsQuitting()) return;
    Object* owner = self.GetObject();
    RigidBody* body = self.AttachedBody();
    Object* bodyObject = body ? body->GetObject() : nullptr;
    // The receivers are listed first because a hook may add or remove components while the calls
    // are being made; each one is checked again just before its call.
    std::vector<Ref<Component>> receivers;
    // When the body sits on the collider's own object the second entry is null, so those
    // components are not told twice.
    for (Object* o : {owner, bodyObject == owner ? nullptr : bodyObject}) {
        if (!o || (enter && !o->ActiveInHierarchy())) continue;
        for (const auto& c : o->Components())
            if (!c->IsDestroyed() && c->Enabled()) receivers.emplace_back(c.get());
    }
    const Ref<Collider> otherRef(&other);
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        Collider* o = otherRef.Get();
        if (!c || !o || c->IsDestroyed() || !c->Enabled()) continue;
        if (enter) {
            _world.Guard(c, "OnContactEnter", [&] { c->OnContactEnter(*o); });
        } else {
            _world.Guard(c, "OnContactExit", [&] { c->OnContactExit(*o); });
        }
    }
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::Overlap(const Shape& shape, bool includeTriggers) const {
    std::vector<Collider*> out;
    const Bounds bounds = shape.GetBounds();
    for (Collider* c : _colliders) {
        if (!includeTriggers && c->IsTrigger()) continue;
        const Shape s = c->WorldShape();
        if (s.GetBounds().Intersects(bounds) && Overlaps(s, shape)) out.push_back(c);
    }
    // Removal shuffles the collider list, so the results are sorted to give creation order.
    std::sort(out.begin(), out.end(),
              [](const Collider* l, const Collider* r) { return l->Serial() < r->Serial(); });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   bool includeTriggers) const {
    return Overlap(Shape::Sphere(center, radius), includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, bool includeTriggers) const {
    return Overlap(Shape::Box(center, rotation, halfExtents), includeTriggers);
}

} // namespace engine
