/*
 * Holds the timing, content and send count of one notification. The delay is kept as day, hour,
 * minute and second fields, which GetFireTime turns into a UTC time for the content and the log
 * text. The send count is cached after its first read, and each change goes to the preference
 * store as well.
 */
#include "game/services/Notification.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/Localize.hpp"

namespace game {

namespace {
std::string PreferenceKey(int32_t id) {
    return engine::Format("notification_{0}", id);
}
} // namespace

int Notification::currentSendCount(engine::World& world) {
    if (!_sendCountRead) {
        _sendCount = world.Service<engine::PreferenceStore>().GetInt(PreferenceKey(NotificationID), 0);
        _sendCountRead = true;
    }
    return _sendCount;
}

void Notification::setCurrentSendCount(engine::World& world, int count) {
    _sendCount = count;
    // Marks the cache as valid, so a later read does not replace this value with a stored one.
    _sendCountRead = true;
    world.Service<engine::PreferenceStore>().SetInt(PreferenceKey(NotificationID), count);
}

void Notification::OnCancelNotification(engine::World& world) {
    const int count = currentSendCount(world);
    // Stops at zero, so a cancel without a counted send cannot make the count negative.
    setCurrentSendCount(world, count > 0 ? count - 1 : 0);
}

// Splits the delay into fields: 93784 seconds become 1 day, 2 hours, 3 minutes and 4 seconds.
// Negative delays count as zero.
void Notification::SetFireDelay(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    FireDelay_Day = static_cast<int32_t>(seconds / 86400);
    FireDelay_Hour = static_cast<int32_t>(seconds / 3600 % 24);
    FireDelay_Minute = static_cast<int32_t>(seconds / 60 % 60);
    FireDelay_Seconds = static_cast<int32_t>(seconds % 60);
}

double Notification::GetFireTime(double utcNow) const {
    // A relative delay is added to the given time; the fixed-time branch below ignores
    // FireDelay_Day and reads the other fields as a clock time.
    if (!isFixedTime)
        return utcNow + FireDelay_Day * 86400.0 + FireDelay_Hour * 3600.0 + FireDelay_Minute * 60.0 +
               FireDelay_Seconds;
    // Tomorrow's date at the given local time of day.
    const auto now = static_cast<std::time_t>(std::floor(utcNow));
    std::tm local{};
    localtime_r(&now, &local);
    // May run past the end of the month; mktime normalises it, so 32 January becomes 1 February.
    local.tm_mday += 1;
    local.tm_hour = FireDelay_Hour;
    local.tm_min = FireDelay_Minute;
    local.tm_sec = FireDelay_Seconds;
    // Lets mktime work out whether daylight saving applies tomorrow, which may differ from today.
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

platform::NotificationChannel Notification::CreateChannel() const {
    return {ID, Name, Description, 4};
}

platform::LocalNotification Notification::PrepareNotificationContent(double utcNow) const {
    platform::LocalNotification n;
    n.title = Localize::GetString(NotificationTitleKey);
    n.text = Localize::GetString(NotificationTextKey);
    n.smallIcon = "icon_push";
    n.largeIcon = "push_icon";
    n.fireTime = GetFireTime(utcNow);
    n.group = ID;
    return n;
}

std::string Notification::ToString(double utcNow) const {
    const auto fire = static_cast<std::time_t>(std::floor(GetFireTime(utcNow)));
    std::tm local{};
    localtime_r(&fire, &local);
    // Prints the localisation keys, not the translated texts. The date is month/day/year; tm_mon
    // counts from 0 and tm_year from 1900, hence the offsets.
    return engine::Format("[Notification] Title:{0} Message:{1} FireDate:{2:D2}/{3:D2}/{4:D4}",
                          NotificationTitleKey, NotificationTextKey, local.tm_mon + 1, local.tm_mday,
                          local.tm_year + 1900);
}

} // namespace game
