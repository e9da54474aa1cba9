// Headless balance run on the real game scene: bots play levels 1..N through the game manager
// (see BalanceRunner), a table row is printed per level and bot, and with --report a CSV of every
// play and an HTML page of charts are written (see BalanceReport).
//   balance [--levels N] [--runs K] [--first L] [--upgrades STRENGTH CHAIN] [--no-upgrades]
//           [--retry N] [--bot careful|greedy|idle|rhythm]... [--remote FILE] [--compare FILE]
//           [--report DIR] [--trace LEVEL] [--smoke]
// Without --bot every bot plays. --remote plays with a remote configuration file (the JSON the
// game takes); --compare FILE plays a second configuration and draws both side by side.
// Environment: CHAINTUG_DATA_DIR points at a copy of the data folder, BALANCE_REMOTE="k=v;k=v"
// adds remote values, BALANCE_FLAT_PAY pays wins without the bonus line, BALANCE_TRACE_ALL traces
// every frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/balance/BalanceBot.h"
#include "bench/balance/BalanceProgress.h"
#include "bench/balance/BalanceReport.h"
#include "bench/balance/BalanceRunner.h"
#include "bench/balance/BalanceTable.h"
#include "engine/core/Debug.h"
#include "game/core/RemoteConfigManager.h"
#include "platform/publisher/LocalRemoteConfig.h"

namespace {

int Usage(const char* why) {
  std::fprintf(
      stderr,
      "balance: %s\nusage: balance [--levels N] [--runs K] [--first L] [--upgrades STRENGTH CHAIN] [--no-upgrades]\n"
      "               [--retry N] [--bot careful|greedy|idle|rhythm]... [--remote FILE] [--compare FILE]\n"
      "               [--report DIR] [--trace LEVEL] [--smoke]\n",
      why);
  return 2;
}

// A remote configuration file as the game would take it: a JSON object of key -> value. A
// missing or malformed file stops the run (a typo must not quietly play the shipped data).
bool LoadConfig(const std::string& file, BalanceRunner::Config& config) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "balance: cannot read remote configuration %s\n", file.c_str());
    return false;
  }
  config.remote = nlohmann::json::parse(in, nullptr, false);
  if (config.remote.is_discarded() || !config.remote.is_object()) {
    std::fprintf(stderr, "balance: %s is not a JSON object of remote key -> value\n", file.c_str());
    return false;
  }
  // The same reading the game makes, for its warnings (lists and objects are ignored).
  platform::LocalRemoteConfig check(
      [](std::string_view m) { std::fprintf(stderr, "balance: %.*s\n", static_cast<int>(m.size()), m.data()); });
  check.LoadObject(config.remote, file);
  config.name = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
  return true;
}

// The report's re-read check of --smoke: one CSV row per play and one chart per item.
bool CheckReport(const std::string& dir, size_t plays) {
  std::ifstream csv(dir + "/plays.csv"), html(dir + "/report.html");
  size_t rows = 0;
  for (std::string line; std::getline(csv, line);) ++rows;
  std::string page((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
  size_t svgs = 0;
  for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++svgs;
  const bool ok = rows == plays + 1 && svgs == BalanceReport::ChartIds().size();
  if (!ok)
    std::fprintf(stderr, "balance: report holds %zu rows for %zu plays and %zu charts\n", rows ? rows - 1 : 0, plays,
                 svgs);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  BalanceRunner::Options o;
  o.traceAll = std::getenv("BALANCE_TRACE_ALL") != nullptr;
  o.flatPay = std::getenv("BALANCE_FLAT_PAY") != nullptr;
  bool smoke = false;
  std::vector<BalanceBot::Kind> bots;
  std::string reportDir, remoteFile, compareFile;
  std::string how = "balance";
  for (int i = 1; i < argc; ++i) how += std::string(" ") + argv[i];
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool more = i + 1 < argc;
    if (!std::strcmp(a, "--levels") && more) o.levels = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--runs") && more) o.runs = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--first") && more) o.first = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--upgrades") && i + 2 < argc) {
      o.startStrength = std::atoi(argv[++i]);
      o.startChain = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--no-upgrades")) o.buyUpgrades = false;
    else if (!std::strcmp(a, "--trace") && more) o.traceLevel = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--retry") && more) o.retry = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(a, "--bot") && more) {
      const auto k = BalanceBot::Parse(argv[++i]);
      if (!k) return Usage((std::string("unknown bot ") + argv[i]).c_str());
      bots.push_back(*k);
    } else if (!std::strcmp(a, "--report") && more) reportDir = argv[++i];
    else if (!std::strcmp(a, "--remote") && more) remoteFile = argv[++i];
    else if (!std::strcmp(a, "--compare") && more) compareFile = argv[++i];
    else if (!std::strcmp(a, "--smoke")) smoke = true;
    else return Usage((std::string("unknown option ") + a).c_str());
  }
  if (o.levels < 1 || o.runs < 1 || o.first < 1) return Usage("--levels, --runs and --first take a number from 1");
  if (bots.empty()) bots = BalanceBot::All();

  std::vector<BalanceRunner::Config> configs(1);
  if (!remoteFile.empty() && !LoadConfig(remoteFile, configs[0])) return 2;
  if (!compareFile.empty()) {
    configs.emplace_back();
    if (!LoadConfig(compareFile, configs[1])) return 2;
    if (configs[1].name == configs[0].name) configs[1].name = compareFile;
  }

  // CHAINTUG_DATA_DIR points a tuning trial at a copy of the data folder.
  const char* dataDir = std::getenv("CHAINTUG_DATA_DIR");
  RemoteConfigManager::SetDataDir(dataDir && *dataDir ? std::string(dataDir)
                                                      : std::string(CHAINTUG_SOURCE_DIR) + "/data");
  engine::Debug::SetEnabled(false);

  BalanceRunner runner(o);
  BalanceProgress progress(runner.LevelSlotsPerBot() * static_cast<int>(bots.size() * configs.size()));
  std::vector<Play> plays;
  for (const auto& config : configs) {
    for (BalanceBot::Kind bot : bots) {
      const size_t before = plays.size();
      std::vector<Play> got = runner.Run(config, bot, [&](int n) { progress.LevelDone(static_cast<int>(before) + n); });
      plays.insert(plays.end(), got.begin(), got.end());
    }
  }
  progress.Finish();

  const BalanceTable table(plays);
  std::fputs(table.Text().c_str(), stdout);
  std::fflush(stdout);
  int failures = 0;
  if (!reportDir.empty()) {
    std::string error;
    if (!BalanceReport(plays).Write(reportDir, how + (o.buyUpgrades ? "" : " (no upgrades bought)"), &error)) {
      std::fprintf(stderr, "balance: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "report: %s/report.html, %s/plays.csv\n", reportDir.c_str(), reportDir.c_str());
    if (smoke && !CheckReport(reportDir, plays.size())) ++failures;
  }
  // The smoke check: the careful bot wins something in the first ten levels.
  if (smoke) {
    for (const auto& config : configs) {
      const auto g = table.Summarise(config.name, "careful", 1, 10);
      if (g.plays > 0 && g.wins == 0) ++failures;
    }
  }
  return failures ? 1 : 0;
}
