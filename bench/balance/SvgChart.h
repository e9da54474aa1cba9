#pragma once
#include <string>
#include <deque>
#include <utility>
#include <vector>

// A chart as one inline SVG element: a title, a legend, and one or more panels in a grid, each
// with its own title, axes (ticks, labels with units) and series: lines, dots or stacked bars,
// and an optional second value axis on the right. No script, no outside resources.
class SvgChart {
 public:
  enum class Style { Line, Step, Dots, Box };  // Box: a bar colour's legend swatch
  struct Series {
    Style style = Style::Line;
    std::string color;
    bool dashed = false;
    bool markers = true;  // a dot on every point of a line
    double dotRadius = 2.6;
    std::vector<std::pair<double, double>> points;  // (x, y), in the panel's units
    bool rightAxis = false;
  };
  // One stacked bar at x: its parts from the bottom up, coloured by `barColors`.
  struct Bar {
    double x = 0;
    std::vector<double> parts;
  };
  struct Axis {
    std::string label;  // with its unit, e.g. "win rate (%)"
    double from = 0, to = 1;
  };
  struct Panel {
    std::string title;
    Axis x, y, right;       // `right` is drawn when a series uses it
    bool integerX = true;   // x counts levels: whole-number ticks, a line breaks where levels are missing
    bool integerY = false;  // y counts plays: whole-number ticks
    std::vector<Series> series;
    std::vector<Bar> bars;
    std::vector<std::string> barColors;
    double barWidth = 0.7;  // in x units
  };

  SvgChart(std::string id, std::string title, int columns);
  // Panel size in pixels (kPanelWidth x kPanelHeight unless set).
  void SetPanelSize(int width, int height) { panelWidth_ = width, panelHeight_ = height; }
  Panel& AddPanel(std::string title);
  void AddLegend(std::string label, std::string color, Style style, bool dashed = false);
  std::string Svg() const;

  // "Nice" tick values covering [from, to]: 1, 2 or 5 times a power of ten apart.
  static std::vector<double> Ticks(double from, double to, int most);
  // The smallest nice upper bound at or above v (for an axis starting at 0).
  static double NiceCeiling(double v);
  static std::string Escape(const std::string& text);

  static constexpr int kPanelWidth = 460, kPanelHeight = 250;

 private:
  std::string PanelSvg(const Panel& p, int left, int top) const;
  // The legend's swatches and labels, wrapped to `width`; returns its height.
  int LegendSvg(int width, std::string& out) const;
  std::string id_, title_;
  int columns_;
  int panelWidth_ = kPanelWidth, panelHeight_ = kPanelHeight;
  std::deque<Panel> panels_;  // stable references for AddPanel
  struct LegendItem {
    std::string label, color;
    Style style;
    bool dashed;
  };
  std::vector<LegendItem> legend_;
};
