#pragma once
// The real game, headless, driven by a console script in a child process of the test (so that
// every session starts from a clean process, and a session may end the way a killed one does),
// with the fault file system installed and, when asked, a fault armed.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/FaultVfs.h"

struct SessionFault {
  FaultVfs::Kind kind = FaultVfs::Kind::Write;
  long nth = 1;
  // With Full: the disk is freed again this many frames after it filled (-1: never).
  int freeAfterFrames = -1;
};

struct SessionResult {
  int status = -1;                      // the console's exit status (-1: the child died)
  std::vector<nlohmann::json> answers;  // one JSON object per query, in order
  std::vector<std::string> safety;      // every data-safety log line
  std::vector<std::string> log;         // every other log line
  long opens = 0, writes = 0, syncs = 0;
  bool struck = false;
  // With `record`: the store's writes, one entry per frame that changed something:
  // [[KEY, {"int":V}|{"float":V}|{"text":V}|null], ...].
  nlohmann::json trace = nlohmann::json::array();

  // The last answer to a query ("prefs", "state", "find", "events"), or null.
  nlohmann::json Last(const std::string& query) const;
  // The data-safety lines that contain `text`.
  std::vector<std::string> SafetyWith(const std::string& text) const;
};

struct SessionSetup {
  std::optional<SessionFault> fault;
  bool record = false;
  bool readOnly = false;  // the disk takes no writes from the start
  bool diskFull = false;  // the disk is full from the start
};

// Runs `script` on the game with its data in `data`, seed 3 and the fixed x3 offer.
SessionResult Play(const std::filesystem::path& data, const std::string& script, const SessionSetup& setup = {});

// Three levels won and claimed (plain claims), with the balance and the banner queried on the way.
std::string ThreeLevelSession();
// A short launch that reports what the game shows from the store.
std::string LaunchAndLook();

// Rows of a store file read with SQLite alone (read-only, as far as they can be read).
nlohmann::json ReadStoreRows(const std::filesystem::path& file);
