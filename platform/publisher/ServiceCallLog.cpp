/*
 * Appends service calls to a log file as JSON lines and queues them in memory until a drain takes
 * them. One mutex guards the queue, the drop count and the stream, so file and queue share one
 * order. The first file failure is latched and gives a single warning; after it only the memory
 * side goes on.
 */
#include "platform/publisher/ServiceCallLog.h"

#include <system_error>

namespace platform {

ServiceCallLog::ServiceCallLog(std::filesystem::path file, WarningSink warn, std::size_t memoryLimit)
    : file_(std::move(file)), warn_(std::move(warn)), memoryLimit_(memoryLimit) {}

void ServiceCallLog::Record(ServiceCall call) {
  std::string warning;
  {
    std::lock_guard lock(mutex_);
    warning = WriteLine(call);
    // A limit of 0 keeps nothing, and this branch also spares pop_front an empty deque.
    if (memoryLimit_ == 0) {
      ++dropped_;
    } else {
      if (pending_.size() >= memoryLimit_) {
        pending_.pop_front();
        ++dropped_;
      }
      pending_.push_back(std::move(call));
    }
  }
  // Outside the lock, so a sink that records again cannot deadlock.
  if (!warning.empty()) Warn(warn_, warning);
}

std::string ServiceCallLog::WriteLine(const ServiceCall& call) {
  if (file_.empty() || fileFailed_) return {};
  if (!out_.is_open()) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
      fileFailed_ = true;
      return "cannot open the service log " + file_.string() + "; calls stay in memory only";
    }
  }
  // Invalid UTF-8 becomes a replacement character; the default handler would throw here.
  out_ << call.dump(-1, ' ', false, ServiceCall::error_handler_t::replace) << '\n';
  out_.flush();
  if (!out_) {
    fileFailed_ = true;
    return "writing the service log " + file_.string() + " failed; calls stay in memory only";
  }
  return {};
}

std::vector<ServiceCall> ServiceCallLog::Drain() {
  std::lock_guard lock(mutex_);
  // Moves the calls out, so the emptied elements must be cleared before the lock is released.
  std::vector<ServiceCall> calls(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  pending_.clear();
  return calls;
}

std::size_t ServiceCallLog::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

std::size_t ServiceCallLog::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace platform
