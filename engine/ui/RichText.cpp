/*
 * Splits marked-up text into runs in one left-to-right scan. Plain characters gather in a pending
 * buffer; a recognised tag first flushes them in the current style, then changes the colour stack,
 * the size stack or the bold counter. Strip reuses the same scan and joins the run texts.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>

#include "engine/ui/Font.h"

namespace engine {

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool RichText::ParseColor(const std::string& in, Color& out) {
  std::string s = in;
  // Drops one pair of matching quotes, so a quoted colour value works too.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  if (!s.empty() && s[0] == '#') {
    std::string h = s.substr(1);
    // Digits are checked up front because the conversions below use Hex without testing for -1.
    for (char c : h)
      if (Hex(c) < 0) return false;
    auto byte = [&](size_t i) { return Hex(h[i]) * 16 + Hex(h[i + 1]); };
    if (h.size() == 3) {
      // Multiplying by 17 repeats the digit: 8 becomes 136, which is hex 88.
      out = Color::FromRGBA8(Hex(h[0]) * 17, Hex(h[1]) * 17, Hex(h[2]) * 17);
      return true;
    }
    if (h.size() == 6 || h.size() == 8) {
      out = Color::FromRGBA8(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 255);
      return true;
    }
    return false;
  }
  std::string n = Lower(s);
  if (n == "red") out = Color::FromRGBA8(255, 0, 0);
  else if (n == "green") out = Color::FromRGBA8(0, 128, 0);
  else if (n == "blue") out = Color::FromRGBA8(0, 0, 255);
  else if (n == "yellow") out = Color::FromRGBA8(255, 255, 0);
  else if (n == "white") out = Color::white();
  else if (n == "black") out = Color::black();
  else if (n == "orange") out = Color::FromRGBA8(255, 165, 0);
  else return false;
  return true;
}

std::vector<TextRun> RichText::Parse(const std::string& s, Color base, bool baseBold) {
  std::vector<TextRun> runs;
  // The base entry is never popped, so back() stays valid and surplus closing tags change nothing.
  std::vector<Color> colors{base};
  int bold = baseBold ? 1 : 0;
  std::vector<float> sizes{0.f};
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r;
    // Runs end only at ASCII tag brackets, so a cut never splits a multi-byte character.
    r.text = DecodeUtf8(pending);
    r.color = colors.back();
    r.bold = bold > 0;
    r.size = sizes.back();
    runs.push_back(std::move(r));
    pending.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        std::string tag = s.substr(i + 1, close - i - 1);
        std::string lt = Lower(tag);
        bool handled = true;
        Color c;
        if (lt == "b") {
          flush();
          ++bold;
        } else if (lt == "/b") {
          flush();
          // Base bold is the floor: a closing tag cannot turn it off.
          if (bold > (baseBold ? 1 : 0)) --bold;
        } else if (lt == "i" || lt == "/i") {
          flush();
        } else if (lt.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
          flush();
          colors.push_back(c);
        } else if (lt == "/color") {
          flush();
          if (colors.size() > 1) colors.pop_back();
        } else if (lt.rfind("size=", 0) == 0 && std::atof(lt.c_str() + 5) > 0) {
          flush();
          // atof gives 0 for a non-number, so such a tag fails the condition above and shows as
          // written.
          sizes.push_back(static_cast<float>(std::atof(lt.c_str() + 5)));
        } else if (lt == "/size") {
          flush();
          if (sizes.size() > 1) sizes.pop_back();
        } else handled = false;
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown tag adds only its '<' and scanning resumes right after it. In "1 < 2 <b>x</b>"
    // the first '<' is therefore text while the later tags still work.
    pending += s[i++];
  }
  flush();
  return runs;
}

std::string RichText::Strip(const std::string& s) {
  std::string out;
  for (auto& r : Parse(s, Color::white(), false)) out += EncodeUtf8(r.text);
  return out;
}

}  // namespace engine
