/*
 * Builds a chart as SVG text by appending elements to a string. The caller first adds panels and
 * legend entries, then calls Svg, which renders the legend before anything else because its height
 * decides where the panels start. PanelSvg maps each panel's data units to pixels and draws in
 * paint order: grid and axes, bars, lines, then dots. Legend entries are not derived from the
 * series, so the caller has to keep their colours and styles in step.
 */
#include "bench/balance/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Panel insides: room for the value axes, the panel title and the x axis label.
constexpr int kLeft = 62, kRight = 56, kTop = 30, kBottom = 44;
// LegendSvg places its rows with these and Svg adds up the height with them, so both must use the
// same values.
constexpr int kTitleHeight = 30, kLegendRow = 20;

// Coordinates get one decimal, and a trailing ".0" is dropped to keep the text short: 12.34 gives
// 12.3 and 12.0 gives 12.
std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  std::string s = b;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// 12000 becomes 12k, 9000 stays 9000 and 0.25 stays 0.25. The tolerance lets a tick that repeated
// addition left slightly off a whole number still print as one.
std::string TickLabel(double v) {
  char b[32];
  if (std::fabs(v) >= 10000) std::snprintf(b, sizeof b, "%.0fk", v / 1000);
  else if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(b, sizeof b, "%.0f", v);
  else std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The leading space lets the result follow the previous attribute directly.
std::string Dash(bool dashed) { return dashed ? " stroke-dasharray=\"6 4\"" : ""; }

}  // namespace

// At least one column, since Svg divides by this number.
SvgChart::SvgChart(std::string id, std::string title, int columns)
    : id_(std::move(id)), title_(std::move(title)), columns_(std::max(1, columns)) {}

// The caller fills in axes and data through the returned reference; they are read when Svg runs,
// so changes made after that call do not reach its result.
SvgChart::Panel& SvgChart::AddPanel(std::string title) {
  panels_.emplace_back();
  panels_.back().title = std::move(title);
  return panels_.back();
}

void SvgChart::AddLegend(std::string label, std::string color, Style style, bool dashed) {
  legend_.push_back({std::move(label), std::move(color), style, dashed});
}

// Works byte by byte. The replaced characters are all ASCII, so multi-byte UTF-8 text passes
// through unchanged.
std::string SvgChart::Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Takes the power of ten at or below v and tries its multiples in rising order: 23 gives 25, and
// 37 skips 10, 20 and 25 to give 50.
double SvgChart::NiceCeiling(double v) {
  // Written as a negation so that NaN also ends up here, along with zero and negative values,
  // which have no usable logarithm.
  if (!(v > 0)) return 1;
  const double p = std::pow(10.0, std::floor(std::log10(v)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * p >= v - 1e-9 * p) return m * p;
  return 10 * p;
}

// Rounds the raw spacing up to a nice step. For 0 to 30 with most 8, the raw 3.75 becomes 5 and
// gives 0, 5 and so on to 30. The value most limits the intervals, not the ticks: 0 to 100 with 5
// gives six ticks.
std::vector<double> SvgChart::Ticks(double from, double to, int most) {
  std::vector<double> t;
  // An empty or reversed range yields one tick at its start, which also keeps zero out of the
  // logarithm below.
  if (!(to > from) || most < 1) return {from};
  const double raw = (to - from) / most;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * p;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) {
      step = m * p;
      break;
    }
  // Starts at the first multiple of the step inside the range, which need not be its start. The
  // small tolerances keep a tick at either end that rounding would otherwise push out.
  for (double v = std::ceil(from / step - 1e-9) * step; v <= to + 1e-9 * step; v += step)
    t.push_back(std::fabs(v) < 1e-12 ? 0 : v);
  return t;
}

std::string SvgChart::PanelSvg(const Panel& p, int left, int top) const {
  const double x0 = left + kLeft, x1 = left + panelWidth_ - kRight;
  const double y0 = top + panelHeight_ - kBottom, y1 = top + kTop;  // y0: the bottom
  // The lower bound on the divisor avoids dividing by zero when an axis has no extent. Unlike the
  // y mapping this does not clamp, so an x outside the axis lands outside the plot area.
  auto sx = [&](double x) { return x0 + (x - p.x.from) / std::max(1e-12, p.x.to - p.x.from) * (x1 - x0); };
  // Values beyond the axis are drawn on its edge. In a panel 250 high at top 0 the plot runs from
  // 206 up to 30, so 25 on an axis of 0 to 100 lands at 206 - 44 = 162.
  auto syAxis = [&](const Axis& a, double y) {
    const double t = std::clamp((y - a.from) / std::max(1e-12, a.to - a.from), 0.0, 1.0);
    return y0 + t * (y1 - y0);
  };
  std::string s;
  s += "<g class=\"panel\">\n";
  s += "<text x=\"" + Num((x0 + x1) / 2) + "\" y=\"" + Num(top + 18) +
       "\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"bold\">" + Escape(p.title) + "</text>\n";
  // Grid and the left value axis.
  for (double v : Ticks(p.y.from, p.y.to, 5)) {
    // A short range gets fractional steps: 0 to 2 gives 0, 0.5, 1, 1.5 and 2, of which 0, 1 and 2
    // are kept.
    if (p.integerY && std::fabs(v - std::round(v)) > 1e-9) continue;
    const double y = syAxis(p.y, v);
    s += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y) +
         "\" stroke=\"#e3e3e3\"/>\n";
    s += "<text x=\"" + Num(x0 - 6) + "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\" font-size=\"11\">" +
         TickLabel(v) + "</text>\n";
  }
  // The x axis: whole numbers only where x counts levels.
  const int mostX = p.integerX ? std::clamp(static_cast<int>(p.x.to - p.x.from), 1, 15) : 8;
  // For levels 1 to 30 mostX is 15 and the step 2, so the ticks are 2, 4 and so on to 30, with
  // none at level 1.
  for (double v : Ticks(p.x.from, p.x.to, mostX)) {
    if (p.integerX && std::fabs(v - std::round(v)) > 1e-9) continue;
    const double x = sx(v);
    s += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x) + "\" y2=\"" + Num(y0 + 4) +
         "\" stroke=\"#444\"/>\n";
    s += "<text x=\"" + Num(x) + "\" y=\"" + Num(y0 + 16) + "\" text-anchor=\"middle\" font-size=\"11\">" +
         TickLabel(v) + "</text>\n";
  }
  s += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y0) +
       "\" stroke=\"#444\"/>\n";
  s += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x0) + "\" y2=\"" + Num(y1) +
       "\" stroke=\"#444\"/>\n";
  s += "<text x=\"" + Num((x0 + x1) / 2) + "\" y=\"" + Num(y0 + 34) + "\" text-anchor=\"middle\" font-size=\"12\">" +
       Escape(p.x.label) + "</text>\n";
  // Both vertical labels are turned about their own anchor point, so the rotation does not move
  // them away from the axis.
  const double ly = (y0 + y1) / 2;
  s += "<text x=\"" + Num(left + 16) + "\" y=\"" + Num(ly) +
       "\" text-anchor=\"middle\" font-size=\"12\" transform=\"rotate(-90 " + Num(left + 16) + " " + Num(ly) + ")\">" +
       Escape(p.y.label) + "</text>\n";
  // One series on the right axis is enough to draw it; without one its range and label are
  // ignored.
  const bool right = std::any_of(p.series.begin(), p.series.end(), [](const Series& se) { return se.rightAxis; });
  if (right) {
    s += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y1) +
         "\" stroke=\"#444\"/>\n";
    for (double v : Ticks(p.right.from, p.right.to, 5))
      s += "<text x=\"" + Num(x1 + 6) + "\" y=\"" + Num(syAxis(p.right, v) + 4) + "\" font-size=\"11\">" +
           TickLabel(v) + "</text>\n";
    const double rx = left + panelWidth_ - 14;
    s += "<text x=\"" + Num(rx) + "\" y=\"" + Num(ly) +
         "\" text-anchor=\"middle\" font-size=\"12\" transform=\"rotate(90 " + Num(rx) + " " + Num(ly) + ")\">" +
         Escape(p.right.label) + "</text>\n";
  }
  // Stacked bars.
  const double bw = std::max(1.0, p.barWidth * (x1 - x0) / std::max(1e-12, p.x.to - p.x.from));
  // Each part starts where the previous one ended: parts 3, 0 and 2 draw 0 to 3 and 3 to 5. The
  // skipped part still uses up its index, so the later colours stay matched.
  for (const Bar& b : p.bars) {
    double base = 0;
    for (size_t i = 0; i < b.parts.size(); ++i) {
      if (b.parts[i] <= 0) continue;
      // SVG's y grows downwards, so yb, the upper edge, is the smaller value and the rectangle
      // starts there.
      const double ya = syAxis(p.y, base), yb = syAxis(p.y, base + b.parts[i]);
      const std::string& c = i < p.barColors.size() ? p.barColors[i] : "#888";
      s += "<rect x=\"" + Num(sx(b.x) - bw / 2) + "\" y=\"" + Num(yb) + "\" width=\"" + Num(bw) + "\" height=\"" +
           Num(ya - yb) + "\" fill=\"" + c + "\"/>\n";
      base += b.parts[i];
    }
  }
  // Series: the lines first, the dots of single plays over them.
  for (const Series& se : p.series) {
    if (se.style == Style::Dots) continue;
    const Axis& a = se.rightAxis ? p.right : p.y;
    std::string d;
    for (size_t i = 0; i < se.points.size(); ++i) {
      const double x = sx(se.points[i].first), y = syAxis(a, se.points[i].second);
      // Going from level 4 to level 6 is a step of 2, above 1.5, so the path starts a new piece
      // instead of drawing across the missing level.
      const bool gap = i > 0 && p.integerX && se.points[i].first - se.points[i - 1].first > 1.5;
      if (i == 0 || gap) d += (i ? " M" : "M") + Num(x) + " " + Num(y);
      else if (se.style == Style::Step) d += " H" + Num(x) + " V" + Num(y);
      else d += " L" + Num(x) + " " + Num(y);
    }
    if (d.empty()) continue;
    s +=
        "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + se.color + "\" stroke-width=\"2\"" + Dash(se.dashed) + "/>\n";
    // A point with gaps on both sides yields a bare move that draws no line; its marker is what
    // makes it visible.
    if (se.style == Style::Line && se.markers)
      for (auto [x, y] : se.points)
        s += "<circle cx=\"" + Num(sx(x)) + "\" cy=\"" + Num(syAxis(a, y)) + "\" r=\"2.4\" fill=\"" + se.color +
             "\"/>\n";
  }
  for (const Series& se : p.series) {
    if (se.style != Style::Dots) continue;
    const Axis& a = se.rightAxis ? p.right : p.y;
    for (auto [x, y] : se.points)
      s += "<circle cx=\"" + Num(sx(x)) + "\" cy=\"" + Num(syAxis(a, y)) + "\" r=\"" + Num(se.dotRadius) +
           "\" fill=\"" + se.color + "\" fill-opacity=\"0.6\"/>\n";
  }
  s += "</g>\n";
  return s;
}

// Text cannot be measured here, so an entry's width is estimated at 6.8 pixels per byte of label:
// 10 bytes take 24 + 68 + 18 = 110.
int SvgChart::LegendSvg(int width, std::string& s) const {
  double lx = 12;
  int rows = legend_.empty() ? 0 : 1;
  double ly = kTitleHeight + 12;
  for (const LegendItem& it : legend_) {
    const double w = 24 + 6.8 * static_cast<double>(it.label.size()) + 18;
    // An entry that is first in its row is never wrapped, so one wider than the chart does not
    // leave an empty row above it.
    if (lx > 12 && lx + w > width) lx = 12, ly += kLegendRow, ++rows;
    if (it.style == Style::Dots)
      s += "<circle cx=\"" + Num(lx + 9) + "\" cy=\"" + Num(ly - 4) + "\" r=\"4\" fill=\"" + it.color + "\"/>\n";
    else if (it.style == Style::Box)
      s += "<rect x=\"" + Num(lx + 3) + "\" y=\"" + Num(ly - 10) + "\" width=\"12\" height=\"12\" fill=\"" + it.color +
           "\"/>\n";
    else
      s += "<line x1=\"" + Num(lx) + "\" y1=\"" + Num(ly - 4) + "\" x2=\"" + Num(lx + 18) + "\" y2=\"" + Num(ly - 4) +
           "\" stroke=\"" + it.color + "\" stroke-width=\"3\"" + Dash(it.dashed) + "/>\n";
    s += "<text x=\"" + Num(lx + 24) + "\" y=\"" + Num(ly) + "\" font-size=\"12\">" + Escape(it.label) + "</text>\n";
    lx += w;
  }
  // An empty legend still returns the 8 pixels of spacing.
  return rows * kLegendRow + 8;
}

std::string SvgChart::Svg() const {
  // Two panels in a three-column chart make it two panels wide, and a chart without panels keeps
  // the width of one.
  const int cols = std::min<int>(columns_, std::max<int>(1, static_cast<int>(panels_.size())));
  // Rounds up, so 5 panels in 2 columns take (5 + 1) / 2 = 3 rows.
  const int rows = (static_cast<int>(panels_.size()) + columns_ - 1) / columns_;
  const int width = cols * panelWidth_;
  std::string legend;
  const int legendHeight = LegendSvg(width, legend);
  const int height = kTitleHeight + legendHeight + rows * panelHeight_;
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + Escape(id_) + "\" width=\"" +
                  std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                  std::to_string(width) + " " + std::to_string(height) +
                  "\" font-family=\"sans-serif\" role=\"img\">\n";
  s += "<title>" + Escape(title_) + "</title>\n";
  // Painted before everything else, because later SVG elements cover earlier ones.
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  s += "<text x=\"12\" y=\"22\" font-size=\"16\" font-weight=\"bold\">" + Escape(title_) + "</text>\n";
  s += legend;
  for (size_t i = 0; i < panels_.size(); ++i) {
    // Panels fill the grid row by row in the order they were added.
    const int c = static_cast<int>(i) % columns_, r = static_cast<int>(i) / columns_;
    s += PanelSvg(panels_[i], c * panelWidth_, kTitleHeight + legendHeight + r * panelHeight_);
  }
  s += "</svg>\n";
  return s;
}
