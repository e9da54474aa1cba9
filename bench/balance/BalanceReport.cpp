/*
 * Turns a list of finished plays into a CSV with a row per play and an HTML page with a summary
 * table and five inline SVG charts. Write() is the outermost step: it calls Csv() and Html(), and
 * Html() calls the table and chart methods in page order. Each of those builds its own
 * BalanceTable and Scope from the same plays, so they share no state but the list and agree on
 * configurations, bots and level range. The list is held by reference and has to outlive the
 * report.
 */
#include "bench/balance/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "bench/balance/BalanceTable.h"
#include "bench/balance/SvgChart.h"

namespace {

using Style = SvgChart::Style;

// The order is shared by three places: these kinds, the labels below and the bar values in
// LossesChart(). Changing one alone would give bars the wrong colour or label.
const PlayKind kLossKinds[] = {PlayKind::Tear, PlayKind::OpponentFinish, PlayKind::Timeout, PlayKind::Other};
const char* const kLossLabels[] = {"chain torn", "opponent's finish", "time-out (150 s)", "other"};

// Quotes a field only when it holds a comma, a quote or a newline, and doubles inner quotes: a,"b
// becomes "a,""b".
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string Fixed(double v, int digits) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

// What the charts of one report have in common: the panels to draw and the level range of the x
// axis.
struct Scope {
  std::vector<std::string> configs, bots;
  int firstLevel = 1, lastLevel = 1;
};

// Takes the level range from the plays themselves, starting from the first one so that a run from
// level 12 does not stretch down to 1. With no plays the range stays 1 to 1.
Scope ScopeOf(const std::vector<Play>& plays, const BalanceTable& table) {
  Scope s;
  s.configs = table.configs();
  s.bots = table.bots();
  if (!plays.empty()) {
    s.firstLevel = s.lastLevel = plays.front().level;
    for (const Play& p : plays)
      s.firstLevel = std::min(s.firstLevel, p.level), s.lastLevel = std::max(s.lastLevel, p.level);
  }
  return s;
}

// Two configurations stand side by side, one column each; a single one fills the same width, with
// the per-bot panels two to a row.
SvgChart MakeChart(const Scope& s, const std::string& id, const std::string& title, bool perBot) {
  const int configs = static_cast<int>(s.configs.size());
  if (configs > 1) return SvgChart(id, title, configs);
  if (perBot && s.bots.size() > 1) return SvgChart(id, title, 2);
  SvgChart chart(id, title, 1);
  if (!perBot) chart.SetPanelSize(2 * SvgChart::kPanelWidth, SvgChart::kPanelHeight + 60);
  return chart;
}

// Bots that share a value at a level sit side by side instead of on top of each other.
double Offset(const Scope& s, const std::string& bot) {
  // The shifts are centred on the level: four bots get -0.18, -0.06, 0.06 and 0.18, a single bot
  // gets 0.
  const size_t i = static_cast<size_t>(std::find(s.bots.begin(), s.bots.end(), bot) - s.bots.begin());
  return 0.12 * (static_cast<double>(i) - (static_cast<double>(s.bots.size()) - 1) / 2);
}

// Half a level of room on both sides keeps the first and last bars and the points shifted by
// Offset() inside the panel.
SvgChart::Axis LevelAxis(const Scope& s) { return {"level", s.firstLevel - 0.5, s.lastLevel + 0.5}; }

std::string PanelTitle(const Scope& s, const std::string& config, const std::string& bot = "") {
  // Names only what tells panels apart: "careful bot — shipped" with several configurations,
  // "careful bot" with one, and the bare configuration name when the panel has no bot.
  std::string t = bot.empty() ? "" : bot + " bot";
  if (s.configs.size() > 1) t += (t.empty() ? "" : " — ") + config;
  return t.empty() ? config : t;
}

}  // namespace

const std::vector<std::string>& BalanceReport::CsvColumns() {
  // The names have to stay in the order in which Csv() writes the values, as nothing else ties a
  // column to its field.
  static const std::vector<std::string> c = {"config",       "bot",         "run",      "level",   "attempt",
                                             "seed",         "result",      "kind",     "match_s", "level_s",
                                             "coins_before", "coins_after", "strength", "chain",   "chain_resistance",
                                             "peak_tension", "multiplier"};
  return c;
}

const std::vector<std::string>& BalanceReport::ChartIds() {
  // The position matters: the chart methods take their id by index, and Html() pairs the ids with
  // its array of charts in the same order.
  static const std::vector<std::string> ids = {"win-rate", "losses", "match-length", "run", "tension"};
  return ids;
}

std::string BalanceReport::BotColor(const std::string& bot) {
  static const std::map<std::string, std::string> c = {
      {"careful", "#1b9e77"}, {"greedy", "#d95f02"}, {"idle", "#7570b3"}, {"rhythm", "#e7298a"}};
  auto it = c.find(bot);
  // A bot without an entry is drawn in grey, so a new kind still shows up but shares its colour
  // with other unlisted ones.
  return it == c.end() ? "#666666" : it->second;
}

std::string BalanceReport::KindColor(PlayKind kind) {
  // Without a default case, a compiler that checks enum switches can point out a newly added kind.
  // The tear colour also marks the torn plays in TensionChart().
  switch (kind) {
    case PlayKind::Tear:
      return "#d62728";
    case PlayKind::OpponentFinish:
      return "#1f77b4";
    case PlayKind::Timeout:
      return "#9a9a9a";
    case PlayKind::Other:
      return "#bcbd22";
    case PlayKind::Finish:
      return "#2ca02c";
  }
  return "#888888";
}

std::string BalanceReport::Csv() const {
  std::string out;
  const auto& cols = CsvColumns();
  // The comma goes before each name but the first, so the line has no trailing separator. An empty
  // list of plays still gives this header.
  for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + cols[i];
  out += "\n";
  for (const Play& p : plays_) {
    // Only the configuration and bot are free text and need quoting; the rest are numbers or fixed
    // words. The order follows CsvColumns().
    out += CsvField(p.config) + "," + CsvField(p.bot) + "," + std::to_string(p.run) + "," + std::to_string(p.level) +
           "," + std::to_string(p.attempt) + "," + std::to_string(p.seed) + "," + PlayResultName(p.result) + "," +
           PlayKindName(p.kind) + "," + Fixed(p.matchSeconds, 2) + "," + Fixed(p.levelSeconds, 2) + "," +
           std::to_string(p.coinsBefore) + "," + std::to_string(p.coinsAfter) + "," + std::to_string(p.strength) + "," +
           std::to_string(p.chain) + "," + Fixed(p.chainResistance, 0) + "," + Fixed(p.peakTension, 0) + "," +
           std::to_string(p.multiplier) + "\n";
  }
  return out;
}

std::string BalanceReport::WinRateChart() const {
  const BalanceTable table(plays_);
  const Scope s = ScopeOf(plays_, table);
  SvgChart chart = MakeChart(s, ChartIds()[0], "Win rate by level", false);
  for (const std::string& bot : s.bots) chart.AddLegend(bot + " bot", BotColor(bot), Style::Line);
  for (const std::string& config : s.configs) {
    SvgChart::Panel& p = chart.AddPanel(PanelTitle(s, config));
    p.x = LevelAxis(s);
    // The fixed scale of 0 to 100 lets panels be compared by eye, whatever the rates in them.
    p.y = {"plays won (%)", 0, 100};
    for (const std::string& bot : s.bots) {
      SvgChart::Series se;
      se.color = BotColor(bot);
      for (const auto& r : table.rows())
        if (r.config == config && r.bot == bot) se.points.push_back({r.level + Offset(s, bot), 100.0 * r.winRate()});
      p.series.push_back(se);
    }
  }
  return chart.Svg();
}

std::string BalanceReport::LossesChart() const {
  const BalanceTable table(plays_);
  const Scope s = ScopeOf(plays_, table);
  SvgChart chart = MakeChart(s, ChartIds()[1], "Losses by kind", true);
  // The 4 is the length of kLossKinds and kLossLabels, and has to change with them.
  for (size_t k = 0; k < 4; ++k) chart.AddLegend(kLossLabels[k], KindColor(kLossKinds[k]), Style::Box);
  // The axis is sized by the plays of a row, not its losses, so a bar stack of losses cannot
  // outgrow it. One maximum serves all panels, and starting at 1 keeps the axis from having no
  // height.
  int most = 1;
  for (const auto& r : table.rows()) most = std::max(most, r.plays);
  // Bots outside and configurations inside: with two configurations as two columns, each row of
  // panels shows one bot under both.
  for (const std::string& bot : s.bots) {
    for (const std::string& config : s.configs) {
      SvgChart::Panel& p = chart.AddPanel(PanelTitle(s, config, bot));
      p.x = LevelAxis(s);
      p.y = {"plays lost", 0, SvgChart::NiceCeiling(most)};
      p.integerY = true;
      // Colours go in the order of the values pushed into the bars below.
      for (PlayKind k : kLossKinds) p.barColors.push_back(KindColor(k));
      for (const auto& r : table.rows())
        if (r.config == config && r.bot == bot)
          p.bars.push_back({static_cast<double>(r.level),
                            {static_cast<double>(r.tears), static_cast<double>(r.opponentFinishes),
                             static_cast<double>(r.timeouts), static_cast<double>(r.others)}});
    }
  }
  return chart.Svg();
}

std::string BalanceReport::LengthChart() const {
  const BalanceTable table(plays_);
  const Scope s = ScopeOf(plays_, table);
  SvgChart chart =
      MakeChart(s, ChartIds()[2], "Match length by level (from \"PULL!\" until the match is decided)", false);
  for (const std::string& bot : s.bots) chart.AddLegend(bot + " bot: average", BotColor(bot), Style::Line);
  chart.AddLegend("one play", "#777777", Style::Dots);
  double longest = 1;
  // The scale follows the longest single play, not the longest average, because the plays are
  // drawn as dots too.
  for (const Play& p : plays_) longest = std::max<double>(longest, p.matchSeconds);
  for (const std::string& config : s.configs) {
    SvgChart::Panel& p = chart.AddPanel(PanelTitle(s, config));
    p.x = LevelAxis(s);
    p.y = {"match length (s)", 0, SvgChart::NiceCeiling(longest)};
    for (const std::string& bot : s.bots) {
      SvgChart::Series dots;
      dots.style = Style::Dots;
      dots.color = BotColor(bot);
      // The dots get the same Offset() as the average, so a bot's plays stand in line with its own
      // average point.
      for (const Play& pl : plays_)
        if (pl.config == config && pl.bot == bot) dots.points.push_back({pl.level + Offset(s, bot), pl.matchSeconds});
      p.series.push_back(dots);
      SvgChart::Series avg;
      avg.color = BotColor(bot);
      for (const auto& r : table.rows())
        if (r.config == config && r.bot == bot) avg.points.push_back({r.level + Offset(s, bot), r.matchSeconds});
      p.series.push_back(avg);
    }
  }
  return chart.Svg();
}

std::string BalanceReport::RunChart() const {
  const BalanceTable table(plays_);
  const Scope s = ScopeOf(plays_, table);
  SvgChart chart = MakeChart(s, ChartIds()[3], "Coins and upgrade levels along a run (average over the runs)", true);
  const std::string coins = "#333333", strength = "#e6a100", chain = "#3a7bd5";
  chart.AddLegend("coins after the level (left)", coins, Style::Line);
  chart.AddLegend("strength level (right)", strength, Style::Step);
  chart.AddLegend("chain level (right)", chain, Style::Step, true);
  double most = 1, top = 1;
  // Strength and chain share the right axis, so its top is the higher of the two; coins have the
  // left axis to themselves.
  for (const auto& r : table.rows()) most = std::max(most, r.coins), top = std::max({top, r.strength, r.chain});
  for (const std::string& bot : s.bots) {
    for (const std::string& config : s.configs) {
      SvgChart::Panel& p = chart.AddPanel(PanelTitle(s, config, bot));
      p.x = LevelAxis(s);
      p.y = {"coins", 0, SvgChart::NiceCeiling(most)};
      p.right = {"upgrade level", 0, SvgChart::NiceCeiling(top)};
      SvgChart::Series c, st, ch;
      c.color = coins;
      st.style = Style::Step, st.color = strength, st.rightAxis = true;
      ch.style = Style::Step, ch.dashed = true, ch.color = chain, ch.rightAxis = true;
      // Points sit exactly on the level here, with no Offset(), because a panel holds a single
      // bot.
      for (const auto& r : table.rows()) {
        if (r.config != config || r.bot != bot) continue;
        c.points.push_back({r.level, r.coins});
        st.points.push_back({r.level, r.strength});
        ch.points.push_back({r.level, r.chain});
      }
      p.series = {c, st, ch};
    }
  }
  return chart.Svg();
}

std::string BalanceReport::TensionChart() const {
  const BalanceTable table(plays_);
  const Scope s = ScopeOf(plays_, table);
  SvgChart chart = MakeChart(s, ChartIds()[4], "The chain's peak tension against its tear resistance", true);
  const std::string peak = "#333333", resistance = "#1f77b4", held = "#8c8c8c";
  chart.AddLegend("average peak", peak, Style::Line);
  chart.AddLegend("tear resistance", resistance, Style::Line, true);
  chart.AddLegend("peak of a play that held", held, Style::Dots);
  chart.AddLegend("peak of a play that tore", KindColor(PlayKind::Tear), Style::Dots);
  double most = 1;
  // Forces are divided by 1000 for the kN axis, so 250000 is drawn at 250; the CSV keeps the
  // undivided value. Both peaks and resistances count, as either may be the higher.
  for (const Play& p : plays_) most = std::max<double>({most, p.peakTension / 1000.0, p.chainResistance / 1000.0});
  for (const std::string& bot : s.bots) {
    for (const std::string& config : s.configs) {
      SvgChart::Panel& p = chart.AddPanel(PanelTitle(s, config, bot));
      p.x = LevelAxis(s);
      p.y = {"tension (kN)", 0, SvgChart::NiceCeiling(most)};
      SvgChart::Series ok, torn, avg, r;
      ok.style = torn.style = Style::Dots;
      ok.color = held;
      torn.color = KindColor(PlayKind::Tear);
      avg.color = peak;
      r.dashed = true, r.markers = false, r.color = resistance;
      avg.markers = false;
      torn.dotRadius = 3.6;
      // Anything but a tear goes to the "held" dots, including plays lost by time-out or by the
      // opponent's finish.
      for (const Play& pl : plays_)
        if (pl.config == config && pl.bot == bot)
          (pl.kind == PlayKind::Tear ? torn : ok).points.push_back({pl.level, pl.peakTension / 1000.0});
      for (const auto& row : table.rows()) {
        if (row.config != config || row.bot != bot) continue;
        avg.points.push_back({row.level, row.peakTension / 1000.0});
        r.points.push_back({row.level, row.chainResistance / 1000.0});
      }
      p.series = {ok, torn, r, avg};
    }
  }
  return chart.Svg();
}

std::string BalanceReport::SummaryTable() const {
  const BalanceTable table(plays_);
  const Scope s = ScopeOf(plays_, table);
  // Splits the levels at 10: 1 to 20 gives 1–10 and 11–20. A run over 12 to 20 gives a first range
  // of 12 to 10, which is backwards and is skipped in both the header and the rows, so the columns
  // stay aligned.
  std::vector<std::pair<int, int>> ranges = {{s.firstLevel, std::min(s.lastLevel, 10)}};
  if (s.lastLevel > 10) ranges.push_back({std::max(s.firstLevel, 11), s.lastLevel});
  std::string h = "<table>\n<thead><tr><th>configuration</th><th>bot</th>";
  for (auto [from, to] : ranges)
    if (from <= to) h += "<th>won, levels " + std::to_string(from) + "–" + std::to_string(to) + "</th>";
  h += "<th>lost from level 5 on</th><th>tears</th><th>opponent's finish</th><th>time-outs</th><th>match "
       "length</th></tr></thead>\n<tbody>\n";
  // A range without plays shows a dash instead of dividing by zero.
  auto pct = [](int a, int b) { return b ? Fixed(100.0 * a / b, 0) + "%" : std::string("–"); };
  for (const std::string& config : s.configs) {
    for (const std::string& bot : s.bots) {
      h += "<tr><td>" + SvgChart::Escape(config) +
           "</td><td><span class=\"swatch\" style=\"background:" + BotColor(bot) + "\"></span>" +
           SvgChart::Escape(bot) + "</td>";
      for (auto [from, to] : ranges) {
        if (from > to) continue;
        const auto g = table.Summarise(config, bot, from, to);
        h += "<td>" + pct(g.wins, g.plays) + " <small>of " + std::to_string(g.plays) + "</small></td>";
      }
      // The loss share and the three kind columns come from this later range. A loss of kind Other
      // is in the share but has no column, so the columns can add up to less than the losses.
      const auto late = table.Summarise(config, bot, std::max(5, s.firstLevel), s.lastLevel);
      // The match length covers the whole level range, unlike the loss columns beside it.
      const auto all = table.Summarise(config, bot, s.firstLevel, s.lastLevel);
      h += "<td>" + pct(late.plays - late.wins, late.plays) + " <small>of " + std::to_string(late.plays) +
           "</small></td>";
      h += "<td>" + std::to_string(late.tears) + "</td><td>" + std::to_string(late.opponentFinishes) + "</td><td>" +
           std::to_string(late.timeouts) + "</td>";
      h += "<td>" + Fixed(all.shortest, 0) + "–" + Fixed(all.longest, 0) + " s <small>(avg " +
           Fixed(all.averageSeconds, 1) + ")</small></td></tr>\n";
    }
  }
  h += "</tbody>\n</table>\n";
  return h;
}

std::string BalanceReport::Html(const std::string& subtitle) const {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>chaintug balance report</title>\n"
      "<style>\nbody{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}\n"
      "h1{font-size:22px;margin:0 0 4px}\nh2{font-size:17px;margin:28px 0 6px}\np.sub{color:#555;margin:0 0 16px}\n"
      "table{border-collapse:collapse;background:#fff;font-size:13px}\nth,td{border:1px solid #ccc;padding:4px "
      "8px;text-align:left}\n"
      "th{background:#eee}\n.swatch{display:inline-block;width:10px;height:10px;margin-right:6px}\n"
      "section svg{border:1px solid #ddd;max-width:100%;height:auto}\n</style>\n</head>\n<body>\n";
  // The subtitle is escaped because it is free text from the caller and may hold characters that
  // mean something in HTML.
  h += "<h1>chaintug balance report</h1>\n<p class=\"sub\">" + SvgChart::Escape(subtitle) +
       "<br/>Every fifth level is a boss fight and is not played here; the lines break over it.</p>\n";
  h += "<h2>At a glance</h2>\n<p class=\"sub\">Losses by kind count the plays from level 5 on; the match length is "
       "from \"PULL!\" until "
       "the match is decided.</p>\n";
  h += SummaryTable();
  // The order has to match ChartIds(). The loop below runs over the ids, so a new id needs a chart
  // here or the index would pass the end of the array.
  const std::string charts[] = {WinRateChart(), LossesChart(), LengthChart(), RunChart(), TensionChart()};
  for (size_t i = 0; i < ChartIds().size(); ++i)
    h += "<section id=\"chart-" + ChartIds()[i] + "\">\n" + charts[i] + "</section>\n";
  h += "</body>\n</html>\n";
  return h;
}

bool BalanceReport::Write(const std::filesystem::path& dir, const std::string& subtitle, std::string* error) const {
  // With an error code the call reports failure without throwing, and a directory that already
  // exists is no failure.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  // Both texts are built before either file is opened. The CSV is written first, so it stays on
  // disk if the page then fails.
  const std::pair<std::filesystem::path, std::string> files[] = {{dir / "plays.csv", Csv()},
                                                                 {dir / "report.html", Html(subtitle)}};
  for (const auto& [path, text] : files) {
    // Binary mode keeps the newlines as they are on every platform.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // only then, such as on a full disk.
    f.close();
    if (!f) {
      if (error) *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}
