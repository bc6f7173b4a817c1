#pragma once
// Stand-ins for the layers above the one under test, lent to a world for the
// life of a test object (the world's installed implementation comes back
// afterwards):
//
//   testsupport::GuideProgressLog guide;
//   testsupport::Lent<game::IGuidePointer> lent(*world, guide);
#include <tuple>
#include <vector>

#include "engine/core/World.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IGuidePointer.hpp"

namespace testsupport {

template <class I> class Lent {
public:
    Lent(engine::World& world, I& impl) : _world(world) { game::SetUpward<I>(_world, &impl); }
    ~Lent() { game::SetUpward<I>(_world, nullptr); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

private:
    engine::World& _world;
};

// Notes every guide progress report (they reach no guide).
struct GuideProgressLog : game::IGuidePointer {
    std::vector<std::tuple<game::QUEST_TYPE, int, int>> reports; // quest, flag, amount
    void Progress(game::UserDataContainer&, game::QUEST_TYPE type, int flag, int amount) override {
        reports.emplace_back(type, flag, amount);
    }
};

} // namespace testsupport
