#pragma once
#include <string>
#include <vector>

// Parsing of the text lists that tune the match ("5*5*5", "3-1", ...). A malformed item is skipped
// with a warning in the engine log, so a broken remote value never throws.
class MatchLists {
 public:
  // Integers separated by `sep`; empty items and items that are no integer are skipped.
  static std::vector<int> ParseInts(const std::string& text, char sep = '*');
  static std::vector<float> ParseFloats(const std::string& text, char sep = '*');
  // The raw items (no parsing).
  static std::vector<std::string> Split(const std::string& text, char sep);
  // Entry i of a list, or `fallback` when the list is too short.
  static int At(const std::vector<int>& v, int i, int fallback);
  static float At(const std::vector<float>& v, int i, float fallback);
  // "a-b" into min and max (either order). False when the item has fewer than two numbers.
  static bool ParsePair(const std::string& item, float& lo, float& hi);
  // Whole text as one integer or float; false when it is none (a float must also be finite).
  static bool ToInt(const std::string& text, int& out);
  static bool ToFloat(const std::string& text, float& out);
};
