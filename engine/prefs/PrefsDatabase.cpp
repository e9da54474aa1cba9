/*
 * Loads and stores preference rows in one SQLite file and recovers what it can from a damaged one.
 * Open checks the header and integrity, creates the schema in an empty file, reads the rows and
 * prepares the statements that Commit reuses, one transaction per call. The returned status
 * separates damage, which callers answer with Salvage and then MoveAside, from a file that cannot
 * be opened, for which LoadReadOnly fetches the values without writing. The last SQLite code and
 * system errno outlive the connection, so a caller can still classify a failure after Close.
 * KeepDamagedLog belongs before Open, because opening replays the log.
 */
#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include "engine/prefs/WalInspector.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Compares the low byte only, so extended codes count too: SQLITE_CORRUPT_VTAB (267) reduces to
// SQLITE_CORRUPT (11).
bool IsCorruptCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a statement that returns one integer (a pragma read).
bool QueryInt(sqlite3* db, const char* sql, long long& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(st);
  const bool ok = rc == SQLITE_ROW;
  // `out` keeps its old value when there is no row, so callers must look at the result.
  if (ok) out = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return ok;
}

// Runs a statement whose first row's first column is text; empty on failure or no row.
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(st);
  // Finishing without a row is a success with empty text; only an error gives false.
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  out.clear();
  if (rc == SQLITE_ROW) {
    // The text belongs to the statement, so it is copied before the finalize below. Its length is
    // asked for after the text itself, so that it matches the form just fetched.
    const unsigned char* t = sqlite3_column_text(st, 0);
    if (t) out.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  return ok;
}

// Reads columns first..first+2 (key, type, value) of the current row into `e`. False (with a
// warning) when the stored value is not one of ours.
bool DecodeRow(sqlite3_stmt* sel, int first, PrefEntry& e, const PrefsDatabase::Warn& warn) {
  const unsigned char* k = sqlite3_column_text(sel, first);
  // A null key is dropped without a warning, as there is no name to put in one.
  if (!k) return false;
  e.key.assign(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(sel, first)));
  const long long type = sqlite3_column_int64(sel, first + 1);
  const int storage = sqlite3_column_type(sel, first + 2);
  bool ok = false;
  // The type code and SQLite's own storage class must agree. A row with the int code but text in
  // its value column falls through every branch and is refused.
  if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
    const long long v = sqlite3_column_int64(sel, first + 2);
    // A stored 2147483648 is refused here; a plain cast would turn it into a negative number.
    ok = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    if (ok) e.value = static_cast<std::int32_t>(v);
  } else if (type == static_cast<int>(PrefType::Float) &&
             (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
    // SQLite keeps a NaN as NULL.
    e.value = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(sel, first + 2));
    ok = true;
  } else if (type == static_cast<int>(PrefType::Text) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
    const void* t = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(sel, first + 2))
                                           : sqlite3_column_blob(sel, first + 2);
    const int n = sqlite3_column_bytes(sel, first + 2);
    // SQLite returns a null pointer for an empty blob, which is a valid empty string.
    e.value = t ? std::string(static_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
    ok = true;
  }
  if (!ok && warn) warn("preference \"" + e.key + "\" has an unreadable stored value and reads as its default");
  return ok;
}

// "file:" URI of a path, for opening with URI parameters.
std::string FileUri(const std::filesystem::path& file, const char* params) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  // Every byte outside the plain set is percent-encoded, because a "?" or "#" in a path would end
  // the path part of the URI. "/a b?.db" with "mode=ro" becomes "file:/a%20b%3F.db?mode=ro". The
  // byte is unsigned so that values from 0x80 up index the hex table correctly.
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + "?" + params;
}

// Opens `file` read-only: first as SQLite normally reads it (with its write-ahead log), then, when
// that cannot set up the shared memory the log needs, as an unchanging file without the log.
// `salvage`: a file cut short of the size its header states is refused as damaged, unless the
// schema is "writable": then SQLite takes the file's own size and reads what is there. The
// connection is read-only, so nothing is ever written through it.
int OpenForReading(const std::filesystem::path& file, sqlite3** db, bool& withoutLog, bool salvage = false) {
  // The caller must close `*db` whatever is returned, since a handle can be left there on failure
  // as well.
  withoutLog = false;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(FileUri(file, "mode=ro").c_str(), db, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(*db, 1);
    if (salvage) sqlite3_exec(*db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    // Opening alone does not read the file. This query makes SQLite load the header and schema and
    // set up the log, so trouble shows here instead of in the caller's first read.
    long long n = 0;
    if (QueryInt(*db, "SELECT count(*) FROM sqlite_master", n)) return SQLITE_OK;
    rc = sqlite3_extended_errcode(*db);
    const int primary = rc & 0xff;
    // Damage is returned at once: reading without the log would not cure it.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return rc;
  }
  sqlite3_close_v2(*db);
  *db = nullptr;
  // With "immutable" SQLite takes no locks and ignores the write-ahead log, so changes that exist
  // only in the log are not seen. `withoutLog` lets the caller tell the user so.
  rc = sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), db, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(*db, 1);
    if (salvage) sqlite3_exec(*db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  }
  withoutLog = true;
  return rc;
}

// Local time to the second. Two calls within one second give the same text, so the callers add a
// counter when a name is taken.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

// Finalizing null does nothing, so this also suits a connection that failed before all statements
// were prepared. Setting them to null lets Close run repeatedly.
void PrefsDatabase::FinalizeAll() {
  for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
}

void PrefsDatabase::Close() {
  // Statements go first: sqlite3_close_v2 keeps a connection alive while any statement on it
  // remains, and the file would stay open.
  FinalizeAll();
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

// Takes code, errno and message from the connection, so it must be called before any other
// statement runs on it. It replaces whatever `error` held with `what` and SQLite's message.
PrefsDatabase::OpenStatus PrefsDatabase::Fail(const char* what, std::string& error) {
  const int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
  lastError_ = rc;
  lastErrno_ = db_ ? sqlite3_system_errno(db_) : 0;
  error = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
  return IsCorruptCode(rc) ? OpenStatus::Corrupt : OpenStatus::Failed;
}

// Runs the statements in order and stops at the first that fails, which can leave a transaction
// open for the caller to roll back.
bool PrefsDatabase::Exec(const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = msg ? msg : sqlite3_errmsg(db_);
  sqlite3_free(msg);
  return false;
}

bool PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** stmt, std::string& error) {
  // The persistent flag tells SQLite that the statement will be kept and reused for long.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
  error = std::string("preparing statement: ") + sqlite3_errmsg(db_);
  return false;
}

bool PrefsDatabase::UseWal(const Warn& warn, std::string& error) {
  // Write-ahead log with a sync at every commit: a committed frame survives a killed process and
  // a power cut alike.
  std::string mode;
  if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode)) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  if (mode != "wal" && warn) warn("preference store runs without write-ahead log (journal mode " + mode + ")");
  return Exec("PRAGMA synchronous=FULL", error);
}

PrefsDatabase::OpenStatus PrefsDatabase::Open(const std::filesystem::path& file, std::vector<PrefEntry>& rows,
                                              const Warn& warn, std::string& error) {
  Close();
  // New rows are appended to what the caller passed. On failure only those added by this call are
  // removed, so no half-read table gets out.
  const size_t firstRow = rows.size();
  const OpenStatus st = OpenImpl(file, rows, warn, error);
  if (st != OpenStatus::Ok) {
    Close();
    rows.resize(firstRow);
  }
  return st;
}

PrefsDatabase::OpenStatus PrefsDatabase::CheckHeader(bool& fresh, std::string& error) {
  // Reading the header is the first thing that notices a file that is not a database.
  long long appId = 0, version = 0, tables = 0;
  if (!QueryInt(db_, "PRAGMA application_id", appId)) return Fail("reading header", error);
  if (!QueryInt(db_, "PRAGMA user_version", version)) return Fail("reading header", error);
  if (!QueryInt(db_, "SELECT count(*) FROM sqlite_master", tables)) return Fail("reading schema", error);

  // A new or empty file has zero for all three. A database with id 0 that already contains a table
  // is therefore not fresh, and the next test refuses it instead of adding our table to it.
  fresh = appId == 0 && version == 0 && tables == 0;
  if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
    error = "not a preference store of this game (application id " + std::to_string(appId) + ", version " +
            std::to_string(version) + ")";
    // Set by hand, as SQLite itself reported no error; otherwise the caller would find a stale
    // code.
    lastError_ = SQLITE_NOTADB;
    return OpenStatus::Corrupt;
  }
  if (!fresh) {
    std::string check;
    if (!QueryText(db_, "PRAGMA quick_check", check)) return Fail("checking integrity", error);
    if (check != "ok") {
      error = "integrity check failed: " + check;
      lastError_ = SQLITE_CORRUPT;
      return OpenStatus::Corrupt;
    }
  }
  return OpenStatus::Ok;
}

PrefsDatabase::OpenStatus PrefsDatabase::ReadRows(std::vector<PrefEntry>& rows, const Warn& warn, std::string& error) {
  sqlite3_stmt* sel = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &sel, nullptr) != SQLITE_OK) {
    // A store of our id and version without our table is damaged, not merely unreadable.
    const OpenStatus s = Fail("reading values", error);
    return (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_ERROR ? OpenStatus::Corrupt : s;
  }
  int rc;
  while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
    PrefEntry e;
    // A row that cannot be decoded is left out of the result but stays in the file, and does not
    // make the whole load fail.
    if (DecodeRow(sel, 0, e, warn)) rows.push_back(std::move(e));
  }
  sqlite3_finalize(sel);
  if (rc != SQLITE_DONE) return Fail("reading values", error);
  return OpenStatus::Ok;
}

PrefsDatabase::OpenStatus PrefsDatabase::OpenImpl(const std::filesystem::path& file, std::vector<PrefEntry>& rows,
                                                  const Warn& warn, std::string& error) {
  lastError_ = 0;
  lastErrno_ = 0;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) return Fail("opening", error);
  sqlite3_extended_result_codes(db_, 1);
  // When another connection holds a lock, SQLite keeps trying for up to 2000 ms before it reports
  // busy.
  sqlite3_busy_timeout(db_, 2000);

  bool fresh = false;
  if (const OpenStatus st = CheckHeader(fresh, error); st != OpenStatus::Ok) return st;
  if (fresh) {
    // Done before the transaction below, because the journal mode cannot be switched to WAL inside
    // one.
    if (!UseWal(warn, error)) return Fail("setting journal mode", error);
    // Table, id and version are created in one transaction. If the process dies halfway the file
    // still counts as fresh, whereas a table without the id would be taken for a foreign database
    // at the next start.
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version=" +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    if (!Exec(create.c_str(), error)) {
      // The failure is recorded before the rollback, which would overwrite the connection's error
      // state. The rollback's own error is dropped, as there may be no transaction to undo.
      const OpenStatus st = Fail("creating schema", error);
      std::string ignored;
      Exec("ROLLBACK", ignored);
      return st;
    }
  }
  if (const OpenStatus st = ReadRows(rows, warn, error); st != OpenStatus::Ok) return st;
  // Only a store that proved readable is touched (switching the journal mode writes the header).
  if (!fresh && !UseWal(warn, error)) return Fail("setting journal mode", error);

  // Prepared once and kept until Close. The upsert replaces the type together with the value, so a
  // key that changes from int to text still has a single row.
  if (!Prepare("BEGIN IMMEDIATE", &begin_, error) || !Prepare("COMMIT", &commit_, error) ||
      !Prepare("ROLLBACK", &rollback_, error) ||
      !Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_, error) ||
      !Prepare("DELETE FROM prefs WHERE key = ?1", &delete_, error) ||
      !Prepare("DELETE FROM prefs", &deleteAll_, error)) {
    lastError_ = sqlite3_extended_errcode(db_);
    return OpenStatus::Failed;
  }
  return OpenStatus::Ok;
}

PrefsDatabase::OpenStatus PrefsDatabase::LoadReadOnly(const std::filesystem::path& file, std::vector<PrefEntry>& rows,
                                                      const Warn& warn, std::string& error) {
  Close();
  lastError_ = 0;
  lastErrno_ = 0;
  const size_t firstRow = rows.size();
  std::error_code ec;
  // Checked first to give a plain message for a missing file, which read-only opening cannot
  // create.
  if (!std::filesystem::exists(file, ec)) {
    error = "no store at " + file.string();
    lastError_ = SQLITE_CANTOPEN;
    return OpenStatus::Failed;
  }
  bool withoutLog = false;
  OpenStatus st;
  if (OpenForReading(file, &db_, withoutLog) != SQLITE_OK) {
    st = Fail("opening for reading", error);
  } else {
    bool fresh = false;
    st = CheckHeader(fresh, error);
    // An empty database has no table yet, and reading it would be reported as damage; it counts as
    // a store with no rows.
    if (st == OpenStatus::Ok && !fresh) st = ReadRows(rows, warn, error);
  }
  // On an error file_size returns the largest possible number, which passes the "> 0" test, so
  // `ec` has to be looked at too. A missing log is the usual case and gives no warning.
  if (st == OpenStatus::Ok && withoutLog && warn && std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec)
    warn("read " + file.string() +
         " without its write-ahead log (it cannot be opened here); the latest changes "
         "in the log stay in " +
         file.string() + "-wal");
  // The connection is not kept: the rows are the whole result, and Commit refuses to run until
  // Open succeeds.
  Close();
  if (st != OpenStatus::Ok) rows.resize(firstRow);
  return st;
}

std::size_t PrefsDatabase::Salvage(const std::filesystem::path& file, std::vector<PrefEntry>& rows, const Warn& warn) {
  sqlite3* db = nullptr;
  bool withoutLog = false;
  if (OpenForReading(file, &db, withoutLog, true) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return 0;
  }
  sqlite3_stmt* sel = nullptr;
  // Ordering by rowid gives a position to resume from after a read error, which an unordered scan
  // would not.
  const char* sql = "SELECT rowid, key, type, value FROM prefs WHERE rowid >= ?1 ORDER BY rowid";
  if (sqlite3_prepare_v2(db, sql, -1, &sel, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return 0;
  }
  std::size_t read = 0;
  long long from = std::numeric_limits<long long>::min();
  long long lastGood = 0;
  int jump = 0;  // restarts in a row that found nothing: the next one lands 2^jump rows further on
  for (;;) {
    sqlite3_bind_int64(sel, 1, from);
    int rc;
    while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
      // Noted before decoding, so a readable row with an unusable value still moves the restart
      // point forward.
      lastGood = sqlite3_column_int64(sel, 0);
      jump = 0;
      PrefEntry e;
      if (DecodeRow(sel, 1, e, warn)) {
        rows.push_back(std::move(e));
        ++read;
      }
    }
    // A statement must be reset before its parameter can be bound again.
    sqlite3_reset(sel);
    // The scan reached the end of the table, or no restart point gets past the damage.
    if (rc == SQLITE_DONE || jump > 40 || lastGood > std::numeric_limits<long long>::max() - (1LL << jump)) break;
    // After row 10, failed restarts are tried at 11, 12, 14 and 18: always counted from the last
    // row read, with the distance doubling. The start is always past that row, so none is returned
    // twice, but intact rows inside a jump are skipped. The test above ends the search before the
    // sum can overflow or the jump exceeds 2^40.
    from = lastGood + (1LL << jump);
    ++jump;
  }
  sqlite3_finalize(sel);
  sqlite3_close_v2(db);
  return read;
}

// Three outcomes: a path when a copy was made, an empty path with `error` untouched when the log
// needs no copy, and an empty path with `error` set when copying failed. Callers must pass in an
// empty `error` to tell the last two apart.
std::filesystem::path PrefsDatabase::KeepDamagedLog(const std::filesystem::path& file, std::string& why,
                                                    std::string& error) {
  namespace fs = std::filesystem;
  const fs::path wal = file.string() + "-wal";
  const WalInspector::Report r = WalInspector::Inspect(wal);
  if (!r.unreplayed) return {};
  // For a log of 10000 bytes of which 4000 are replayed, this reads "6000 of 10000 bytes will not
  // be replayed".
  why = r.why + " (" + std::to_string(r.fileBytes - r.replayedBytes) + " of " + std::to_string(r.fileBytes) +
        " bytes will not be replayed)";
  const std::string base = wal.string() + ".damaged-" + Timestamp();
  std::error_code ec;
  fs::path target;
  for (int n = 0;; ++n) {
    target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // A failed check also returns false and ends the loop; the copy then reports the real error.
    // Without an overwrite option the copy never replaces an existing file.
    if (!fs::exists(target, ec)) break;
    if (n > 1000) {
      error = "no free name to keep the log";
      return {};
    }
  }
  // A copy: SQLite still replays what it can of the original.
  fs::copy_file(wal, target, ec);
  if (ec) {
    error = "copying " + wal.string() + ": " + ec.message();
    return {};
  }
  return target;
}

// Applies all changes or none. The caller's keys and values must stay unchanged until it returns,
// because they are bound by pointer.
bool PrefsDatabase::Commit(bool clearAll, const std::vector<Change>& changes, std::string& error) {
  if (!db_) {
    error = "store is not open";
    lastError_ = SQLITE_CANTOPEN;
    return false;
  }
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // Drops the pointers to the caller's strings, so a statement kept for the next commit does not
    // hold on to them.
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error = sqlite3_errmsg(db_);
    lastError_ = sqlite3_extended_errcode(db_);
    lastErrno_ = sqlite3_system_errno(db_);
    return false;
  };
  // BEGIN IMMEDIATE takes the write lock right away, so a competing writer is met here, before
  // anything has been changed.
  if (!run(begin_)) return false;
  // Emptying the table comes before the changes; the other way round it would remove the keys
  // written since the DeleteAll.
  bool ok = !clearAll || run(deleteAll_);
  for (size_t i = 0; ok && i < changes.size(); ++i) {
    const Change& c = changes[i];
    const std::string& key = *c.key;
    if (!c.value) {
      // The length is passed explicitly, so a key may contain zero bytes. SQLITE_STATIC tells
      // SQLite not to copy the text.
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = run(delete_);
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(TypeOf(*c.value)));
    if (const auto* i32 = std::get_if<std::int32_t>(c.value)) {
      sqlite3_bind_int(upsert_, 3, *i32);
    } else if (const auto* f = std::get_if<float>(c.value)) {
      // Every finite float fits exactly into a double, so reading it back and narrowing it gives
      // the same value.
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      const std::string& t = std::get<std::string>(*c.value);
      sqlite3_bind_text(upsert_, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    }
    ok = run(upsert_);
  }
  if (ok && run(commit_)) {
    lastError_ = 0;
    return true;
  }
  // The rollback uses the same `run` helper and may overwrite these three if it fails; the caller
  // needs the error that stopped the commit.
  const std::string why = error;
  const int code = lastError_, sysErrno = lastErrno_;
  // After some failures, such as a full disk, SQLite has already rolled back by itself. Autocommit
  // is then on again, and another ROLLBACK would only produce an error.
  if (!sqlite3_get_autocommit(db_)) run(rollback_);
  error = why;
  lastError_ = code;
  lastErrno_ = sysErrno;
  return false;
}

std::filesystem::path PrefsDatabase::MoveAside(const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  std::error_code ec;
  fs::path target;
  for (int n = 0;; ++n) {
    target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // The name must be free for the database and both side files, so that none of the three
    // renames lands on a set kept earlier.
    if (!fs::exists(target, ec) && !fs::exists(target.string() + "-wal", ec) &&
        !fs::exists(target.string() + "-shm", ec))
      break;
    if (n > 1000) {
      error = "no free name to move the store aside";
      return {};
    }
  }
  fs::rename(file, target, ec);
  if (ec) {
    error = "moving " + file.string() + " aside: " + ec.message();
    return {};
  }
  // The log files go with it: left behind, they would be replayed into the fresh store.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    if (!fs::exists(side, ec)) continue;
    // The suffix goes after the new name, so SQLite still finds the log next to the moved database
    // when someone opens it later.
    fs::rename(side, target.string() + suffix, ec);
    if (ec) {
      error = "moving " + side.string() + " aside: " + ec.message();
      return {};
    }
  }
  return target;
}

}  // namespace engine
