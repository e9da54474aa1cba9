#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/common/WarningSink.h"
#include "platform/publisher/ServiceCall.h"

namespace platform {

// The record of every call the local analytics, app-event and attribution services received, in
// the order they arrived. Each call is appended as one JSON line to a log file (when one is given)
// and kept in memory until drained (the console's `events` query). The memory side keeps at most
// `memoryLimit` calls; older ones are dropped (and counted) when nobody drains, e.g. in the window.
class ServiceCallLog {
 public:
  static constexpr std::size_t kDefaultMemoryLimit = 100000;

  explicit ServiceCallLog(std::filesystem::path file = {}, WarningSink warn = {},
                          std::size_t memoryLimit = kDefaultMemoryLimit);
  ServiceCallLog(const ServiceCallLog&) = delete;
  ServiceCallLog& operator=(const ServiceCallLog&) = delete;

  void Record(ServiceCall call);

  // Every call recorded since the previous drain, oldest first.
  std::vector<ServiceCall> Drain();
  std::size_t Pending() const;
  std::size_t Dropped() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  std::string WriteLine(const ServiceCall& call);  // returns a warning, or empty

  std::filesystem::path file_;
  WarningSink warn_;
  std::size_t memoryLimit_;
  mutable std::mutex mutex_;
  std::deque<ServiceCall> pending_;
  std::size_t dropped_ = 0;
  std::ofstream out_;
  bool fileFailed_ = false;
};

}  // namespace platform
