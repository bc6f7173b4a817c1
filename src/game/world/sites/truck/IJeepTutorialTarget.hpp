#pragma once
// What the truck stop's build sequence needs of the truck stop: the truck
// stop building implements it beside its BuildingBehaviour base.
namespace engine {
class Transform;
}

namespace game {

class IJeepTutorialTarget {
public:
    virtual ~IJeepTutorialTarget() = default;
    // Sends the stop's truck in at once; the truck, for the camera to look
    // at, or nothing when the stop has none.
    virtual engine::Transform* SpawnJeepForTutorial() = 0;
};

} // namespace game
