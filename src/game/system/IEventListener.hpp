#pragma once
// The game's events, their message and the listener interface of the event bus.
#include <any>
#include <optional>

#include "engine/text/EnumNames.hpp"

namespace game {

enum class EVENT_TYPE : int {
    CURRENCY = 0,
    GUIDE = 1,
    UPGRADE = 2,
    BUFF = 3,
    SHOP = 4,
    BUILD = 5,
    TRADE = 6,     // message: bool, the truck is waiting
    LETTERBOX = 7, // message: bool, the letterbox is shown
    LEVEL = 8,
    TREE = 9,
};
ENGINE_ENUM_NAMES(EVENT_TYPE, CURRENCY, GUIDE, UPGRADE, BUFF, SHOP, BUILD, TRADE, LETTERBOX, LEVEL, TREE)

// Empty for most events; TRADE and LETTERBOX carry a bool.
using EventMessage = std::any;

// The truth value an event carries, or nothing when it carries none.
inline std::optional<bool> MessageBool(const EventMessage& msg) {
    if (const bool* b = std::any_cast<bool>(&msg)) return *b;
    return std::nullopt;
}

class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual bool IsEventListening() = 0;
    virtual void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) = 0;
};

} // namespace game
