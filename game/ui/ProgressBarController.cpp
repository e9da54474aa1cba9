/*
 * Paints a strip of level boxes from one stored counter. Start decides whether the strip is shown
 * and which counter feeds it; Fill then turns that counter into numbers, colours, sprites and
 * scales through OfferRules::StripFor. SetLevelName works apart from both and only writes the map
 * title.
 */
#include "game/ui/ProgressBarController.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/ui/OfferRules.h"

using namespace engine;

void ProgressBarController::Awake() {
  if (!Instance) Instance = this;
}

void ProgressBarController::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void ProgressBarController::Start() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  // A missing RemoteConfigManager counts as the design being off, while the Valentine strip is
  // shown whatever the flag says.
  if (!(rc && rc->isLevelProgressBarActive) && !_isValentineDayProgress) {
    gameObject()->SetActive(false);
    return;
  }
  Fill(_isValentineDayProgress ? PrefKeys::ToyLevelEndPattern.Get() : PrefKeys::LevelCounter.Get());
}

void ProgressBarController::Fill(int storedLevel) {
  const OfferRules::Strip strip = OfferRules::StripFor(storedLevel);
  if (_shiningObject) _shiningObject->SetActive(strip.chest);
  if (_chestAnimator)
    if (auto* anim = _chestAnimator->GetComponent<Animator>()) anim->SetEnabled(strip.chest);
  // Boxes, texts and shadows are matched by index, and shorter text or shadow lists are tolerated.
  // With strip.first 6 and strip.current 8, boxes 6 and 7 look passed, 8 is enlarged, 9 and 10 are
  // upcoming.
  for (size_t k = 0; k < _levelBoxes.size(); ++k) {
    const int number = strip.first + static_cast<int>(k);
    if (k < _levelTexts.size() && _levelTexts[k]) _levelTexts[k]->text = std::to_string(number);
    Image* box = _levelBoxes[k].get();
    if (!box) continue;
    float scale = 1.f;
    if (number < strip.current) {
      box->color = _passLevelColor;
      if (!_passLevelSprite.empty()) box->sprite = _passLevelSprite;
    } else if (number == strip.current) {
      box->color = _currentLevelColor;
      if (!_currentLevelSprite.empty()) box->sprite = _currentLevelSprite;
      scale = _currentScaleImageMultiplier;
    } else {
      box->color = _upcomingLevelColor;
    }
    box->gameObject()->transform()->SetLocalScale({scale, scale, 1.f});
    if (k < _shadowBoxes.size() && _shadowBoxes[k])
      _shadowBoxes[k]->gameObject()->transform()->SetLocalScale({scale, scale, 1.f});
  }
}

void ProgressBarController::SetLevelName(const std::string& _name) {
  if (!_mapName) return;
  std::string upper = _name;
  // The unsigned char parameter matters, because std::toupper is undefined for negative values
  // other than EOF.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  _mapName->text = upper;
}
