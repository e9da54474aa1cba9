#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/common/WarningSink.h"

namespace platform {

// Small helpers for the JSON files the local services keep in the data folder.
class JsonFile {
 public:
  enum class ReadStatus { Ok, Missing, Malformed };

  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    nlohmann::json value;  // null unless status == Ok
    std::string error;     // parser message when Malformed
  };

  // Reads and parses a whole file. Never throws.
  static ReadResult Read(const std::filesystem::path& file);

  // Writes the value to a temporary file next to `file` and renames it over `file`, so a crash
  // mid-write leaves the previous content intact. Creates the folder. Returns false (and warns)
  // on failure.
  static bool WriteAtomic(const std::filesystem::path& file, const nlohmann::json& value, const WarningSink& warn = {});
};

}  // namespace platform
