#pragma once
// The player's option switches that sound and vibration read; the saved
// options live in the game world, so the game's setup installs the reader
// (Upward.hpp). By default every switch is on.
namespace game {

class IOptionSwitches {
public:
    virtual ~IOptionSwitches() = default;
    virtual bool IsBgmOn() { return true; }
    virtual bool IsSfxOn() { return true; }
    virtual bool IsHapticOn() { return true; }
};

} // namespace game
