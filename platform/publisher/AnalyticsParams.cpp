/*
 * Stores event parameters in a vector, so that insertion order survives into the JSON. The Set
 * overloads bring their argument to one of the three variant types and pass it to Put, the one
 * place that adds or replaces an entry.
 */
#include "platform/publisher/AnalyticsParams.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {
// Goes through text because a direct cast keeps the float's rounding error: 0.1f would become
// 0.10000000149, while its shortest text "0.1" parses to the double 0.1. NaN and infinity pass
// unchanged and are dealt with in ToJson.
double ShortestFloatAsDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return static_cast<double>(value);
  double widened = 0.0;
  std::from_chars(buffer, end, widened);
  return widened;
}
}  // namespace

// A linear search keeps keys unique. Setting a, b and then a again leaves a first, with the new
// value.
AnalyticsParams& AnalyticsParams::Put(std::string_view key, Value value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return *this;
    }
  }
  entries_.emplace_back(std::string(key), std::move(value));
  return *this;
}

AnalyticsParams& AnalyticsParams::Set(std::string_view key, int value) {
  return Put(key, static_cast<long long>(value));
}
AnalyticsParams& AnalyticsParams::Set(std::string_view key, long long value) { return Put(key, value); }
AnalyticsParams& AnalyticsParams::Set(std::string_view key, float value) {
  return Put(key, ShortestFloatAsDouble(value));
}
AnalyticsParams& AnalyticsParams::Set(std::string_view key, double value) { return Put(key, value); }
AnalyticsParams& AnalyticsParams::Set(std::string_view key, std::string_view value) {
  return Put(key, std::string(value));
}
AnalyticsParams& AnalyticsParams::Set(std::string_view key, const char* value) {
  // A null pointer is stored as empty text, since building a std::string from null is undefined.
  return Put(key, std::string(value ? value : ""));
}
AnalyticsParams& AnalyticsParams::Set(std::string_view key, const std::string& value) { return Put(key, value); }

// The pointer leads into the vector, so adding another key may invalidate it.
const AnalyticsParams::Value* AnalyticsParams::Find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

nlohmann::ordered_json AnalyticsParams::ToJson() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : entries_) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, double>) {
            // JSON has no NaN or infinity; report those as null rather than break the line.
            if (std::isfinite(v)) object[key] = v;
            else object[key] = nullptr;
          } else {
            object[key] = v;
          }
        },
        value);
  }
  return object;
}

}  // namespace platform
