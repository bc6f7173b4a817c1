#pragma once
// One reminder notification the game could schedule: its platform id (also
// the key of its send count, kept in the preference "notification_{id}"), its
// channel, the localisation keys of its title and text, its delay (or, for a
// fixed-time one, tomorrow's time of day) and its send limit.
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/notifications/NotificationCenter.hpp"

namespace engine {
class World;
}

namespace game {

class Notification {
public:
    int32_t NotificationID = 0;
    std::string ID;
    std::string Name, Description;
    std::string NotificationTitleKey, NotificationTextKey;
    int32_t FireDelay_Day = 0, FireDelay_Hour = 0, FireDelay_Minute = 0, FireDelay_Seconds = 0;
    int32_t LimitSendCount = 0;
    bool isFixedTime = false;
    bool IsAuto = false;
    bool IsRepeat = false;

    // The send count, read once from the preference store, written on every change.
    int currentSendCount(engine::World& world);
    void setCurrentSendCount(engine::World& world, int count);
    bool CanSendNotification(engine::World& world) { return currentSendCount(world) < LimitSendCount; }
    void OnSendNotification(engine::World& world) { setCurrentSendCount(world, currentSendCount(world) + 1); }
    void OnCancelNotification(engine::World& world);

    void SetFireDelay(int64_t seconds);
    // Device UTC seconds: after the delay, or tomorrow at the time of day
    // (local time) for a fixed-time notification.
    double GetFireTime(double utcNow) const;
    platform::NotificationChannel CreateChannel() const;
    platform::LocalNotification PrepareNotificationContent(double utcNow) const;
    std::string ToString(double utcNow) const;

private:
    int _sendCount = 0;
    bool _sendCountRead = false;
};

} // namespace game
