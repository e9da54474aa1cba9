/*
 * Keeps typed preference values in an in-memory map and mirrors them to a SQLite file through
 * PrefsDatabase. One process-wide Store holds the values, the changed keys, the backing mode and
 * the current save problem, and the static methods act on it. Getters read the map, setters change
 * it and mark the key dirty, and Save or EndFrame turns the dirty keys into one transaction. A
 * failed commit leaves the dirty keys in place, so the next attempt sends them again. Opening,
 * closing and switching to memory run LastAttempt before Reset, because Reset discards whatever is
 * still pending.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsDatabase.h"

namespace engine {

const char* PrefTypeName(PrefType t) {
  switch (t) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::Text:
      return "text";
  }
  return "?";
}

namespace {

// How the store is backed: `Memory` on purpose (no file), `File` open for writing, or
// `Unwritable`: a file that could not be opened for writing, read into memory, and opened again
// for writing as soon as that works.
enum class Mode { Memory, File, Unwritable };

// Works on the primary code, the low byte of SQLite's extended code. SQLITE_IOERR_WRITE (778)
// becomes SQLITE_IOERR (10), which neither list holds, so errno decides: ENOSPC gives DiskFull,
// EROFS gives ReadOnly, anything else WriteError. The disk-full test comes first and wins when
// both would match.
PlayerPrefs::Problem Classify(int sqliteCode, int systemErrno) {
  const int primary = sqliteCode & 0xff;
  if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) return PlayerPrefs::Problem::DiskFull;
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_AUTH ||
      systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
    return PlayerPrefs::Problem::ReadOnly;
  return PlayerPrefs::Problem::WriteError;
}

// Text for the log. Floats get the shortest digits that read back as the same float. Strings are
// dumped as JSON, so a line break inside one is escaped and the message stays on one line, and
// invalid UTF-8 is replaced instead of throwing.
std::string ValueText(const PrefValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, *f);
    return std::string(buf, res.ptr);
  }
  return nlohmann::json(std::get<std::string>(v)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct Store {
  std::unordered_map<std::string, PrefValue> values;
  // Keys changed since the last commit: present in `values` = write, absent = delete.
  std::unordered_set<std::string> dirty;
  bool clearAll = false;  // DeleteAll since the last commit
  PrefsDatabase db;
  std::filesystem::path file;
  PlayerPrefs::LogHandler log;
  PlayerPrefs::StatusListener statusListener;
  Mode mode = Mode::Memory;
  PlayerPrefs::Problem problem = PlayerPrefs::Problem::None;
  std::string detail;

  // The body runs before the members are destroyed, so the database, the values and the log
  // handler can still be used here.
  ~Store() {
    // A normal exit still keeps what the last frame wrote, or says what it could not keep.
    LastAttempt();
  }

  void Log(const std::string& msg) const {
    if (log) {
      log(msg);
    } else {
      std::cerr << msg << std::endl;
    }
  }

  // A DeleteAll counts even when no key is dirty, otherwise it would never reach the file.
  bool Pending() const { return clearAll || !dirty.empty(); }

  PlayerPrefs::SaveStatus Status() const {
    PlayerPrefs::SaveStatus st;
    st.problem = problem;
    st.detail = detail;
    // In Memory mode keys still collect in `dirty` until the next Commit, but no file is owed
    // them, so the count is zero.
    st.unsavedKeys = mode == Mode::Memory ? 0 : dirty.size();
    return st;
  }

  // The listener hears about a change of kind only; a new detail for the same problem is stored
  // silently. The fields are assigned before the call, so a listener asking for Status() sees the
  // new state.
  void SetProblem(PlayerPrefs::Problem p, std::string why) {
    const bool changed = p != problem;
    problem = p;
    detail = std::move(why);
    if (changed && statusListener) statusListener(Status());
  }

  // Must run right after the failed database call, whose error codes it reads. It logs only when
  // the problem was None, so a disk that stays full for many frames gives one line, and that test
  // has to come before SetProblem overwrites the old problem.
  void Fail(const std::string& why) {
    const PlayerPrefs::Problem p = Classify(db.lastErrorCode(), db.lastSystemErrno());
    if (problem == PlayerPrefs::Problem::None)
      Log("PlayerPrefs: saving to " + file.string() + " failed, will retry every frame: " + why);
    SetProblem(p, why);
  }

  // Unwritable mode: tries to open the file for writing again. The rows it holds are not loaded
  // over the values in memory (those are what the game has been running on).
  bool Reopen() {
    std::vector<PrefEntry> ignored;
    std::string error;
    // No warn callback is passed, so a retry at every frame does not repeat the warnings about
    // unreadable rows.
    if (db.Open(file, ignored, {}, error) != PrefsDatabase::OpenStatus::Ok) {
      Fail(error);
      return false;
    }
    mode = Mode::File;
    return true;
  }

  // True means nothing is left to save, including when nothing was pending. On failure `dirty` and
  // `clearAll` stay as they were, which is what makes the next call a retry.
  bool Commit() {
    if (!Pending()) return true;
    if (mode == Mode::Memory) {  // nothing to write to, on purpose
      dirty.clear();
      clearAll = false;
      return true;
    }
    if (mode == Mode::Unwritable && !Reopen()) return false;
    std::vector<PrefsDatabase::Change> changes;
    changes.reserve(dirty.size());
    // Each key is sent once with its latest state: setting "a" to 1, then to 2, and deleting "b"
    // gives one write of 2 and one delete. The changes hold pointers into `dirty` and `values`, so
    // neither may be altered until the database call returns.
    for (const std::string& k : dirty) {
      auto it = values.find(k);
      changes.push_back({&k, it == values.end() ? nullptr : &it->second});
    }
    std::string error;
    if (!db.Commit(clearAll, changes, error)) {
      Fail(error);
      return false;
    }
    // Has to come before SetProblem, which clears the old problem this test looks at.
    if (problem != PlayerPrefs::Problem::None) Log("PlayerPrefs: saving to " + file.string() + " works again");
    SetProblem(PlayerPrefs::Problem::None, "");
    dirty.clear();
    clearAll = false;
    return true;
  }

  // Before the store is closed or replaced: one more commit, and a line naming what still failed.
  void LastAttempt() {
    if (mode == Mode::Memory) return;
    if (Commit()) return;
    // The set has no order of its own; sorting makes the logged line predictable. A float "volume"
    // and a deleted "name" come out as "name (deleted), volume=0.5".
    std::vector<std::string> keys(dirty.begin(), dirty.end());
    std::sort(keys.begin(), keys.end());
    std::string what;
    if (clearAll) what = "deleting every key";
    for (const std::string& k : keys) {
      if (!what.empty()) what += ", ";
      auto it = values.find(k);
      what += it == values.end() ? k + " (deleted)" : k + "=" + ValueText(it->second);
    }
    Log("PlayerPrefs: NOT SAVED to " + file.string() + " (" + detail + "): " + what);
  }

  // Throws away pending changes, so callers run LastAttempt first. The log handler and status
  // listener are kept and carry over to the next store.
  void Reset() {
    db.Close();
    values.clear();
    dirty.clear();
    clearAll = false;
    file.clear();
    mode = Mode::Memory;
    SetProblem(PlayerPrefs::Problem::None, "");
  }

  // Does not mark keys dirty, since the rows came from a file. The entries are moved from, but the
  // vector keeps its size, which OpenFile still logs afterwards.
  void Load(std::vector<PrefEntry>& rows) {
    values.reserve(rows.size());
    for (PrefEntry& e : rows) values.insert_or_assign(std::move(e.key), std::move(e.value));
  }
};

// Built on first use and destroyed at normal exit, which is when the destructor makes its last
// commit.
Store& S() {
  static Store store;
  return store;
}

// A different type is a change even for an equal number: int 1 and float 1 are not the same. With
// a plain float ==, storing NaN again would look like a change each time, and replacing 0 with -0
// would be lost.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;  // bitwise, so NaN and -0 are kept as written
  }
  return a == b;
}

// Writing the value a key already holds leaves it clean, so code that sets the same preference
// every frame causes no transaction.
void Write(const std::string& key, PrefValue value) {
  Store& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    s.values.emplace(key, std::move(value));
  }
  s.dirty.insert(key);
}

// Null stands for both a missing key and a key of another type, so the getters need one test. The
// pointer leads into the map and must be used before that key is changed or erased.
template <typename T>
const T* Find(const std::string& key) {
  const Store& s = S();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string FloatText(float f) {
  if (!std::isfinite(f)) return "null";  // JSON has no NaN or infinity
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  std::string out(buf, res.ptr);
  // Keeps a whole number recognizable as a float: 3 becomes "3.0", while 0.5 and 1e+20 already
  // carry a mark and stay as they are.
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string JsonString(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// A folder that cannot be created is only logged; OpenFile still runs, and its own failure sets
// the mode and problem.
bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) S().Log("PlayerPrefs: cannot create data folder " + dataDir.string() + ": " + ec.message());
  return OpenFile(dataDir / kFileName);
}

bool PlayerPrefs::OpenFile(const std::filesystem::path& file) {
  Store& s = S();
  s.LastAttempt();
  s.Reset();
  s.file = file;

  auto warn = [&s](const std::string& m) { s.Log("PlayerPrefs: " + m); };
  std::string why, error;
  // Has to happen before the database is opened, because opening replays the log and may change
  // it. An empty path with an empty error means there was nothing to keep; with an error, the copy
  // failed. Opening goes on in either case.
  const std::filesystem::path keptLog = PrefsDatabase::KeepDamagedLog(file, why, error);
  if (!keptLog.empty()) {
    s.Log("PlayerPrefs: the write-ahead log of " + file.string() + " is damaged: " + why + "; kept a copy at " +
          keptLog.string());
  } else if (!error.empty()) {
    s.Log("PlayerPrefs: the write-ahead log of " + file.string() + " is damaged: " + why +
          "; could not keep a copy: " + error);
  }

  std::vector<PrefEntry> rows;
  error.clear();
  PrefsDatabase::OpenStatus st = s.db.Open(file, rows, warn, error);
  if (st == PrefsDatabase::OpenStatus::Ok) {
    s.mode = Mode::File;
    s.Load(rows);
    return true;
  }

  if (st == PrefsDatabase::OpenStatus::Corrupt) {
    // Everything still readable comes along into the fresh store.
    std::vector<PrefEntry> salvaged;
    // Reads from the original path, so it must come before MoveAside renames the file.
    const std::size_t read = PrefsDatabase::Salvage(file, salvaged, warn);
    std::string moveError;
    const std::filesystem::path aside = PrefsDatabase::MoveAside(file, moveError);
    std::vector<PrefEntry> fresh;
    std::string freshError;
    // The path is free after the move, so this creates an empty store there.
    if (!aside.empty() && s.db.Open(file, fresh, warn, freshError) == PrefsDatabase::OpenStatus::Ok) {
      s.Log("PlayerPrefs: store " + file.string() + " is unreadable (" + error + "); read " + std::to_string(read) +
            " values from it, moved it to " + aside.string() + " and started a fresh store with them");
      s.mode = Mode::File;
      s.Load(fresh);
      for (PrefEntry& e : salvaged) {
        // The key is copied into `dirty` before the next line moves it away. Marking it dirty is
        // what gets the salvaged value written to the new file.
        s.dirty.insert(e.key);
        s.values.insert_or_assign(std::move(e.key), std::move(e.value));
      }
      // The result is not needed: on failure the keys stay dirty, the problem is set and the next
      // frame tries again.
      s.Commit();
      return true;
    }
    s.Log("PlayerPrefs: store " + file.string() + " is unreadable (" + error + ") and " +
          (aside.empty() ? "could not be moved aside (" + moveError + ")"
                         : "no fresh store could be started (" + freshError + ")") +
          "; read " + std::to_string(read) + " values from it; running from memory");
    s.db.Close();
    s.mode = Mode::Unwritable;
    s.Load(salvaged);
    // When the move failed, SQLite's last code describes the damage and not the move, so the
    // problem is given directly.
    s.SetProblem(
        aside.empty() ? PlayerPrefs::Problem::ReadOnly : Classify(s.db.lastErrorCode(), s.db.lastSystemErrno()),
        aside.empty() ? moveError : freshError);
    return false;
  }

  // It cannot be written: read what it holds and carry on from memory.
  const int code = s.db.lastErrorCode(), sysErrno = s.db.lastSystemErrno();
  // The error codes were copied just above because LoadReadOnly resets them, and the status must
  // tell why writing failed, not how the reading went.
  std::string readError;
  rows.clear();
  PrefsDatabase::OpenStatus read = s.db.LoadReadOnly(file, rows, warn, readError);
  if (read == PrefsDatabase::OpenStatus::Corrupt) {
    rows.clear();
    PrefsDatabase::Salvage(file, rows, warn);
  }
  s.mode = Mode::Unwritable;
  s.Load(rows);
  s.Log("PlayerPrefs: cannot open store " + file.string() + " for writing (" + error + "); " +
        (read == PrefsDatabase::OpenStatus::Failed ? std::string("nothing could be read")
                                                   : "read " + std::to_string(rows.size()) + " values") +
        "; running from memory, saving is retried at every frame that changes something");
  s.SetProblem(Classify(code, sysErrno), error);
  return false;
}

void PlayerPrefs::OpenInMemory() {
  Store& s = S();
  s.LastAttempt();
  s.Reset();
}

void PlayerPrefs::Close() {
  Store& s = S();
  s.LastAttempt();
  s.Reset();
}

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  const std::int32_t* v = Find<std::int32_t>(key);
  return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { Write(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Write(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Write(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }

// Only a key that existed becomes dirty. Being in `dirty` but absent from `values` is what Commit
// turns into a delete.
void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = S();
  if (s.values.erase(key) != 0) s.dirty.insert(key);
}

// Earlier dirty keys are dropped because the table-wide delete covers them. Keys set afterwards
// become dirty again and are written after that delete: set "a", DeleteAll, set "b" leaves only
// "b" in the file.
void PlayerPrefs::DeleteAll() {
  Store& s = S();
  s.values.clear();
  s.dirty.clear();
  s.clearAll = true;
}

bool PlayerPrefs::Save() { return S().Commit(); }

void PlayerPrefs::EndFrame() {
  Store& s = S();
  if (s.Pending()) s.Commit();
}

// Returns copies, so the result stays valid through later writes.
std::vector<PlayerPrefs::Entry> PlayerPrefs::All() {
  const Store& s = S();
  std::vector<Entry> out;
  out.reserve(s.values.size());
  for (const auto& [k, v] : s.values) out.push_back({k, v});
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

std::string PlayerPrefs::SnapshotJson() {
  std::string out = "{\"prefs\":{";
  bool first = true;
  for (const Entry& e : All()) {
    if (!first) out += ',';
    first = false;
    out += JsonString(e.key);
    out += ":{\"";
    out += PrefTypeName(e.type());
    out += "\":";
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
      out += std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&e.value)) {
      out += FloatText(*f);
    } else {
      out += JsonString(std::get<std::string>(e.value));
    }
    out += '}';
  }
  out += "}}";
  return out;
}

void PlayerPrefs::SetLogHandler(LogHandler handler) { S().log = std::move(handler); }

PlayerPrefs::SaveStatus PlayerPrefs::Status() { return S().Status(); }

void PlayerPrefs::SetStatusListener(StatusListener listener) { S().statusListener = std::move(listener); }

// False while running in Unwritable mode, since both failure paths leave the database closed; it
// turns true once a retry opens the file.
bool PlayerPrefs::IsPersistent() { return S().db.IsOpen(); }

std::filesystem::path PlayerPrefs::FilePath() { return S().file; }

bool PlayerPrefs::HasUnsavedChanges() { return S().Pending(); }

}  // namespace engine
