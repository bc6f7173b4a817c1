/*
 * Applies fire and cancel requests to the notification list and passes each entry to the sender.
 * The sender is made in OnCreated, so that must run before any other method that fires or cancels.
 * Entries go by reference, because sending and cancelling change their send counts.
 */
#include "game/services/NotificationManager.hpp"

#include <cmath>

#include "engine/core/World.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NotificationManager);

void NotificationManager::OnCreated() {
    SingletonBehaviour::OnCreated();
    _sender = std::make_unique<NotificationSender_Android>();
}

void NotificationManager::Initialize() {
    // Only the first call fires the automatic entries; repeating it would send and count them
    // again.
    if (_initialized) return;
    _initialized = true;
    FireAutoNotification();
}

void NotificationManager::FireAutoNotification() {
    for (Notification& n : notificationList)
        if (n.IsAuto) _sender->TryFireNotification(GetWorld(), n);
}

void NotificationManager::CancelAutoNotification() {
    for (Notification& n : notificationList)
        if (n.IsAuto) _sender->TryCancelAppPauseNotification(GetWorld(), n);
}

void NotificationManager::FireNotification(int index, int64_t delaySeconds) {
    if (index < 0 || index >= static_cast<int>(notificationList.size())) return;
    Notification& n = notificationList[static_cast<size_t>(index)];
    // Cancelled first, so a pending one is replaced and its count taken back before the new send.
    // A delay of zero or less therefore only cancels.
    _sender->TryCancelAppPauseNotification(GetWorld(), n);
    if (delaySeconds > 0) {
        n.SetFireDelay(delaySeconds);
        _sender->TryFireNotification(GetWorld(), n);
    }
}

void NotificationManager::CancelNotification(int index) {
    if (index < 0 || index >= static_cast<int>(notificationList.size())) return;
    _sender->TryCancelAppPauseNotification(GetWorld(), notificationList[static_cast<size_t>(index)]);
}

void NotificationManager::CancelAllNotification() {
    for (Notification& n : notificationList)
        _sender->TryCancelAppPauseNotification(GetWorld(), n);
}

bool NotificationManager::IsNightTime(int64_t delaySeconds) const {
    const auto when = static_cast<std::time_t>(std::floor(GetWorld().Clock().UtcNow())) + delaySeconds;
    std::tm local{};
    localtime_r(&when, &local);
    return IsNightTime(local);
}

// Works on whole hours: 20:59 is still day, 21:00 to 08:59 is night.
bool NotificationManager::IsNightTime(const std::tm& local) {
    return local.tm_hour > 20 || local.tm_hour < 9;
}

} // namespace game
