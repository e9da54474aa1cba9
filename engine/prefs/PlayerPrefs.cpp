#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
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
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::Text: return "text";
  }
  return "?";
}

namespace {

struct Store {
  std::unordered_map<std::string, PrefValue> values;
  // Keys changed since the last commit: present in `values` = write, absent = delete.
  std::unordered_set<std::string> dirty;
  bool clearAll = false;  // DeleteAll since the last commit
  PrefsDatabase db;
  std::filesystem::path file;
  PlayerPrefs::LogHandler log;
  bool commitFailing = false;

  ~Store() {
    // A normal exit still keeps what the last frame wrote.
    if (db.IsOpen()) Commit();
  }

  void Log(const std::string& msg) const {
    if (log) {
      log(msg);
    } else {
      std::cerr << msg << std::endl;
    }
  }

  bool Pending() const { return clearAll || !dirty.empty(); }

  bool Commit() {
    if (!Pending()) return true;
    if (!db.IsOpen()) {  // memory mode: nothing to write to
      dirty.clear();
      clearAll = false;
      return true;
    }
    std::vector<PrefsDatabase::Change> changes;
    changes.reserve(dirty.size());
    for (const std::string& k : dirty) {
      auto it = values.find(k);
      changes.push_back({&k, it == values.end() ? nullptr : &it->second});
    }
    std::string error;
    if (!db.Commit(clearAll, changes, error)) {
      if (!commitFailing) Log("PlayerPrefs: saving to " + file.string() + " failed, will retry: " + error);
      commitFailing = true;
      return false;
    }
    if (commitFailing) Log("PlayerPrefs: saving to " + file.string() + " works again");
    commitFailing = false;
    dirty.clear();
    clearAll = false;
    return true;
  }

  void Reset() {
    db.Close();
    values.clear();
    dirty.clear();
    clearAll = false;
    file.clear();
    commitFailing = false;
  }
};

Store& S() {
  static Store store;
  return store;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;  // bitwise, so NaN and -0 are kept as written
  }
  return a == b;
}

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
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string JsonString(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) S().Log("PlayerPrefs: cannot create data folder " + dataDir.string() + ": " + ec.message());
  return OpenFile(dataDir / kFileName);
}

bool PlayerPrefs::OpenFile(const std::filesystem::path& file) {
  Store& s = S();
  s.Commit();
  s.Reset();

  std::vector<PrefEntry> rows;
  auto warn = [&s](const std::string& m) { s.Log("PlayerPrefs: " + m); };
  std::string error;
  PrefsDatabase::OpenStatus st = s.db.Open(file, rows, warn, error);
  if (st == PrefsDatabase::OpenStatus::Corrupt) {
    std::string moveError;
    const std::filesystem::path aside = PrefsDatabase::MoveAside(file, moveError);
    if (aside.empty()) {
      s.Log("PlayerPrefs: store " + file.string() + " is unreadable (" + error + ") and could not be moved aside (" +
            moveError + "); running without saving");
      return false;
    }
    s.Log("PlayerPrefs: store " + file.string() + " is unreadable (" + error + "); moved it to " + aside.string() +
          " and started a fresh store");
    rows.clear();
    st = s.db.Open(file, rows, warn, error);
  }
  if (st != PrefsDatabase::OpenStatus::Ok) {
    s.Log("PlayerPrefs: cannot open store " + file.string() + " (" + error + "); running without saving");
    return false;
  }
  s.file = file;
  s.values.reserve(rows.size());
  for (PrefEntry& e : rows) s.values.insert_or_assign(std::move(e.key), std::move(e.value));
  return true;
}

void PlayerPrefs::OpenInMemory() {
  Store& s = S();
  s.Commit();
  s.Reset();
}

void PlayerPrefs::Close() {
  Store& s = S();
  s.Commit();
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

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = S();
  if (s.values.erase(key) != 0) s.dirty.insert(key);
}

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

bool PlayerPrefs::IsPersistent() { return S().db.IsOpen(); }

std::filesystem::path PlayerPrefs::FilePath() { return S().file; }

bool PlayerPrefs::HasUnsavedChanges() { return S().Pending(); }

}  // namespace engine
