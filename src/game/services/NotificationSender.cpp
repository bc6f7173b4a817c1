/*
 * Passes notifications to the platform's notification center and keeps their send counts in step:
 * a send adds one, and cancelling one that is still scheduled takes it back.
 */
#include "game/services/NotificationSender.hpp"

#include "engine/core/World.hpp"
#include "game/services/Notification.hpp"
#include "platform/notifications/NotificationCenter.hpp"

namespace game {

void NotificationSender_Android::TryFireNotification(engine::World& world, Notification& notification) {
    auto& center = platform::NotificationCenter::Of(world);
    // Registered before the send, since Android needs the channel to exist before a notification
    // is posted to it.
    center.RegisterChannel(notification.CreateChannel());
    center.Send(notification.NotificationID, notification.ID,
                notification.PrepareNotificationContent(world.Clock().UtcNow()));
    notification.OnSendNotification(world);
}

void NotificationSender_Android::TryCancelAppPauseNotification(engine::World& world,
                                                               Notification& notification) {
    auto& center = platform::NotificationCenter::Of(world);
    // Read before the cancel, which may change it. Only a notification still waiting gives its
    // count back; one in another state stays counted.
    const platform::NotificationStatus status = center.Status(notification.NotificationID);
    center.Cancel(notification.NotificationID);
    if (status == platform::NotificationStatus::Scheduled) notification.OnCancelNotification(world);
}

} // namespace game
