/*
 * Keeps channels and notifications in two maps ordered by id and mirrors them to a JSON file. The
 * constructor loads the file once; from then on the maps are the truth, and the methods that
 * change them call Save, which rewrites the whole file. Whether a notification is delivered is not
 * stored in an entry: it is worked out from the fire time and the clock at each question, so
 * nothing has to run when a notification falls due.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <ctime>
#include <limits>

#include "platform/common/JsonFile.h"

namespace platform {

namespace {

using SysClock = std::chrono::system_clock;

// Whole seconds only: a fire time of 10.9 s is saved as 10, so after a reload it can fall due up
// to a second earlier.
long long ToUnix(SysClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

SysClock::time_point FromUnix(long long seconds) { return SysClock::time_point(std::chrono::seconds(seconds)); }

// "2024-05-01T19:19:00Z", for people reading the file; the number next to it is what is loaded.
std::string IsoUtc(SysClock::time_point t) {
  std::time_t seconds = static_cast<std::time_t>(ToUnix(t));
  std::tm tm{};
  // Fails when the year does not fit; the text is then empty, which loading does not notice
  // because it reads only the number.
  if (!gmtime_r(&seconds, &tm)) return {};
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

// The inverse of ToString for importances, matched exactly; any other text, such as "high", gives
// Default.
NotificationImportance ImportanceFrom(std::string_view text) {
  if (text == "None") return NotificationImportance::None;
  if (text == "Low") return NotificationImportance::Low;
  if (text == "High") return NotificationImportance::High;
  return NotificationImportance::Default;
}

// Reads an optional field: a missing key or a value of the wrong type gives the fallback instead
// of an exception. A number must be stored as an integer, so a style of 2.0 also gives the
// fallback.
template <typename T>
T Field(const nlohmann::json& object, const char* key, T fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->get<std::string>() : fallback;
  } else {
    return it->is_number_integer() ? it->get<T>() : fallback;
  }
}

}  // namespace

LocalNotificationService::LocalNotificationService(std::filesystem::path file, WarningSink warn, Clock clock)
    : file_(std::move(file)), warn_(std::move(warn)), clock_(std::move(clock)) {
  // An empty std::function throws when called, so the default is put in place before anything can
  // ask for a status.
  if (!clock_) clock_ = [] { return SysClock::now(); };
  Load();
}

void LocalNotificationService::Load() {
  if (file_.empty()) return;
  auto read = JsonFile::Read(file_);
  // No file yet is the normal first start, so it gives no warning.
  if (read.status == JsonFile::ReadStatus::Missing) return;
  const nlohmann::json& root = read.value;
  if (read.status == JsonFile::ReadStatus::Malformed || !root.is_object()) {
    Warn(warn_, "notification schedule " + file_.string() + " is malformed, starting empty");
    return;
  }
  if (auto it = root.find("channels"); it != root.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (!c.is_object()) continue;
      NotificationChannel channel;
      channel.id = Field<std::string>(c, "id", "");
      // The id is the map key, so a channel without one is dropped, without the warning that
      // skipped notifications give.
      if (channel.id.empty()) continue;
      channel.name = Field<std::string>(c, "name", "");
      channel.description = Field<std::string>(c, "description", "");
      channel.importance = ImportanceFrom(Field<std::string>(c, "importance", "Default"));
      channels_[channel.id] = channel;
    }
  }
  // Collects all bad entries into one warning; the good ones around them are still loaded.
  bool skipped = false;
  if (auto it = root.find("notifications"); it != root.end() && it->is_array()) {
    for (const auto& n : *it) {
      // The id and the fire time are the only required fields, since neither has a sensible
      // fallback.
      if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer() || !n.contains("fireTimeUnix") ||
          !n["fireTimeUnix"].is_number_integer()) {
        skipped = true;
        continue;
      }
      // Read wide first so the range can be checked before narrowing: an id of 3000000000 is
      // skipped instead of turning into some other int.
      long long rawId = n["id"].get<long long>();
      if (rawId < std::numeric_limits<int>::min() || rawId > std::numeric_limits<int>::max()) {
        skipped = true;
        continue;
      }
      Entry entry;
      entry.channel = Field<std::string>(n, "channel", "");
      entry.content.title = Field<std::string>(n, "title", "");
      entry.content.text = Field<std::string>(n, "text", "");
      entry.content.fireTime = FromUnix(n["fireTimeUnix"].get<long long>());
      entry.content.smallIcon = Field<std::string>(n, "smallIcon", "");
      entry.content.largeIcon = Field<std::string>(n, "largeIcon", "");
      entry.content.style = Field<int>(n, "style", 0);
      // For an id listed twice the later entry wins. The stored status is not read, because
      // StatusOf derives it again.
      entries_[static_cast<int>(rawId)] = std::move(entry);
    }
  }
  if (skipped) Warn(warn_, "notification schedule " + file_.string() + ": skipped malformed entries");
  nextId_ = Field<int>(root, "nextId", 1);
  // The map is sorted, so its last key is the highest id. If the file says nextId 3 but holds id
  // 7, the next id becomes 8; the upper bound keeps the addition from overflowing.
  if (!entries_.empty() && entries_.rbegin()->first >= nextId_ &&
      entries_.rbegin()->first < std::numeric_limits<int>::max()) {
    nextId_ = entries_.rbegin()->first + 1;
  }
}

// Writes both maps and nextId_; the opened notification is not saved. The "fireTime" and "status"
// texts describe the moment of writing and are ignored by Load, so a status in the file can be out
// of date.
void LocalNotificationService::Save() const {
  if (file_.empty()) return;
  nlohmann::json channels = nlohmann::json::array();
  for (const auto& [id, c] : channels_) {
    channels.push_back(
        {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", ToString(c.importance)}});
  }
  nlohmann::json notifications = nlohmann::json::array();
  for (const auto& [id, e] : entries_) {
    notifications.push_back({{"id", id},
                             {"channel", e.channel},
                             {"title", e.content.title},
                             {"text", e.content.text},
                             {"fireTimeUnix", ToUnix(e.content.fireTime)},
                             {"fireTime", IsoUtc(e.content.fireTime)},
                             {"smallIcon", e.content.smallIcon},
                             {"largeIcon", e.content.largeIcon},
                             {"style", e.content.style},
                             {"status", ToString(StatusOf(e))}});
  }
  nlohmann::json root = {{"nextId", nextId_}, {"channels", channels}, {"notifications", notifications}};
  JsonFile::WriteAtomic(file_, root, warn_);
}

NotificationStatus LocalNotificationService::StatusOf(const Entry& entry) const {
  // The fire time itself already counts as delivered. Moving the clock back makes the entry
  // scheduled again.
  return entry.content.fireTime <= clock_() ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

ScheduledNotification LocalNotificationService::Describe(int id, const Entry& entry) const {
  return ScheduledNotification{id, entry.channel, entry.content, StatusOf(entry)};
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Warn(warn_, "notification channel without an id ignored");
    return;
  }
  channels_[channel.id] = channel;
  Save();
}

std::vector<NotificationChannel> LocalNotificationService::Channels() const {
  std::vector<NotificationChannel> result;
  for (const auto& [id, c] : channels_) result.push_back(c);
  return result;
}

int LocalNotificationService::Send(const Notification& notification, std::string_view channelId,
                                   std::optional<int> id) {
  // An unknown channel only causes a warning; the notification is stored all the same.
  if (channels_.find(std::string(channelId)) == channels_.end()) {
    Warn(warn_, "notification sent on unregistered channel \"" + std::string(channelId) + "\"");
  }
  // A given id is used as it is, even if taken, and replaces that entry. Otherwise the counter
  // skips ids in use.
  int chosen = 0;
  if (id) {
    chosen = *id;
  } else {
    while (entries_.count(nextId_)) ++nextId_;
    chosen = nextId_;
  }
  // Moves the counter past the chosen id: after a send with id 10 the next automatic one is 11.
  // Cancelling does not lower it, so the id of a cancelled notification is not handed out again by
  // counting.
  if (chosen >= nextId_ && chosen < std::numeric_limits<int>::max()) nextId_ = chosen + 1;
  entries_[chosen] = Entry{std::string(channelId), notification};
  Save();
  return chosen;
}

// Replaces channel and content together, without the channel check of Send. A new fire time in the
// future turns a delivered notification back into a scheduled one.
bool LocalNotificationService::Update(int id, const Notification& notification, std::string_view channelId) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  it->second = Entry{std::string(channelId), notification};
  Save();
  return true;
}

void LocalNotificationService::Cancel(int id) {
  // The file is written only if something was erased.
  if (entries_.erase(id)) Save();
}

void LocalNotificationService::CancelAllScheduled() {
  bool changed = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (StatusOf(it->second) == NotificationStatus::Scheduled) {
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = entries_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) Save();
}

void LocalNotificationService::CancelAll() {
  // Channels and nextId_ stay, so numbering continues where it was.
  entries_.clear();
  Save();
}

NotificationStatus LocalNotificationService::Status(int id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? NotificationStatus::Unknown : StatusOf(it->second);
}

std::optional<ScheduledNotification> LocalNotificationService::Find(int id) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  return Describe(it->first, it->second);
}

std::vector<ScheduledNotification> LocalNotificationService::All() const {
  std::vector<ScheduledNotification> result;
  result.reserve(entries_.size());
  for (const auto& [id, e] : entries_) result.push_back(Describe(id, e));
  return result;
}

}  // namespace platform
