#pragma once
// A place in the stage where a buff pickup may appear: it registers with the
// ad pickup manager, which picks one spawner per buff cycle.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class ADItemSpawner : public engine::Component {
public:
    // Draws POWER_UP or MOVE_SPEED at even odds; when that buff is active
    // nothing is made (the other is not tried). Otherwise makes its pickup.
    bool TrySpawnADItem();
    // Destroys the pickup made last, when there is one.
    void Despawn();
    engine::Object* BuffItem() const { return _goBuffItem.Get(); }

    template <class F> static void Describe(F&) {}

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Object> _goBuffItem;
};

} // namespace game
