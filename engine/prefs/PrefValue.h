#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// The three kinds of value a preference key can hold. The numbers are also the type codes
// stored in the database, so they must never change.
enum class PrefType : int { Int = 0, Float = 1, Text = 2 };

using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType TypeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }

// Name used for a type in snapshots: "int", "float", "text".
const char* PrefTypeName(PrefType t);

// One key of the store with its typed value (see PlayerPrefs::All()).
struct PrefEntry {
  std::string key;
  PrefValue value;

  PrefType type() const { return TypeOf(value); }
};

}  // namespace engine
