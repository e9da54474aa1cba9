#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "bench/balance/BalancePlay.h"

// The balance run's report for designers: a CSV of every play and one self-contained HTML page
// (inline SVG, no script, nothing fetched) with a summary by level range and the charts below,
// each drawn once per configuration side by side when two configurations were played:
//   win rate by level for each bot; losses by kind; match length by level; coins and upgrade
//   levels along a run; the chain's peak tension against its resistance by level.
class BalanceReport {
 public:
  explicit BalanceReport(const std::vector<Play>& plays) : plays_(plays) {}

  static const std::vector<std::string>& CsvColumns();
  // The chart ids, in page order (each is one <svg> element).
  static const std::vector<std::string>& ChartIds();
  std::string Csv() const;
  // `subtitle`: how the run was made (the options), shown under the heading.
  std::string Html(const std::string& subtitle) const;
  // Writes DIR/plays.csv and DIR/report.html (DIR is created). False with a message on failure.
  bool Write(const std::filesystem::path& dir, const std::string& subtitle, std::string* error) const;

  static std::string BotColor(const std::string& bot);
  static std::string KindColor(PlayKind kind);

 private:
  std::string WinRateChart() const;
  std::string LossesChart() const;
  std::string LengthChart() const;
  std::string RunChart() const;
  std::string TensionChart() const;
  std::string SummaryTable() const;
  const std::vector<Play>& plays_;
};
