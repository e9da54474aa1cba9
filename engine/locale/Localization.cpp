/*
 * Holds all localisation data in one process-wide state object that the static methods share.
 * Loading turns JSON into tables stored under folded locale keys and passes font choices on to
 * FontRegistry. Lookups take the selected locale, or the default one, and walk its chain through
 * those tables. Loads, edits, default-locale changes and selection changes raise a revision
 * number, while listeners are called for selection changes alone.
 */
#include "engine/locale/Localization.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/locale/LocaleCode.h"

namespace engine {

namespace {

struct State {
  std::unordered_map<std::string, LocaleTable> tables;  // by LocaleCode::Key
  std::string defaultLocale = "en";
  std::optional<std::string> selected;
  std::string device;
  std::map<int, Localization::LocaleChangedHandler> listeners;
  int nextListener = 1;
  std::uint64_t revision = 0;
  Localization::LogHandler log;

  void Log(const std::string& m) const {
    if (log) {
      log(m);
    } else {
      std::cerr << m << std::endl;
    }
  }

  const LocaleTable* Find(const std::string& code) const {
    auto it = tables.find(LocaleCode::Key(code));
    return it == tables.end() ? nullptr : &it->second;
  }

  // Creates the table on first use, under the folded key but with the canonical spelling as its
  // code. The reference survives later additions, since unordered_map does not move its elements
  // when it grows.
  LocaleTable& Get(const std::string& code) {
    const std::string key = LocaleCode::Key(code);
    auto it = tables.find(key);
    if (it == tables.end()) it = tables.emplace(key, LocaleTable(LocaleCode::Canonical(code))).first;
    return it->second;
  }

  // The table's text of a label along the chain code -> parents -> default locale.
  const std::string* Lookup(const std::string& code, const std::string& label) const {
    // The walk stops before the empty code; the default locale takes that last place. With default
    // "en", a label in "zh-TW" is sought in zh-tw, zh and en. For the default locale only its own
    // table is tried here, not its parents.
    for (std::string c = LocaleCode::Canonical(code); !c.empty(); c = LocaleCode::Parent(c)) {
      if (const LocaleTable* t = Find(c))
        if (const std::string* text = t->Find(label)) return text;
    }
    if (const LocaleTable* t = Find(defaultLocale))
      if (const std::string* text = t->Find(label)) return text;
    return nullptr;
  }

  std::string Current() const { return selected ? *selected : defaultLocale; }

  void Select(std::optional<std::string> code) {
    if (code) code = LocaleCode::Canonical(*code);
    // Equal means that both are unset or both name the same locale. Selecting "zh_tw" while
    // "zh-TW" is selected therefore changes no revision and calls no listener.
    const bool same = selected.has_value() == code.has_value() && (!code || LocaleCode::Same(*selected, *code));
    if (same) return;
    // The new selection and revision are in place before listeners run, so a listener that calls
    // Get or Revision already sees the new state.
    selected = std::move(code);
    ++revision;
    const std::string arg = selected.value_or(std::string());
    // A copy: a listener may add or remove listeners while it runs.
    const auto snapshot = listeners;
    for (const auto& [id, fn] : snapshot) {
      // The id is checked again in the live map, so a listener removed by an earlier one in this
      // round is not called. One added during the round is not in the snapshot and waits for the
      // next change.
      if (listeners.count(id) && fn) fn(arg);
    }
  }
};

State& S() {
  static State state;
  return state;
}

bool LoadLocaleObject(const nlohmann::json& obj, const std::string& origin) {
  State& s = S();
  if (!obj.is_object() || !obj.contains("locale") || !obj["locale"].is_string() ||
      obj["locale"].get<std::string>().empty()) {
    s.Log("Localization: " + origin + ": a locale needs a \"locale\" code");
    return false;
  }
  const std::string code = obj["locale"].get<std::string>();
  auto entries = obj.find("entries");
  if (entries != obj.end() && !entries->is_object()) {
    s.Log("Localization: " + origin + ": \"entries\" of " + code + " is not an object");
    return false;
  }
  // The table is created only after the code and the type of "entries" have passed, so a rejected
  // object leaves no empty table behind.
  LocaleTable& table = s.Get(code);
  if (auto name = obj.find("name"); name != obj.end() && name->is_string())
    table.setDisplayName(name->get<std::string>());
  if (entries != obj.end()) {
    for (auto it = entries->begin(); it != entries->end(); ++it) {
      if (!it->is_string()) {
        s.Log("Localization: " + origin + ": " + code + " label \"" + it.key() + "\" has no text; skipped");
        continue;
      }
      table.Set(it.key(), it->get<std::string>());
    }
  }
  if (auto fonts = obj.find("fonts"); fonts != obj.end() && fonts->is_object()) {
    for (auto it = fonts->begin(); it != fonts->end(); ++it) {
      const bool known = it.key() == "regular" || it.key() == "bold";
      if (!known || !it->is_string()) {
        s.Log("Localization: " + origin + ": " + code + " font \"" + it.key() + "\" not understood; skipped");
        continue;
      }
      // The name is stored without asking whether such a font is registered; an unknown one shows
      // up later, when LocaleFontFile finds no file for it.
      FontRegistry::SetLocaleFont(code, it.key() == "bold" ? FontStyle::Bold : FontStyle::Regular,
                                  it->get<std::string>());
    }
  }
  return true;
}

}  // namespace

bool Localization::LoadJson(const std::string& json, const std::string& origin) {
  State& s = S();
  // With exceptions turned off, the parser returns a discarded value for malformed text instead of
  // throwing.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    s.Log("Localization: " + origin + " is not valid JSON");
    return false;
  }
  bool ok = true;
  if (doc.is_object() && doc.contains("locales")) {
    if (!doc["locales"].is_array()) {
      s.Log("Localization: " + origin + ": \"locales\" is not a list");
      return false;
    }
    // The call stands to the left of && so that the remaining locales still load after one has
    // failed; the other order would skip them.
    for (const auto& obj : doc["locales"]) ok = LoadLocaleObject(obj, origin) && ok;
  } else {
    ok = LoadLocaleObject(doc, origin);
  }
  // Raised even when ok is false, because other locales in the same text may have changed their
  // tables.
  ++s.revision;
  return ok;
}

bool Localization::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    S().Log("Localization: cannot read " + file.string());
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return LoadJson(text, file.string());
}

int Localization::LoadDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error_code overloads report a missing or unreadable folder through ec instead of throwing.
  // An error ends the loop and is logged, and the files collected up to then are still loaded.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) S().Log("Localization: cannot list " + dir.string() + ": " + ec.message());
  // Directory order is unspecified. Sorting makes the result repeatable: when a.json and b.json
  // set the same label for one locale, the text from b.json stays.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) loaded += LoadFile(f) ? 1 : 0;
  return loaded;
}

void Localization::SetEntry(const std::string& locale, const std::string& label, const std::string& text) {
  S().Get(locale).Set(label, text);
  ++S().revision;
}

const LocaleTable* Localization::Table(const std::string& locale) { return S().Find(locale); }

std::vector<std::string> Localization::AvailableLocales() {
  std::vector<std::string> out;
  for (const auto& [key, table] : S().tables) out.push_back(table.code());
  std::sort(out.begin(), out.end());
  return out;
}

bool Localization::HasLocale(const std::string& locale) { return S().Find(locale) != nullptr; }

void Localization::SetDefaultLocale(const std::string& locale) {
  S().defaultLocale = LocaleCode::Canonical(locale);
  ++S().revision;
}

std::string Localization::DefaultLocale() { return S().defaultLocale; }

std::string Localization::Get(const std::string& label) { return GetIn(S().Current(), label); }

std::string Localization::GetIn(const std::string& locale, const std::string& label) {
  const std::string* text = S().Lookup(locale, label);
  return text ? *text : label;
}

// The test is on the pointer, so a label whose text is empty still counts as found.
bool Localization::TryGet(const std::string& label, std::string& out) {
  const std::string* text = S().Lookup(S().Current(), label);
  if (text) out = *text;
  return text != nullptr;
}

std::optional<std::string> Localization::SelectedLocale() { return S().selected; }

bool Localization::IsLocaleSelected() { return S().selected.has_value(); }

void Localization::SelectLocale(const std::string& locale) {
  // An empty code clears the selection instead of being stored, so listeners can take an empty
  // argument to mean that nothing is selected.
  if (locale.empty()) {
    ClearSelectedLocale();
    return;
  }
  S().Select(locale);
}

void Localization::ClearSelectedLocale() { S().Select(std::nullopt); }

std::string Localization::ResolveLocale(const std::string& wanted) {
  const State& s = S();
  for (std::string c = LocaleCode::Canonical(wanted); !c.empty(); c = LocaleCode::Parent(c)) {
    if (const LocaleTable* t = s.Find(c)) return t->code();
  }
  // Reached when neither the code nor a parent has a table. With tables for zh-CN and zh-TW only,
  // "zh-HK" gets zh-CN, the first match in sorted order.
  const std::string lang = LocaleCode::Language(wanted);
  if (!lang.empty()) {
    for (const std::string& code : AvailableLocales()) {
      if (LocaleCode::Language(code) == lang) return code;
    }
  }
  // Returned whether or not the default locale has a table.
  return s.defaultLocale;
}

void Localization::SelectDeviceLocale() {
  const State& s = S();
  SelectLocale(s.device.empty() ? s.defaultLocale : ResolveLocale(s.device));
}

// Only records the language; the selection stays as it is until SelectDeviceLocale is called.
void Localization::SetDeviceLanguage(const std::string& locale) {
  S().device = locale.empty() ? std::string() : LocaleCode::Canonical(locale);
}

std::string Localization::DeviceLanguage() { return S().device; }

int Localization::AddLocaleChangedListener(LocaleChangedHandler handler) {
  State& s = S();
  // Ids count up from 1 and are not reused when a listener is removed. Reset starts the count
  // again, so ids handed out before it must be dropped.
  const int id = s.nextListener++;
  s.listeners.emplace(id, std::move(handler));
  return id;
}

void Localization::RemoveLocaleChangedListener(int id) { S().listeners.erase(id); }

std::uint64_t Localization::Revision() { return S().revision; }

std::string Localization::CurrentFont(FontStyle style) { return FontRegistry::LocaleFont(S().Current(), style); }

std::optional<std::filesystem::path> Localization::CurrentFontFile(FontStyle style) {
  return FontRegistry::LocaleFontFile(S().Current(), style);
}

void Localization::SetLogHandler(LogHandler handler) { S().log = std::move(handler); }

void Localization::Reset() {
  State& s = S();
  LogHandler keep = std::move(s.log);
  // The revision continues from its old value instead of returning to 0, so a component that
  // compares revisions notices the reset. Listeners are dropped without being called.
  const std::uint64_t revision = s.revision + 1;
  s = State();
  s.log = std::move(keep);
  s.revision = revision;
}

}  // namespace engine
