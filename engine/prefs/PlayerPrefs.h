#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PrefValue.h"

namespace engine {

// The preference store: a flat map from text keys to one typed value each (32-bit integer,
// 32-bit float or text). Reads come from memory; writes go to memory at once and are committed to
// the SQLite file at the end of the frame that made them, all of one frame in one transaction,
// so a killed process never loses a finished frame's writes.
//
// Until Open() is called (and after Close()) the store lives in memory only.
// Main thread only, like the rest of the frame loop.
class PlayerPrefs {
 public:
  using Entry = PrefEntry;
  using LogHandler = std::function<void(const std::string&)>;

  // Why the store cannot save what the player does right now.
  enum class Problem {
    None,        // saving works (or the store runs in memory on purpose: OpenInMemory)
    ReadOnly,    // the file or its folder does not take writes; the store was read and runs from memory
    DiskFull,    // the disk is full
    WriteError,  // another failure of the disk or the file
  };
  struct SaveStatus {
    Problem problem = Problem::None;
    std::string detail;           // the failure as SQLite or the file system put it
    std::size_t unsavedKeys = 0;  // keys written or deleted since the last successful commit
  };

  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens (or creates) DATA/prefs.sqlite, creating the folder when needed, and loads every value.
  // Changes not yet committed to a previously open store are committed first.
  // A file that is not a readable store of ours (damaged, cut, of a newer version, foreign) gives
  // up every row SQLite can still read; then it is renamed to prefs.sqlite.corrupt-<timestamp>
  // (never deleted), a fresh store is started and the rows read are written into it (logged).
  // A write-ahead log holding data that opening would not replay is copied aside first
  // (prefs.sqlite-wal.damaged-<timestamp>, logged). When the file cannot be opened for writing
  // (read-only folder, full disk) it is read without writing and the store runs from memory,
  // trying to open it for writing again at every frame that has something to save; the return
  // value is false then, and SaveStatus() says why.
  static bool Open(const std::filesystem::path& dataDir);
  // Opens the store on an explicit file path (same rules as Open).
  static bool OpenFile(const std::filesystem::path& file);
  // Drops everything and runs in memory, without a file (tests, tools).
  static void OpenInMemory();
  // Commits what is pending (a last attempt), closes the file and empties the store (back to memory
  // mode). What could not be saved is logged in one line: every key with its value.
  static void Close();

  // Reads. A missing key, or a key holding another type, gives the default.
  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  // Writes. A key holds one value: writing another type replaces the old value and type.
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Commits pending changes now. Returns false when the commit failed (the changes stay pending
  // and are tried again at the next EndFrame/Save; nothing is dropped while the process runs).
  static bool Save();
  // End-of-frame hook of the frame loop: commits the frame's changes, if any, in one transaction.
  static void EndFrame();

  // Whether what the player does is being saved, and if not why (for a notice in the game).
  static SaveStatus Status();
  // Called whenever Status().problem changes (after the log line about it).
  using StatusListener = std::function<void(const SaveStatus&)>;
  static void SetStatusListener(StatusListener listener);

  // Every key with its type and value, sorted by key.
  static std::vector<Entry> All();
  // {"prefs":{KEY:{"int":V}|{"float":V}|{"text":V},...}} in key order, on one line.
  static std::string SnapshotJson();

  // Where log messages go (errors and warnings of the store). Empty handler = standard error.
  static void SetLogHandler(LogHandler handler);

  static bool IsPersistent();               // a file backs the store
  static std::filesystem::path FilePath();  // empty in memory mode
  static bool HasUnsavedChanges();          // writes waiting for the end of the frame
};

}  // namespace engine
