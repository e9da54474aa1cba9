/*
 * Runs the .script files of tests/scenarios through the headless program and checks the answers
 * against expectations written as comments in the same scripts. A test first collects the
 * arguments and the wanted exit code, runs the whole script once, then walks its lines again,
 * counting query commands to find the output line each expectation refers to. This pairing holds
 * only if a query prints exactly one non-empty line and other commands print none. Every script
 * becomes one test case with a data folder named after it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The commands that print an answer. One that prints but is missing here would shift the count,
// and later expectations would be checked against the wrong line.
const char* kQueries[] = {"prefs", "events", "state", "find", "notifications"};

struct RunResult {
  int status = -1;
  std::vector<std::string> out;
  std::string err;
};

RunResult RunScript(const fs::path& script, const std::string& args, const fs::path& data) {
  fs::path errFile = data.string() + ".stderr";
  // args goes to the shell as it stands, so the caller must have quoted its words already.
  std::string cmd = std::string(CHAINTUG_BINARY_DIR) + "/app/chaintug/chaintug --headless --data '" + data.string() +
                    "' --script '" + script.string() + "' " + args + " 2>'" + errFile.string() + "'";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  std::string all;
  char buf[8192];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) all.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream is(all);
  for (std::string line; std::getline(is, line);)
    if (!line.empty()) r.out.push_back(line);
  std::ifstream ef(errFile);
  r.err.assign(std::istreambuf_iterator<char>(ef), {});
  return r;
}

// An unknown operator gives false, so a misspelt one fails its expectation. The ordering operators
// work on numbers only and compare them as doubles.
bool Compare(const json& got, const std::string& op, const json& want) {
  if (op == "==") return got == want;
  if (op == "!=") return got != want;
  if (op == "contains") {
    // For a string this is a substring search; for an array one element must equal the wanted
    // value as a whole.
    if (got.is_string() && want.is_string())
      return got.get<std::string>().find(want.get<std::string>()) != std::string::npos;
    if (got.is_array()) return std::find(got.begin(), got.end(), want) != got.end();
    return false;
  }
  if (!got.is_number() || !want.is_number()) return false;
  double g = got.get<double>(), w = want.get<double>();
  if (op == "<") return g < w;
  if (op == "<=") return g <= w;
  if (op == ">") return g > w;
  if (op == ">=") return g >= w;
  return false;
}

// "NAME" or "NAME key=value ...": an event of that name whose parameters hold every pair.
bool HasEvent(const json& events, const std::string& spec) {
  if (!events.contains("events")) return false;
  std::istringstream in(spec);
  std::string name;
  in >> name;
  // Words are split at spaces and then at the first '=', so a value may hold '=' but no space:
  // "Buy item=a=b" wants item to be "a=b". Words without '=' are ignored.
  std::vector<std::pair<std::string, std::string>> want;
  for (std::string kv; in >> kv;)
    if (const size_t eq = kv.find('='); eq != std::string::npos) want.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
  for (auto& e : events["events"]) {
    if (e.value("name", "") != name) continue;
    const json params = e.value("params", json::object());
    bool all = true;
    for (auto& [k, v] : want) {
      // Values that are not strings are compared by their JSON text, so 2 matches "2" and true
      // matches "true". A missing parameter counts as null.
      const json got = params.contains(k) ? params[k] : json();
      all = all && (got.is_string() ? got.get<std::string>() == v : got.dump() == v);
    }
    if (all) return true;
  }
  return false;
}

std::vector<fs::path> Scripts() {
  std::vector<fs::path> out;
  fs::path dir = fs::path(CHAINTUG_SOURCE_DIR) / "tests/scenarios";
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".script") out.push_back(e.path());
  // A directory is listed in no fixed order; sorting keeps the order of the tests stable.
  std::sort(out.begin(), out.end());
  return out;
}

class Scenario : public ::testing::TestWithParam<fs::path> {};

}  // namespace

TEST_P(Scenario, Runs) {
  fs::path script = GetParam();
  std::ifstream in(script);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);

  std::string args;
  int wantExit = 0;
  for (auto& l : lines) {
    if (l.rfind("# args:", 0) == 0) {
      std::istringstream is(l.substr(7));
      for (std::string w; is >> w;) {
        // A relative word with a slash is taken as a path beside the script: "data/a.json" becomes
        // data/a.json under the script's folder. Words starting with "--" are left alone, even
        // with a path inside.
        if (w.rfind("--", 0) != 0 && w.find('/') != std::string::npos && !fs::path(w).is_absolute())
          w = (script.parent_path() / w).string();
        args += " '" + w + "'";
      }
    }
    if (l.rfind("# exit:", 0) == 0) wantExit = std::stoi(l.substr(7));
  }
  fs::path data = fs::path(::testing::TempDir()) / ("scenario_" + script.stem().string());
  fs::remove_all(data);
  RunResult r = RunScript(script, args, data);
  EXPECT_EQ(r.status, wantExit) << r.err;

  int queries = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string l = lines[i];
    // Only the text before '#' can be a command, so the expectation lines themselves do not count
    // as queries.
    std::string code = l.substr(0, l.find('#'));
    std::istringstream cs(code);
    std::string cmd;
    cs >> cmd;
    if (std::find(std::begin(kQueries), std::end(kQueries), cmd) != std::end(kQueries)) ++queries;
    auto ctx = script.filename().string() + ":" + std::to_string(i + 1);
    // The answer to the last query above the current line: after two queries it is r.out[1]. It is
    // null before the first query, or when the program printed fewer answers than that.
    auto latest = [&]() -> json {
      if (queries == 0 || static_cast<size_t>(queries) > r.out.size()) return json();
      return json::parse(r.out[static_cast<size_t>(queries - 1)], nullptr, false);
    };
    if (l.rfind("# expect ", 0) == 0) {
      std::istringstream is(l.substr(9));
      std::string ptr, op, rest;
      is >> ptr >> op;
      // The wanted value is the whole rest of the line, so JSON with spaces in it works, as in: #
      // expect /a/b == "x y".
      std::getline(is, rest);
      json want = json::parse(rest, nullptr, false);
      ASSERT_FALSE(want.is_discarded()) << ctx << ": bad expected value";
      json got = latest();
      ASSERT_FALSE(got.is_null()) << ctx << ": no query answer to check";
      json::json_pointer jp(ptr);
      // This must come before got[jp], which would add a missing object member as null instead of
      // failing.
      ASSERT_TRUE(got.contains(jp)) << ctx << ": " << ptr << " missing in " << got.dump();
      EXPECT_TRUE(Compare(got[jp], op, want))
          << ctx << ": " << ptr << " is " << got[jp].dump() << ", wanted " << op << " " << want.dump();
    } else if (l.rfind("# expect-event ", 0) == 0) {
      EXPECT_TRUE(HasEvent(latest(), l.substr(15))) << ctx << ": no event " << l.substr(15);
    } else if (l.rfind("# expect-no-event ", 0) == 0) {
      // Belongs after an events query, because HasEvent is false for an answer without an "events"
      // member.
      EXPECT_FALSE(HasEvent(latest(), l.substr(18))) << ctx << ": unexpected event " << l.substr(18);
    } else if (l.rfind("# stderr-contains ", 0) == 0) {
      // Searches the stderr of the whole run, wherever the line stands in the script.
      EXPECT_NE(r.err.find(l.substr(18)), std::string::npos) << ctx << ": stderr was " << r.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Console, Scenario, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<fs::path>& i) {
                           // GoogleTest allows only letters, digits and underscores here, so
                           // "a-b.c" becomes "a_b_c". Names must also be unique: stems that differ
                           // only in such characters would clash.
                           std::string n = i.param.stem().string();
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
