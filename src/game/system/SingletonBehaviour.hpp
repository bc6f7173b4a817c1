#pragma once
// Base of the process-wide manager components reached through a static
// Instance:
//
//   class GameManager : public SingletonBehaviour<GameManager> {
//   protected:
//       void OnCreated() override {
//           SingletonBehaviour::OnCreated(); // register first, then set up
//           ...
//       }
//   };
//   GameManager::Instance()->...
//
// The first instance created registers itself; any later one destroys its own
// object at the end of the frame (its own set-up still runs in that frame).
// Instance finds an active instance in the loaded scenes when none has
// registered yet, and otherwise makes a bare object named after the class.
// Keeping the object across scene loads is the scene's business (DontDestroy).
//
// "Process-wide" means per world: each engine::World keeps its own
// registrations, so separate worlds (as tests make them) never share one.
#include <cstddef>
#include <deque>

#include "engine/core/World.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/TypeName.hpp"

namespace game {

namespace detail {
// A small number per singleton class, handed out on first use, so that the
// registration is found by one index instead of a search by type name.
size_t NextSingletonSlot();
template <class T> size_t SingletonSlot() {
    static const size_t slot = NextSingletonSlot();
    return slot;
}
} // namespace detail

// The registered singleton of each class in one world.
class SingletonRegistry final : public engine::WorldService {
public:
    explicit SingletonRegistry(engine::World&) {}
    struct Slot {
        engine::Ref<engine::Component> instance;
    };
    // A slot stays where it is while more are added (a deque grows at its end
    // without moving anything), so callers may hold it across set-ups that
    // reach other singletons.
    template <class T> Slot& For() {
        const size_t slot = detail::SingletonSlot<T>();
        if (_slots.size() <= slot) _slots.resize(slot + 1);
        return _slots[slot];
    }

private:
    std::deque<Slot> _slots;
};

template <class T> class SingletonBehaviour : public engine::Component {
public:
    // The registered instance; finds or makes one when there is none. Never
    // returns nothing.
    static T* Instance() {
        engine::World& world = engine::World::Current();
        SingletonRegistry::Slot& slot = SlotIn(world);
        // A registration that was made once and has since been destroyed skips
        // the search: it is replaced by a bare instance.
        if (!slot.instance.WasSet()) slot.instance = world.FindObjectOfType<T>();
        if (!slot.instance) {
            DDebug::LogError("[Singleton] " + TypeNameOf<T>() + " instance is null");
            engine::Object* object = world.CreateObject(TypeNameOf<T>());
            T* made = object->AddComponent<T>(); // its creation hook registers it
            slot.instance = made;
        }
        return static_cast<T*>(slot.instance.Get());
    }

    // The registered instance when it is alive, else nothing; never searches
    // or creates (for shutdown paths and optional services).
    static T* InstanceIfAny() {
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        SingletonRegistry* registry = world->FindService<SingletonRegistry>();
        if (!registry) return nullptr;
        return static_cast<T*>(registry->For<T>().instance.Get());
    }

protected:
    void OnCreated() override {
        T* self = static_cast<T*>(this);
        SingletonRegistry::Slot& slot = SlotIn(GetWorld());
        if (!slot.instance) {
            slot.instance = self;
        } else if (slot.instance.Get() != self) {
            DDebug::LogError("[Singleton] " + TypeNameOf<T>() + " is already exist! Destroying " +
                             GetObject()->Name());
            GetWorld().Destroy(GetObject());
        }
    }

private:
    static SingletonRegistry::Slot& SlotIn(engine::World& world) {
        return world.Service<SingletonRegistry>().For<T>();
    }
};

} // namespace game
