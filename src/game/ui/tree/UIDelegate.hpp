#pragma once
// A small selection relay: handlers registered per owner (an owner registers
// at most one; registering again replaces it), called in the order they were
// added when a value is selected. UIDelegate_Tree::ClickSlot is the tree
// cells' channel.
//
//   UIDelegate_Tree::ClickSlot().AddSelectEvent(this, [this](const int&) { RefreshCellView(); });
//   UIDelegate_Tree::ClickSlot().RemoveSelectEvent(this);
#include <algorithm>
#include <functional>
#include <vector>

namespace game {

template <class T> class UIDelegate {
public:
    using Action = std::function<void(const T&)>;

    virtual ~UIDelegate() = default;

    T Selected{};

    void AddSelectEvent(const void* owner, Action action) {
        RemoveSelectEvent(owner);
        _handlers.push_back({owner, std::move(action)});
    }
    void RemoveSelectEvent(const void* owner) {
        std::erase_if(_handlers, [owner](const Handler& h) { return h.owner == owner; });
    }
    virtual void Select(const T& value) {
        Selected = value;
        // A handler may add or remove handlers while it runs.
        const std::vector<Handler> snapshot = _handlers;
        for (const Handler& h : snapshot)
            if (h.action) h.action(value);
    }
    size_t HandlerCount() const { return _handlers.size(); }

private:
    struct Handler {
        const void* owner;
        Action action;
    };
    std::vector<Handler> _handlers;
};

class UIDelegate_Tree {
public:
    static UIDelegate<int>& ClickSlot() {
        static UIDelegate<int> channel;
        return channel;
    }
};

} // namespace game
