#pragma once
// The phone's local notification centre, as a stand-in that shows nothing:
// channels are registered, notifications are sent with an explicit id and a
// fire time (device UTC seconds), and every one is recorded with its send
// count so that a test can read what the game scheduled.
//
//   auto& center = platform::NotificationCenter::Of(world);
//   center.RegisterChannel({"daily", "Daily", "Reminders", 4});
//   center.Send(7, "daily", {"Title", "Text", fireTime, "daily"});
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace platform {

struct NotificationChannel {
    std::string id, name, description;
    int importance = 4;
};

struct LocalNotification {
    std::string title, text;
    double fireTime = 0; // device UTC seconds
    std::string group;
    std::string smallIcon, largeIcon;
};

enum class NotificationStatus : int { Unknown = 0, Scheduled = 1, Delivered = 2 };

struct NotificationRecord {
    int id = 0;
    std::string channel;
    LocalNotification notification;
    int sendCount = 0; // sends of this id so far
    bool cancelled = false;
};

class NotificationCenter final : public engine::WorldService {
public:
    explicit NotificationCenter(engine::World& world) : _world(world) {}
    static NotificationCenter& Of(engine::World& world) { return world.Service<NotificationCenter>(); }

    void RegisterChannel(const NotificationChannel& channel) { _channels[channel.id] = channel; }
    // Schedules (or reschedules) the notification of that id on a channel.
    void Send(int id, const std::string& channel, const LocalNotification& notification);
    // Scheduled until its fire time has passed on the device clock, then delivered.
    NotificationStatus Status(int id) const;
    void Cancel(int id);

    const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }
    const std::map<int, NotificationRecord>& Records() const { return _records; }

private:
    engine::World& _world;
    std::map<std::string, NotificationChannel> _channels;
    std::map<int, NotificationRecord> _records;
};

} // namespace platform
