#pragma once
// The physics world: every enabled collider on an active object, the contacts
// between them and overlap queries. Reached with world.Service<PhysicsWorld>();
// colliders join it by themselves when they are switched on.
//
// Contacts. After each fixed step the world finds the pairs of colliders that
// overlap and raises OnContactEnter when a pair begins to touch and
// OnContactExit when it stops, exactly once each per pair. A pair can touch
// when
//   - at least one of the two is a trigger,
//   - at least one of the two has a rigid body (AttachedBody: on its own
//     object or an ancestor), and
//   - they are on different objects and not on the same rigid body.
// Two plain (non-trigger) colliders never make contacts: bodies are
// kinematic and nothing pushes anything.
//
// Who hears it. Each side's hook goes to the components of that collider's
// object and, when the collider sits on a child of its rigid body, also to
// the components of the body's object; the argument is the other collider.
// Enter goes to enabled components of active objects. Exit also reaches the
// enabled components of an object that is being switched off or destroyed,
// so a zone hears the end of every contact it heard begin.
//
// Timing. A collider that starts to overlap (it moved, or was switched on
// where something already stands) raises enter at the next pass. A collider
// that stops overlapping raises exit at the next pass; one that is disabled,
// whose object is switched off, or that is destroyed raises exit at once,
// while it still exists. Nothing is raised while the world quits.
//
//   auto& physics = world.Service<PhysicsWorld>();
//   for (Collider* c : physics.OverlapSphere(point, 1.5f)) ...
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

class PhysicsWorld final : public WorldService {
public:
    explicit PhysicsWorld(World& world);
    ServicePriority Priority() const override { return ServicePriority::Physics; }
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnAfterFixedStep() override { DispatchContacts(); }
    // One contact pass: finds the overlapping pairs and raises what changed.
    void DispatchContacts();

    // True when the two colliders may make a contact (the rules above).
    static bool CanTouch(const Collider& a, const Collider& b);
    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t ContactCount() const { return _contacts.size(); }
    size_t ColliderCount() const { return _colliders.size(); }

    // Colliders taking part whose shape overlaps the given one, in creation
    // order; triggers only when asked for.
    std::vector<Collider*> Overlap(const Shape& shape, bool includeTriggers = true) const;
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool includeTriggers = true) const;
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = math::Identity(),
                                      bool includeTriggers = true) const;

private:
    friend class Collider;
    using Key = std::pair<uint64_t, uint64_t>; // serials, lower first
    struct Contact {
        Ref<Collider> a, b; // a has the lower serial
        // Which sides have heard the enter: a side that never heard it (the
        // contact ended while the other side's enter ran) hears no exit.
        bool enteredA = false, enteredB = false;
    };

    void Add(Collider* c);
    // Leaves the world, raising exit for each contact the collider had.
    void Remove(Collider* c);
    // Leaves without raising anything (the collider is being freed).
    void Forget(Collider* c);
    void Detach(Collider* c);
    void RaiseExit(const Contact& contact);
    void RaiseEnter(const Key& key);
    void Notify(Collider& self, Collider& other, bool enter);
    static Key KeyOf(const Collider& a, const Collider& b);

    // What the pass reads of one collider, kept in sweep order between passes
    // and brought up to date at the start of each (moved whole while sorting:
    // it is small, and the pair test reads it for every pair).
    struct Entry {
        float minX, maxX;
        uint64_t serial;
        Collider* collider;
        const Shape* shape;   // kept by the collider
        const Bounds* bounds; // likewise
        RigidBody* body;
        const Object* object;
        bool trigger;
    };
    struct Touch {
        Key key;
        Collider* a; // the lower serial
        Collider* b;
        bool operator<(const Touch& o) const { return key < o.key; }
    };
    // The working lists of one contact pass, kept between passes so that a
    // pass allocates nothing once they have grown.
    struct PassBuffers {
        // Every collider in sweep order (lowest left edge first, then serial),
        // for the membership it was made for: the next pass only re-sorts it.
        std::vector<Entry> entries;
        uint64_t membership = 0; // 0: not made
        std::vector<Touch> touching;
        std::vector<Key> ended;
        std::vector<Contact> begun;
    };

    World& _world;
    std::vector<Collider*> _colliders;
    // Changes whenever a collider joins or leaves (never 0).
    uint64_t _membership = 1;
    std::map<Key, Contact> _contacts;
    PassBuffers _buffers;
};

} // namespace engine
