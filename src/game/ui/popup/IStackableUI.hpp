#pragma once
// An entry of the popup handler's back stack: something the back key can close.
namespace game {

class IStackableUI {
public:
    virtual ~IStackableUI() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace game
