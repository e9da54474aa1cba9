#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace engine {

// The strings of one locale: label -> text.
class LocaleTable {
 public:
  LocaleTable() = default;
  explicit LocaleTable(std::string code, std::string displayName = {});

  const std::string& code() const { return code_; }
  const std::string& displayName() const { return displayName_; }
  void setDisplayName(std::string name) { displayName_ = std::move(name); }

  // The text of a label, or nullptr when this table lacks it.
  const std::string* Find(const std::string& label) const;
  void Set(const std::string& label, std::string text);
  bool Remove(const std::string& label);
  std::size_t size() const { return entries_.size(); }
  const std::unordered_map<std::string, std::string>& entries() const { return entries_; }

 private:
  std::string code_;
  std::string displayName_;
  std::unordered_map<std::string, std::string> entries_;
};

}  // namespace engine
