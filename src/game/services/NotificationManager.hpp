#pragma once
// The local notifications on the system object: the notification list and
// the sender. It is created with the system object; nothing in the game
// schedules or cancels a notification.
#include <memory>
#include <vector>

#include "engine/core/Registry.hpp"
#include "game/services/Notification.hpp"
#include "game/services/NotificationSender.hpp"
#include "game/system/SingletonBehaviour.hpp"

namespace game {

class NotificationManager : public SingletonBehaviour<NotificationManager> {
public:
    std::vector<Notification> notificationList;

    void Initialize();
    void FireAutoNotification();
    void CancelAutoNotification();
    void FireNotification(int index, int64_t delaySeconds);
    void CancelNotification(int index);
    void CancelAllNotification();
    void TryFireScheduledNotification() {}
    // The local hour `delaySeconds` from now is after 20 or before 9.
    bool IsNightTime(int64_t delaySeconds) const;
    static bool IsNightTime(const std::tm& local);

    template <class F> static void Describe(F&) {}

protected:
    void OnCreated() override;

private:
    std::unique_ptr<NotificationSender> _sender;
    bool _initialized = false;
};

} // namespace game
