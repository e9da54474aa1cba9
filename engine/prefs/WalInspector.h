#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Reads the write-ahead log beside a store on its own, before SQLite opens the store. SQLite
// replays a log up to its last whole, checksummed commit and quietly ignores the rest; this says
// whether "the rest" holds anything of the log's current generation (a cut or damaged frame, a
// transaction without its commit, a damaged header), i.e. whether opening will drop data that was
// once written. Frames left over from an earlier generation (other salts) are normal and ignored.
class WalInspector {
 public:
  struct Report {
    bool present = false;     // a non-empty log file exists
    bool unreplayed = false;  // part of the current generation will not be replayed
    std::uint64_t fileBytes = 0;
    std::uint64_t replayedBytes = 0;  // header plus the frames up to the last valid commit
    std::string why;                  // what is wrong, when `unreplayed`
  };

  static Report Inspect(const std::filesystem::path& walFile);
  // The same on the log's bytes.
  static Report InspectBytes(const std::string& bytes);
};

}  // namespace engine
