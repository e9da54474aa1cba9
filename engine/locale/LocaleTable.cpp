/*
 * Stores texts under exact, case-sensitive labels; setting an existing label replaces its text,
 * and a pointer from Find stays valid until that label is removed or the table is destroyed.
 */
#include "engine/locale/LocaleTable.h"

#include <utility>

namespace engine {

LocaleTable::LocaleTable(std::string code, std::string displayName)
    : code_(std::move(code)), displayName_(std::move(displayName)) {}

const std::string* LocaleTable::Find(const std::string& label) const {
  auto it = entries_.find(label);
  return it == entries_.end() ? nullptr : &it->second;
}

void LocaleTable::Set(const std::string& label, std::string text) { entries_[label] = std::move(text); }

bool LocaleTable::Remove(const std::string& label) { return entries_.erase(label) != 0; }

}  // namespace engine
