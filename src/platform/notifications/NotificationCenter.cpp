/*
 * Keeps one record per notification id and works out its status on demand from the device clock;
 * nothing fires or is removed.
 */
#include "platform/notifications/NotificationCenter.hpp"

namespace platform {

void NotificationCenter::Send(int id, const std::string& channel, const LocalNotification& notification) {
    // Sending an id again replaces its content and lifts an earlier cancel, while sendCount keeps
    // growing.
    NotificationRecord& record = _records[id];
    record.id = id;
    record.channel = channel;
    record.notification = notification;
    record.cancelled = false;
    ++record.sendCount;
}

NotificationStatus NotificationCenter::Status(int id) const {
    auto it = _records.find(id);
    if (it == _records.end() || it->second.cancelled) return NotificationStatus::Unknown;
    // At exactly the fire time it already counts as delivered.
    return it->second.notification.fireTime > _world.Clock().UtcNow() ? NotificationStatus::Scheduled
                                                                      : NotificationStatus::Delivered;
}

void NotificationCenter::Cancel(int id) {
    auto it = _records.find(id);
    if (it != _records.end()) it->second.cancelled = true;
}

} // namespace platform
