/*
 * Converts text to numbers and booleans without using the locale for the numbers. The parsers trim
 * blanks first, and the numeric ones then require std::from_chars to use up the whole text.
 */
#include "platform/publisher/RemoteValueParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

std::string_view RemoteValueParser::Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The result is a view into the caller's text, so it is valid only as long as that text is.
  return text;
}

std::optional<int> RemoteValueParser::ParseInt(std::string_view text) {
  text = Trim(text);
  // std::from_chars does not accept a leading plus sign, so "+5" is passed on as "5".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so "12abc" yields 12 with end short of
  // the text's end and is refused. An out-of-range number sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> RemoteValueParser::ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // std::from_chars also reads texts such as "inf" and "nan", which are refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> RemoteValueParser::ParseBool(std::string_view text) {
  text = Trim(text);
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return std::nullopt;
}

}  // namespace platform
