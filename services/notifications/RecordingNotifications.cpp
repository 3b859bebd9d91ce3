/*
 * Keeps one channel per id: a known id is overwritten in place and keeps its position, a new one
 * is appended.
 */
#include "services/notifications/RecordingNotifications.h"

#include <algorithm>

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
  auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
  auto it = std::find_if(channels_.begin(), channels_.end(), same);
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
}
