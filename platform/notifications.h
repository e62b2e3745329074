#pragma once
// Local notifications: channels, the permission to post them, and reminders scheduled for a time.
#include <string>

#include "platform/clock.h"

namespace plat {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // 3: the platform's default importance
    std::string description;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct ScheduledNotification {
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTime;  // local time
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual bool HasPermission(const std::string& permission) const = 0;
    // Asks the user; the answer is not awaited.
    virtual void RequestPermission(const std::string& permission) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void SendNotification(const ScheduledNotification& notification) = 0;
};

}  // namespace plat
