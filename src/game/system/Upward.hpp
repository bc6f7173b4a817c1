#pragma once
// A lower layer's way up to a higher one: a small interface that the lower
// layer owns (its methods do nothing by default, or report "not there"), one
// implementation per world. The game's setup (GameSetup.cpp) installs the
// real implementations once; a test replaces a single one. Until something is
// installed the interface's own defaults answer, so every layer runs alone.
//
//   class ILetterbox { public: virtual ~ILetterbox() = default; virtual void SetLetterBox(bool) {} };
//   Upward<ILetterbox>(GetWorld()).SetLetterBox(true);                  // the lower layer calls
//   SetUpward<ILetterbox>(world, std::make_unique<HudLetterbox>());     // the setup fills it
//   SetUpward<ILetterbox>(world, &recorder);                            // a test lends its own
//   SetUpward<ILetterbox>(world, nullptr);                              // and takes it back
#include <memory>

#include "engine/core/World.hpp"

namespace game {

template <class I> class UpwardSlot final : public engine::WorldService {
public:
    explicit UpwardSlot(engine::World&) {}

    // A lent implementation first, then the installed one, then the defaults.
    I& Get() { return _lent ? *_lent : (_owned ? *_owned : _default); }
    void Own(std::unique_ptr<I> impl) { _owned = std::move(impl); }
    // Nothing takes the lent one back.
    void Lend(I* impl) { _lent = impl; }

private:
    I _default;
    std::unique_ptr<I> _owned;
    I* _lent = nullptr;
};

template <class I> I& Upward(engine::World& world) {
    return world.Service<UpwardSlot<I>>().Get();
}
template <class I> I& Upward() {
    return Upward<I>(engine::World::Current());
}
template <class I> void SetUpward(engine::World& world, std::unique_ptr<I> impl) {
    world.Service<UpwardSlot<I>>().Own(std::move(impl));
}
template <class I> void SetUpward(engine::World& world, I* impl) {
    world.Service<UpwardSlot<I>>().Lend(impl);
}

} // namespace game
