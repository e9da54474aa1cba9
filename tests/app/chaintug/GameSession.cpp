/*
 * Plays a console script through the game in a forked child and brings the outcome back to the
 * test as JSON. Play writes the script, forks and waits; RunChild sets up the faults, listener and
 * hooks, runs the App and writes the result file, which Play then parses. The other functions
 * build scripts, search results and read the store's rows without the game.
 */
#include "tests/app/chaintug/GameSession.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/chaintug/App.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Snapshot() { return json::parse(engine::PlayerPrefs::SnapshotJson())["prefs"]; }

// The child's side: runs the game and writes what happened to `resultFile`.
void RunChild(const fs::path& data, const fs::path& scriptFile, const SessionSetup& setup, const fs::path& resultFile) {
  FaultVfs::Install();
  FaultVfs::Reset();
  if (setup.fault) FaultVfs::Arm(setup.fault->kind, setup.fault->nth);
  if (setup.readOnly) FaultVfs::SetReadOnly(true);
  if (setup.diskFull) FaultVfs::FillDisk();

  json result;
  result["safety"] = json::array();
  result["log"] = json::array();
  // The listener and the hooks below refer to locals of this function, so no log line or frame may
  // follow its return; Play goes on to _exit.
  engine::Debug::AddListener(
      engine::Debug::ChannelListener([&result](engine::LogLevel, engine::LogChannel channel, const std::string& m) {
        result[channel == engine::LogChannel::DataSafety ? "safety" : "log"].push_back(m);
      }));
  json trace = json::array();
  json previous = json::object();
  if (setup.record) {
    // Before the store commits (order 100): the frame's writes, as a difference of snapshots.
    engine::Engine::AddHook(
        engine::LoopPhase::EndOfFrame,
        [&] {
          json now = Snapshot();
          json batch = json::array();
          // With A=1, B=2 before and A=1, B=3, C=4 now, the batch holds B and C. `previous` starts
          // empty, so the first batch holds every key present.
          for (auto it = now.begin(); it != now.end(); ++it)
            if (!previous.contains(it.key()) || previous[it.key()] != it.value())
              batch.push_back({it.key(), it.value()});
          for (auto it = previous.begin(); it != previous.end(); ++it)
            if (!now.contains(it.key())) batch.push_back({it.key(), nullptr});
          // Unchanged frames add nothing, so an index in the trace is not a frame number.
          if (!batch.empty()) trace.push_back(batch);
          previous = std::move(now);
        },
        50);
  }
  int framesSinceFull = -1;
  if (setup.fault && setup.fault->kind == FaultVfs::Kind::Full && setup.fault->freeAfterFrames >= 0) {
    engine::Engine::AddHook(engine::LoopPhase::FrameStart, [&] {
      // Counting starts at -1, so the first frame start that sees the fault counts as 0: with
      // freeAfterFrames = 2 the disk is freed at the third.
      if (FaultVfs::Struck() && ++framesSinceFull == setup.fault->freeAfterFrames) FaultVfs::FreeDisk();
    });
  }

  Options o;
  o.headless = true;
  o.dataDir = data.string();
  o.seed = 3;
  o.remoteFile = std::string(CHAINTUG_SOURCE_DIR) + "/tests/scenarios/remote/fixed_x3.json";
  o.script = scriptFile.string();
  std::ostringstream out;
  std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
  int status;
  {
    // The inner block destroys the App while cout is still captured and before the counters are
    // read, so its shutdown is included in both.
    App app(o);
    status = app.RunHeadless();
  }
  std::cout.rdbuf(saved);

  result["status"] = status;
  result["answers"] = json::array();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') result["answers"].push_back(json::parse(line));
  result["opens"] = FaultVfs::Opens();
  result["writes"] = FaultVfs::Writes();
  result["syncs"] = FaultVfs::Syncs();
  result["struck"] = FaultVfs::Struck();
  result["trace"] = trace;
  std::ofstream(resultFile) << result.dump();
}

}  // namespace

json SessionResult::Last(const std::string& query) const {
  for (auto it = answers.rbegin(); it != answers.rend(); ++it)
    if (it->contains(query)) return (*it)[query];
  return nullptr;
}

std::vector<std::string> SessionResult::SafetyWith(const std::string& text) const {
  std::vector<std::string> out;
  for (const std::string& s : safety)
    if (s.find(text) != std::string::npos) out.push_back(s);
  return out;
}

SessionResult Play(const fs::path& data, const std::string& script, const SessionSetup& setup) {
  // Appending to the path puts both files beside the data folder; a trailing slash in `data` would
  // put them inside it.
  const fs::path scriptFile = data.string() + ".script";
  const fs::path resultFile = data.string() + ".result.json";
  std::ofstream(scriptFile) << script;
  // Otherwise an earlier session's result could pass for this one's if the child dies.
  fs::remove(resultFile);
  // fork copies unflushed output, which the child could then print a second time.
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    RunChild(data, scriptFile, setup, resultFile);
    std::cerr.flush();
    // Skips the exit handlers and static destructors inherited from the test program.
    _exit(0);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  SessionResult r;
  std::ifstream in(resultFile);
  // A missing file or a child ended by a signal gives the default result, with status -1.
  if (!in || !WIFEXITED(wstatus)) return r;
  const json j = json::parse(in);
  r.status = j["status"];
  for (const json& a : j["answers"]) r.answers.push_back(a);
  for (const json& s : j["safety"]) r.safety.push_back(s);
  for (const json& s : j["log"]) r.log.push_back(s);
  r.opens = j["opens"];
  r.writes = j["writes"];
  r.syncs = j["syncs"];
  r.struck = j["struck"];
  r.trace = j["trace"];
  return r;
}

std::string ThreeLevelSession() {
  std::string s;
  for (int level = 0; level < 3; ++level) {
    s += "click _startGameButton\n"
         "wait 4.5\n"
         "press\n"
         "wait 40\n"
         "release\n"
         "wait 6\n"
         "state\n"
         "click buttonNext\n"
         "frames 1\n"
         "events\n"
         "find saveStatusBanner\n"
         "wait 3\n";
  }
  return s + "prefs\nfind saveStatusBanner\nquit\n";
}

std::string LaunchAndLook() { return "frames 2\nstate\nprefs\nfind saveStatusBanner\nquit\n"; }

json ReadStoreRows(const fs::path& file) {
  json rows = json::object();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int type = sqlite3_column_int(st, 1);
        // Rows take the same shape as trace values; a row of another type is left out. The cast
        // brings SQLite's double back to float precision.
        if (type == 0) rows[key] = {{"int", sqlite3_column_int(st, 2)}};
        if (type == 1) rows[key] = {{"float", static_cast<float>(sqlite3_column_double(st, 2))}};
        if (type == 2) rows[key] = {{"text", reinterpret_cast<const char*>(sqlite3_column_text(st, 2))}};
      }
    }
    // Finalized before the close, which refuses a connection with an open statement; after a
    // failed prepare `st` is null, which is accepted.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}
