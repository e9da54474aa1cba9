#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Parameters of an analytics event: created empty, filled by chained setters, kept in the order
// they were first set. Setting a key again replaces its value in place.
class AnalyticsParams {
 public:
  using Value = std::variant<long long, double, std::string>;

  AnalyticsParams& Set(std::string_view key, int value);
  AnalyticsParams& Set(std::string_view key, long long value);
  // Floats keep their shortest decimal form (0.1f is reported as 0.1, not 0.100000001).
  AnalyticsParams& Set(std::string_view key, float value);
  AnalyticsParams& Set(std::string_view key, double value);
  AnalyticsParams& Set(std::string_view key, std::string_view value);
  AnalyticsParams& Set(std::string_view key, const char* value);
  AnalyticsParams& Set(std::string_view key, const std::string& value);

  bool Empty() const { return entries_.empty(); }
  std::size_t Size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, Value>>& Entries() const { return entries_; }
  const Value* Find(std::string_view key) const;

  // A JSON object with the keys in insertion order.
  nlohmann::ordered_json ToJson() const;

 private:
  AnalyticsParams& Put(std::string_view key, Value value);
  std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace platform
