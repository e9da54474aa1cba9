/*
 * Builds plays by hand and checks what the balance tools make of them. One fixture of plays goes
 * through BalanceReport to CSV and HTML and through BalanceTable to counts. Small readers in the
 * anonymous namespace then take the output apart again, so expectations can be worked out from the
 * plays themselves. The remaining tests drive BalanceBot with invented views of a pull and check
 * the axis arithmetic of SvgChart. The tests share no state, and the one that writes to disk uses
 * a folder of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/balance/BalanceBot.h"
#include "bench/balance/BalanceReport.h"
#include "bench/balance/BalanceTable.h"
#include "bench/balance/SvgChart.h"

namespace {

// Derives every figure from the arguments, so a test can predict any cell without storing it. Only
// Finish counts as won; the other kinds all become Lost.
Play MakePlay(const std::string& config, const std::string& bot, int run, int level, int attempt, PlayKind kind) {
  Play p;
  p.config = config, p.bot = bot, p.run = run, p.level = level, p.attempt = attempt;
  // The attempt is part of the seed, so a retry differs from the play it repeats: run 0, level 2
  // gives 1002 at attempt 0 and 8921 at attempt 1.
  p.seed = static_cast<uint32_t>(1000 + 97 * run + level + 7919 * attempt);
  p.kind = kind;
  p.result = kind == PlayKind::Finish ? PlayResult::Won : PlayResult::Lost;
  p.matchSeconds = 10.f + level + 5.f * run;
  p.levelSeconds = p.matchSeconds + (p.result == PlayResult::Won ? 6.f : 0.f);
  p.coinsBefore = 40 * level;
  p.coinsAfter = p.coinsBefore + (p.result == PlayResult::Won ? 75 : 20);
  // Integer division raises the upgrades in steps: level 2 has strength 2 and chain 1, level 6 has
  // strength 4 and chain 3.
  p.strength = 1 + level / 2, p.chain = 1 + level / 3;
  p.chainResistance = 9000.f + 500.f * level;
  // Only a torn chain peaks above its resistance, by 100; other endings stop at 60% of it.
  p.peakTension = kind == PlayKind::Tear ? p.chainResistance + 100.f : 0.6f * p.chainResistance;
  p.multiplier = p.result == PlayResult::Won ? 3 : 1;
  return p;
}

// Two bots, levels 1-3 and 6 (boss levels are never played), two runs, every kind of ending, and
// a lost level retried.
std::vector<Play> Fixture(const std::string& config = "shipped") {
  using K = PlayKind;
  // The order matters: the CSV test takes the retried level 2 by its index, 2. The careful bot has
  // 9 plays with 5 wins, the idle bot 8 plays and no win; the percentages and counts expected
  // below come from these numbers, so adding or changing a play shifts them.
  return {MakePlay(config, "careful", 0, 1, 0, K::Finish),
          MakePlay(config, "careful", 0, 2, 0, K::Tear),
          MakePlay(config, "careful", 0, 2, 1, K::Finish),
          MakePlay(config, "careful", 0, 3, 0, K::Finish),
          MakePlay(config, "careful", 0, 6, 0, K::OpponentFinish),
          MakePlay(config, "careful", 1, 1, 0, K::Finish),
          MakePlay(config, "careful", 1, 2, 0, K::Finish),
          MakePlay(config, "careful", 1, 3, 0, K::Timeout),
          MakePlay(config, "careful", 1, 6, 0, K::Other),
          MakePlay(config, "idle", 0, 1, 0, K::OpponentFinish),
          MakePlay(config, "idle", 0, 2, 0, K::OpponentFinish),
          MakePlay(config, "idle", 0, 3, 0, K::OpponentFinish),
          MakePlay(config, "idle", 0, 6, 0, K::Timeout),
          MakePlay(config, "idle", 1, 1, 0, K::OpponentFinish),
          MakePlay(config, "idle", 1, 2, 0, K::Tear),
          MakePlay(config, "idle", 1, 3, 0, K::OpponentFinish),
          MakePlay(config, "idle", 1, 6, 0, K::OpponentFinish)};
}

// Walks the line once, appending to the last field and opening a new one at each comma outside
// quotes. It starts with one empty field, so an empty line yields one field rather than none.
std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Inside quotes a doubled quote stands for one literal quote, and the extra step skips its
    // second half. This must be tested before the plain quote case, which would otherwise end the
    // quoted part there.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += '"', ++i;
    else if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Rows are cut at line breaks before quotes are looked at, so a field may hold commas and quotes
// but no line break. A final newline adds no empty row.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(SplitCsvLine(line));
  return rows;
}

// Every element closed in order, every attribute quoted, every '&' an entity: the page parses as
// XML, so any browser reads it the same way. Returns the first problem, or "".
std::string XmlProblem(const std::string& s) {
  // Names of the elements still open, innermost last; a closing tag must match the last one.
  std::vector<std::string> open;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      // Only these four named entities pass. Without a semicolon the entity is taken as empty,
      // which fails the comparison too.
      const size_t semi = s.find(';', i);
      const std::string e = semi == std::string::npos ? "" : s.substr(i, semi - i + 1);
      if (e != "&amp;" && e != "&lt;" && e != "&gt;" && e != "&quot;") return "bare & at " + std::to_string(i);
      continue;
    }
    if (s[i] == '>') return "bare > at " + std::to_string(i);
    if (s[i] != '<') continue;
    const size_t end = s.find('>', i);
    if (end == std::string::npos) return "unclosed tag at " + std::to_string(i);
    const std::string tag = s.substr(i + 1, end - i - 1);
    // Jumps to the tag's closing bracket, which the loop then steps over; otherwise it would be
    // reported as a bare one.
    i = end;
    if (tag.rfind("!DOCTYPE", 0) == 0) continue;
    if (tag.find('<') != std::string::npos) return "'<' inside tag " + tag;
    size_t quotes = 0;
    for (char c : tag) quotes += c == '"';
    // The tag was cut at the first '>', so one inside an attribute value usually shows up here as
    // an odd number of quotes.
    if (quotes % 2) return "unbalanced quotes in " + tag;
    if (tag[0] == '/') {
      const std::string name = tag.substr(1);
      if (open.empty() || open.back() != name)
        return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
      open.pop_back();
    } else if (tag.back() != '/') {
      // Keeps the name without its attributes, since the closing tag repeats only the name. Tags
      // ending in a slash close themselves and are never pushed.
      open.push_back(tag.substr(0, tag.find_first_of(" \n")));
    }
  }
  return open.empty() ? "" : "<" + open.back() + "> never closed";
}

// Cuts each chart from its opening tag up to, but not including, its closing one, in page order.
// Charts must not be nested, as the first closing tag ends the piece.
std::vector<std::string> Svgs(const std::string& html) {
  std::vector<std::string> out;
  for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1))
    out.push_back(html.substr(at, html.find("</svg>", at) - at));
  return out;
}

// Moves on by one character after a match, so overlapping matches count separately: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(BalanceReportTest, CsvHoldsOnePlayARowInTheStatedColumns) {
  // The configuration name holds a comma and quotes, so the columns line up only if the writer
  // quotes the field and doubles the quotes inside it.
  std::vector<Play> plays = Fixture("trial, \"hard\"");
  const auto rows = ParseCsv(BalanceReport(plays).Csv());
  // One row more than the plays, for the header; play n is therefore found in row n + 1.
  ASSERT_EQ(rows.size(), plays.size() + 1);
  EXPECT_EQ(rows[0], BalanceReport::CsvColumns());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"config", "bot", "run", "level", "attempt", "seed", "result", "kind",
                                               "match_s", "level_s", "coins_before", "coins_after", "strength", "chain",
                                               "chain_resistance", "peak_tension", "multiplier"}));
  for (const auto& r : rows) ASSERT_EQ(r.size(), rows[0].size());
  // The retried level 2 of the careful bot's first run: torn, then won.
  const Play& won = plays[2];
  // Traced through MakePlay: 10 + 2 = 12 s of match and 6 more for the level, coins 40 x 2 = 80
  // and 75 won, resistance 9000 + 1000, and 60% of that as peak tension.
  EXPECT_EQ(rows[3],
            (std::vector<std::string>{"trial, \"hard\"", "careful", "0", "2", "1", std::to_string(won.seed), "won",
                                      "finish", "12.00", "18.00", "80", "155", "2", "1", "10000", "6000", "3"}));
  EXPECT_EQ(rows[2][6], "lost");
  EXPECT_EQ(rows[2][7], "tear");
  // The torn play peaks 100 above its resistance of 10000.
  EXPECT_EQ(rows[2][15], "10100");
}

// The CSV's rows, counted per level, give the table's rows: the two are made from the same plays.
TEST(BalanceReportTest, CsvRowsAddUpToTheTable) {
  const std::vector<Play> plays = Fixture();
  const BalanceTable table(plays);
  // Keyed by bot and level, so runs and retries fall together as they do in the table. The
  // configuration is left out because this fixture has only one.
  std::map<std::tuple<std::string, int>, std::map<std::string, int>> counted;
  const auto rows = ParseCsv(BalanceReport(plays).Csv());
  for (size_t i = 1; i < rows.size(); ++i) {
    // Columns 1, 3 and 7 are the bot, the level and the kind of ending.
    auto& c = counted[{rows[i][1], std::stoi(rows[i][3])}];
    c["plays"]++;
    c[rows[i][7]]++;
  }
  // Two bots on four levels make eight rows. With the sizes equal, a table row missing from the
  // CSV would fail below on its play count.
  ASSERT_EQ(table.rows().size(), counted.size());
  for (const auto& r : table.rows()) {
    auto& c = counted[{r.bot, r.level}];
    SCOPED_TRACE(r.bot + " level " + std::to_string(r.level));
    EXPECT_EQ(r.plays, c["plays"]);
    // A kind that never occurred on this level is created as zero by the lookup, which is the
    // count the table must show.
    EXPECT_EQ(r.wins, c["finish"]);
    EXPECT_EQ(r.tears, c["tear"]);
    EXPECT_EQ(r.opponentFinishes, c["opponent_finish"]);
    EXPECT_EQ(r.timeouts, c["timeout"]);
    EXPECT_EQ(r.others, c["other"]);
  }
  // Level 2 of the careful bot: two level slots, both cleared, in three plays.
  const BalanceTable::Row* two = table.Find("shipped", "careful", 2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->clears, 2);
  EXPECT_EQ(two->cleared, 2);
  // The rate is taken over plays, not level slots: the torn first try counts, so two wins in three
  // plays.
  EXPECT_NEAR(two->winRate(), 2.0 / 3.0, 1e-9);
  // The printed table: a row per level and bot, and the losses by kind from level 5 on.
  const std::string text = table.Text();
  EXPECT_EQ(Count(text, "\n    1  "), 2u);
  EXPECT_EQ(Count(text, "\n    6  "), 2u);
  // Of levels 5 and 6 only 6 was played, twice. A zero count of tears is printed, while the
  // "other" part is left out when there is none.
  EXPECT_NE(text.find("idle levels 5-6: won 0%, lost 100% (tears 0, opponent finishes 1, time-outs 1)"),
            std::string::npos)
      << text;
  // Five wins in nine plays are 55.6%, and the four losses, one of each kind, are 44.4%.
  EXPECT_NE(text.find("careful levels 1-6: won 56%, lost 44% (tears 1, opponent finishes 1, time-outs 1, other 1)"),
            std::string::npos)
      << text;
}

TEST(BalanceReportTest, PageIsWellFormedWithOneSvgPerChartAndNothingFetched) {
  // The name contains the characters that markup reserves, so any place that prints it unescaped
  // breaks the well-formedness check or the search for the raw name further down.
  const std::string html = BalanceReport(Fixture("<a&b>")).Html("balance --levels 6 --runs 2");
  EXPECT_EQ(XmlProblem(html), "");
  const auto svgs = Svgs(html);
  // Must stop the test on a mismatch, because the loop and the fixed indexes below rely on the
  // charts matching the ids one to one and in order.
  ASSERT_EQ(svgs.size(), BalanceReport::ChartIds().size());
  for (size_t i = 0; i < svgs.size(); ++i) {
    SCOPED_TRACE(BalanceReport::ChartIds()[i]);
    EXPECT_NE(svgs[i].find("id=\"" + BalanceReport::ChartIds()[i] + "\""), std::string::npos);
    EXPECT_NE(svgs[i].find("<title>"), std::string::npos);
    EXPECT_NE(svgs[i].find(">level</text>"), std::string::npos);  // the x axis label
  }
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("src="), std::string::npos);
  EXPECT_EQ(html.find("href"), std::string::npos);
  EXPECT_EQ(Count(html, "http"), svgs.size());  // only the SVG namespace
  EXPECT_EQ(html.find("<a&b>"), std::string::npos);
  // Legends and units: the bots in the win-rate chart, the loss kinds, the seconds and kilonewtons.
  EXPECT_NE(svgs[0].find("careful bot"), std::string::npos);
  EXPECT_NE(svgs[0].find("idle bot"), std::string::npos);
  EXPECT_NE(svgs[0].find("plays won (%)"), std::string::npos);
  // Plays lost the same way on one level share a bar part. The idle bot's eight losses therefore
  // make six parts: one on level 1, two on level 2, one on level 3 and two on level 6.
  EXPECT_NE(svgs[1].find("opponent's finish"), std::string::npos);
  EXPECT_NE(svgs[1].find("chain torn"), std::string::npos);
  EXPECT_NE(svgs[2].find("match length (s)"), std::string::npos);
  EXPECT_NE(svgs[3].find("upgrade level"), std::string::npos);
  EXPECT_NE(svgs[4].find("tension (kN)"), std::string::npos);
  // One bar part per kind of loss on a level (wins draw none): 4 for the careful bot, 6 for the
  // idle one, and the legend's four swatches.
  EXPECT_EQ(Count(svgs[1], "<rect x="), 14u);
}

// Two configurations: every chart draws both, side by side, on the same value scale.
TEST(BalanceReportTest, CompareDrawsBothConfigurationsSideBySide) {
  std::vector<Play> plays = Fixture("shipped");
  for (Play p : Fixture("ai_torque.json")) {
    // Stretches only the second configuration, so that a scale chosen per panel would differ
    // between the two and be noticed.
    p.matchSeconds *= 3;
    plays.push_back(p);
  }
  const std::string one = BalanceReport(Fixture("shipped")).Html("");
  const std::string html = BalanceReport(plays).Html("");
  EXPECT_EQ(XmlProblem(html), "");
  const auto svgs = Svgs(html), single = Svgs(one);
  ASSERT_EQ(svgs.size(), BalanceReport::ChartIds().size());
  for (size_t i = 0; i < svgs.size(); ++i) {
    SCOPED_TRACE(BalanceReport::ChartIds()[i]);
    EXPECT_GE(Count(svgs[i], "shipped"), 1u);
    EXPECT_GE(Count(svgs[i], "ai_torque.json"), 1u);
    // Compared with a page made from one configuration alone, so the test need not know how many
    // panels a chart has.
    EXPECT_EQ(Count(svgs[i], "class=\"panel\""), 2 * Count(single[i], "class=\"panel\""));
  }
  // The match-length panels share their scale: the longest play (3 x 21 s) sets both tops at 100 s,
  // where the shipped plays alone end at 25 s.
  EXPECT_EQ(Count(svgs[2], ">100</text>"), 2u);
  EXPECT_EQ(Count(single[2], ">25</text>"), 1u);
  // The summary has a row per configuration and bot.
  EXPECT_EQ(Count(html, "<tr><td>"), 4u);
}

TEST(BalanceReportTest, WritesBothFilesAndSaysWhenItCannot) {
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal clears leftovers of an earlier process with the same id.
  const auto dir = std::filesystem::temp_directory_path() / ("balance-report-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  // Neither the folder nor its parent exists at this point, so Write has to create both.
  ASSERT_TRUE(BalanceReport(Fixture()).Write(dir / "out", "", &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "plays.csv"));
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "report.html"));
  // A file where the folder should be.
  std::ofstream(dir / "file") << "x";
  // The path is now an ordinary file, so no folder can be made there; the message has to name it.
  EXPECT_FALSE(BalanceReport(Fixture()).Write(dir / "file", "", &error));
  EXPECT_NE(error.find("file"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(BalanceBotTest, ThumbsHoldAsTheirNamesSay) {
  struct Case {
    BalanceBot::Kind kind;
    float t;
    bool warning;
    float force;
    bool hold;
  };
  using K = BalanceBot::Kind;
  // The rhythm thumb holds 1.5 s and rests 1 s, whatever the warning says. At 6.1 s it is 1.1 s
  // into its third round and holds; at 6.6 s it is 1.6 s in and rests. The greedy thumb ignores
  // the warning as well.
  const Case cases[] = {
      {K::Rhythm, 0.f, false, 0, true},    {K::Rhythm, 1.49f, false, 0, true}, {K::Rhythm, 1.51f, false, 0, false},
      {K::Rhythm, 2.49f, false, 0, false}, {K::Rhythm, 2.51f, false, 0, true}, {K::Rhythm, 6.1f, true, 9000, true},
      {K::Rhythm, 6.6f, false, 0, false},  {K::Idle, -1.f, false, 0, false},   {K::Idle, 3.f, false, 0, false},
      {K::Greedy, 3.f, true, 9000, true},
  };
  for (const Case& c : cases) {
    // A new bot for each case, so no thumb carries over what it decided in the one before.
    BalanceBot bot(c.kind);
    bot.Reset();
    BalanceBot::View v;
    v.pullSeconds = c.t, v.warningShown = c.warning, v.chainForce = c.force, v.chainResistance = 10000;
    EXPECT_EQ(bot.Hold(v), c.hold) << bot.name() << " at " << c.t;
  }
  // The careful thumb lets go at the warning and holds again only below half the resistance.
  BalanceBot careful(K::Careful);
  // The same bot is asked three times on purpose, because its answer depends on the earlier ones.
  // At 8000 it stays off even after the warning has gone, and 4900 is the first force below half
  // of 10000.
  careful.Reset();
  BalanceBot::View v;
  v.chainResistance = 10000;
  v.chainForce = 8000, v.warningShown = true;
  EXPECT_FALSE(careful.Hold(v));
  v.warningShown = false;
  EXPECT_FALSE(careful.Hold(v));
  v.chainForce = 4900;
  EXPECT_TRUE(careful.Hold(v));
  for (K k : BalanceBot::All()) EXPECT_EQ(BalanceBot::Parse(BalanceBot::Name(k)), k);
  EXPECT_FALSE(BalanceBot::Parse("lazy"));
}

TEST(SvgChartTest, AxesEndOnRoundNumbers) {
  // Zero still gives a ceiling of 1, so an axis never has zero height.
  const std::pair<double, double> ceilings[] = {{0, 1},    {0.8, 1},      {7, 10},       {23, 25},
                                                {61, 100}, {9100, 10000}, {12000, 20000}};
  for (auto [v, want] : ceilings) EXPECT_DOUBLE_EQ(SvgChart::NiceCeiling(v), want) << v;
  EXPECT_EQ(SvgChart::Ticks(0, 100, 5), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  // Ticks are multiples of the step that lie inside the range, not offsets from its start: a span
  // of 30 in 15 parts gives steps of 2, beginning at 2 rather than 0.5.
  EXPECT_EQ(SvgChart::Ticks(0.5, 30.5, 15),
            (std::vector<double>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}));
}
