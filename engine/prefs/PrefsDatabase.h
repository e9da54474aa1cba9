#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite file behind the preference store: one table of (key, type, value) rows.
// Opening validates the file (it must be our own store, of our schema version, and pass a quick
// integrity check) and loads every row; committing writes one batch of changes in one transaction.
// All statements are prepared once and take their data as bound parameters.
class PrefsDatabase {
 public:
  enum class OpenStatus {
    Ok,       // open and loaded
    Corrupt,  // the file is not a usable store (damaged, not a database, foreign schema)
    Failed,   // could not be opened for another reason (permissions, locked, I/O)
  };

  using Warn = std::function<void(const std::string&)>;

  // A change for Commit: value == nullptr deletes the key.
  struct Change {
    const std::string* key;
    const PrefValue* value;
  };

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens (creating if absent) the store at `file` and appends its rows to `rows`. Rows that
  // cannot be understood are skipped and reported through `warn`. On failure the database is
  // closed again and `error` says why.
  OpenStatus Open(const std::filesystem::path& file, std::vector<PrefEntry>& rows, const Warn& warn,
                  std::string& error);

  // Opens an existing store for reading only and appends its rows to `rows`; nothing is written,
  // for a store whose folder or disk does not take writes. When even SQLite's shared-memory file
  // cannot be made, the file is read as it stands, without its write-ahead log (`warn` says so).
  // The database is closed again afterwards: the store runs from memory.
  OpenStatus LoadReadOnly(const std::filesystem::path& file, std::vector<PrefEntry>& rows, const Warn& warn,
                          std::string& error);

  // Reads every row that SQLite can still read from a damaged, cut or foreign file, never
  // changing it: rows are scanned in storage order and a damaged stretch is stepped over.
  // Appends them to `rows` and returns how many were read.
  static std::size_t Salvage(const std::filesystem::path& file, std::vector<PrefEntry>& rows, const Warn& warn);

  // Before a store is opened: when its write-ahead log holds written data that opening would not
  // replay (see WalInspector), copies the log to "<file>-wal.damaged-<YYYYmmdd-HHMMSS>[-n]" and
  // returns that name with `why`; otherwise returns empty. Sets `error` when the copy failed.
  static std::filesystem::path KeepDamagedLog(const std::filesystem::path& file, std::string& why, std::string& error);

  // Writes the changes in one transaction: first, when clearAll is set, every row is deleted.
  // On failure the transaction is rolled back, nothing is written and `error` says why.
  bool Commit(bool clearAll, const std::vector<Change>& changes, std::string& error);

  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // SQLite's extended result code of the last failed Open, LoadReadOnly or Commit (0 = none).
  int lastErrorCode() const { return lastError_; }
  // The operating system's error number behind it, when there was one (ENOSPC, EROFS, ...).
  int lastSystemErrno() const { return lastErrno_; }

  // Renames `file` (and its -wal / -shm companions) to "<file>.corrupt-<YYYYmmdd-HHMMSS>[-n]",
  // never overwriting anything. Returns the new name of the main file, or empty on failure.
  static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

  // The application id stamped in our store files ("CTPS").
  static constexpr int kApplicationId = 0x43545053;
  static constexpr int kSchemaVersion = 1;

 private:
  OpenStatus OpenImpl(const std::filesystem::path& file, std::vector<PrefEntry>& rows, const Warn& warn,
                      std::string& error);
  OpenStatus Fail(const char* what, std::string& error);
  // Checks that the open file is a store of ours (or empty: `fresh`).
  OpenStatus CheckHeader(bool& fresh, std::string& error);
  OpenStatus ReadRows(std::vector<PrefEntry>& rows, const Warn& warn, std::string& error);
  bool Exec(const char* sql, std::string& error);
  bool UseWal(const Warn& warn, std::string& error);
  bool Prepare(const char* sql, sqlite3_stmt** stmt, std::string& error);
  void FinalizeAll();

  sqlite3* db_ = nullptr;
  int lastError_ = 0;
  int lastErrno_ = 0;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
