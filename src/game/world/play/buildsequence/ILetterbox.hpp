#pragma once
// The letterbox bars shown during build sequences; the UI implements it (and
// raises LETTERBOX) and the game's setup installs it (Upward.hpp). By default
// no letterbox shows.
namespace game {

class ILetterbox {
public:
    virtual ~ILetterbox() = default;
    virtual void SetLetterBox(bool /*show*/) {}
};

} // namespace game
