#pragma once
// Sends and cancels notifications through the platform's notification
// centre. The base does nothing; the Android sender registers the channel,
// sends with the notification's own id and counts the send (the limit is not
// consulted); cancelling a scheduled one takes a send back off.
namespace engine {
class World;
}

namespace game {

class Notification;

class NotificationSender {
public:
    virtual ~NotificationSender() = default;
    virtual void TryFireNotification(engine::World&, Notification&) {}
    virtual void TryCancelAppPauseNotification(engine::World&, Notification&) {}
    virtual void SetNotificationRecieveCount() {}
};

class NotificationSender_Android final : public NotificationSender {
public:
    void TryFireNotification(engine::World& world, Notification& notification) override;
    void TryCancelAppPauseNotification(engine::World& world, Notification& notification) override;
};

class NotificationSender_IOS final : public NotificationSender {};

} // namespace game
