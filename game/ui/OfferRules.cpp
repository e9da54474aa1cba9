/*
 * Computes what the offer and start-screen displays show from plain numbers and lookup callbacks,
 * without storing anything. ProgressionFor splits the zero-based level into a group, which decides
 * where the search for a locked car begins, and a position within it, which sets the bar. The
 * other functions depend neither on it nor on one another.
 */
#include "game/ui/OfferRules.h"

#include <cctype>
#include <climits>
#include <cmath>

OfferRules::Progression OfferRules::ProgressionFor(int tmpActiveLevel, const std::vector<int>& order,
                                                   const std::function<int(int)>& legendLock) {
  Progression p;
  if (tmpActiveLevel < 0) return p;
  p.fill = static_cast<float>(tmpActiveLevel % kLevelsPerCar) * 20.f / 100.f;
  p.target = p.fill + 0.2f;
  // Level 7 starts at slot 1 with fill 0.4 and target 0.6; cars whose status is not 0 are passed
  // over for the next one.
  for (size_t i = static_cast<size_t>(tmpActiveLevel / kLevelsPerCar); i < order.size(); ++i) {
    if (legendLock && legendLock(order[i]) == 0) {
      p.hasCar = true;
      p.car = order[i];
      break;
    }
  }
  p.won = p.hasCar && (tmpActiveLevel + 1) % kLevelsPerCar == 0;
  return p;
}

std::string OfferRules::PercentLabel(float fill) {
  // A hair of tolerance: twenty steps of 0.01 land a little under 0.2 in floats.
  return "%" + std::to_string(static_cast<int>(std::trunc(fill * 100.f + 1e-3f)));
}

int OfferRules::NewCarCount(int imageCount, const std::function<int(int)>& checkStatus) {
  int n = 0;
  for (int i = 0; i <= imageCount; ++i)
    if (checkStatus && checkStatus(i) == 0) ++n;
  return n;
}

OfferRules::StatBars OfferRules::StatBarsFor(const float s[3], int strengthLevel) {
  auto num = [](float v) {
    const float r = std::round(v);
    return std::fabs(v - r) < 1e-4f ? std::to_string(static_cast<long long>(r)) : std::to_string(v);
  };
  StatBars b;
  // Bars 0 and 1 take s[1] and s[0], in that swapped order. Bar 1 keeps the plain value while its
  // label shows the boosted one.
  b.bars[0] = s[1] / 300.f;
  b.bars[1] = s[0] / 1500.f;
  b.bars[2] = s[2] / 2500.f;
  b.labels[0] = num(s[1]) + "/" + "300";
  b.labels[2] = num(s[2]) + "/" + "2500";
  const float boosted = s[0] + 20.f * static_cast<float>(strengthLevel);
  b.bonusBar = boosted / 1500.f;
  b.labels[1] = num(boosted) + "/" + "1500";
  return b;
}

OfferRules::Strip OfferRules::StripFor(int storedLevel) {
  Strip s;
  const int m = storedLevel + 1;
  const int b = (m / kLevelsPerCar) * kLevelsPerCar;
  s.current = m;
  s.chest = m == b;
  // Stored level 4 is level 5 and shows boxes from 1 with the chest; stored level 5 starts the
  // next strip at 6.
  s.first = s.chest ? b - 4 : b + 1;
  return s;
}

std::optional<int> OfferRules::CustomLevelCounter(const std::string& typed) {
  size_t i = 0, e = typed.size();
  while (i < e && std::isspace(static_cast<unsigned char>(typed[i]))) ++i;
  while (e > i && std::isspace(static_cast<unsigned char>(typed[e - 1]))) --e;
  // Nine digits at most, so v cannot overflow.
  if (i == e || e - i > 9) return std::nullopt;
  long long v = 0;
  for (size_t k = i; k < e; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(typed[k]))) return std::nullopt;
    v = v * 10 + (typed[k] - '0');
  }
  if (v < 1 || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v - 1);
}

bool OfferRules::DecalsPopupDue(bool decalsShopLive, bool firstEnteredExists, int stickerLevel, int storedLevel) {
  return decalsShopLive && !firstEnteredExists && stickerLevel != 0 && storedLevel + 1 >= stickerLevel;
}
