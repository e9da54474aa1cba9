/*
 * Loads and saves whole JSON files, turning file and parse failures into a status or a false
 * return with a warning.
 */
#include "platform/common/JsonFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

JsonFile::ReadResult JsonFile::Read(const std::filesystem::path& file) {
  ReadResult result;
  std::error_code ec;
  // The error_code overload does not throw; a directory or a path that cannot be queried also
  // counts as Missing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    result.status = ReadStatus::Missing;
    return result;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.status = ReadStatus::Malformed;
    result.error = "cannot open file";
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    result.value = nlohmann::json::parse(text.str());
    result.status = ReadStatus::Ok;
  } catch (const nlohmann::json::exception& e) {
    result.status = ReadStatus::Malformed;
    result.value = nullptr;
    result.error = e.what();
  }
  return result;
}

bool JsonFile::WriteAtomic(const std::filesystem::path& file, const nlohmann::json& value, const WarningSink& warn) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Warn(warn, "cannot write " + tmp.string());
      return false;
    }
    // The replace handler substitutes invalid UTF-8, where the default one would make dump throw.
    out << value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Buffered data may fail only when it reaches the file, so the stream is flushed before its
    // state is tested.
    out.flush();
    if (!out) {
      Warn(warn, "write failed: " + tmp.string());
      return false;
    }
  }
  // The block above has closed the stream by now; Windows can refuse to rename a file that is
  // still open.
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    Warn(warn, "cannot replace " + file.string() + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
