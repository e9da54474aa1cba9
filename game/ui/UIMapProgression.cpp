/*
 * Fills a row of boxes with the block of levels around the current one. While enabled, the
 * component listens to the GameManager's OnGameUi event and passes each level to UiBoxSet, which
 * hides the children of the boxes and then shows those the box type needs. RowFor does the
 * arithmetic from its arguments alone, without touching the scene, and its lists hold one entry
 * per box.
 */
#include "game/ui/UIMapProgression.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"

using namespace engine;

namespace {
bool LegendLocked(int i) { return PrefKeys::LockStatus(PrefKeys::kLegend, i).Get() == PrefKeys::kLocked; }

GameObject* Child(GameObject* box, int i) {
  return box && i < box->transform()->childCount() ? box->transform()->GetChild(i)->gameObject() : nullptr;
}
void Show(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

UIMapProgression::Row UIMapProgression::RowFor(int L, int n, int bossStep, const std::vector<int>& cars,
                                               bool (*locked)(int)) {
  Row r;
  if (n <= 0) return r;
  // A multiple of n belongs to the last box of its block, not to the next block. With n = 5, L = 6
  // gives a = 7, q = 2 and block 1, so levels 6 to 10; L = 4 gives a = 5, q = 5 and block 0, so
  // levels 1 to 5.
  const int a = L + 1, b = a % n;
  const int q = b == 0 ? n : b;
  r.current = q - 1;
  r.fill = 0.2f * static_cast<float>(q - 1);
  const int block = a / n - (b == 0 ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    const int s = i + 1;
    r.levels.push_back(block * n + s);
    // Tested before the boss step, so a boss box already passed counts as completed. The current
    // box does not count yet.
    if (s < q) r.types.push_back(ProgressionBoxType::LevelCompleted);
    else if (s == bossStep) r.types.push_back(ProgressionBoxType::BossLevel);
    else r.types.push_back(ProgressionBoxType::LevelNotCompleted);
  }
  // Skips one list entry for every five levels, so L = 6 starts at cars[1]. If no locked car is
  // found, prizeCar stays -1.
  for (size_t k = static_cast<size_t>(std::max(0, L / 5)); k < cars.size(); ++k)
    if (locked && locked(cars[k])) {
      r.prizeCar = cars[k];
      break;
    }
  return r;
}

void UIMapProgression::OnEnable() {
  if (GameManager* gm = GameManager::Instance.get()) gm->OnGameUi.Add(this, [this](int level) { UiBoxSet(level); });
}

void UIMapProgression::OnDisable() {
  if (GameManager* gm = GameManager::Instance.get()) gm->OnGameUi.Remove(this);
}

void UIMapProgression::UiBoxDefaultSet() {
  for (auto& box : boxList)
    if (box)
      for (int i = 0; i < box->transform()->childCount(); ++i)
        box->transform()->GetChild(i)->gameObject()->SetActive(false);
}

void UIMapProgression::UiBoxSet(int level) {
  UiBoxDefaultSet();
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  std::vector<int> cars;
  for (const std::string& s : RemoteConfigManager::SplitList(rc ? rc->specialOfferCars : std::string()))
    if (auto v = RemoteConfigManager::ParseInt(s)) cars.push_back(*v);
  const Row row = RowFor(level, static_cast<int>(boxList.size()), bossLevelStep, cars, &LegendLocked);
  progressionBoxList = row.types;
  for (size_t i = 0; i < boxList.size(); ++i) {
    GameObject* box = boxList[i].get();
    if (!box) continue;
    auto* face = box->GetComponent<Image>();
    const ProgressionBoxType t = row.types[i];
    if (face) face->color = t == ProgressionBoxType::LevelCompleted ? levelCompletedSprite : levelNotCompletedSprite;
    if (t == ProgressionBoxType::BossLevel) {
      for (int c : {1, 3, 4}) Show(Child(box, c), true);
      if (GameObject* prize = Child(box, 1))
        if (auto* img = prize->GetComponent<Image>()) {
          if (row.prizeCar >= 0) {
            img->shape = ImageShape::RoundedRect;
            img->color = bossLevelCarImage;
          } else {
            img->SetIcon(IconId::Coin);
            img->color = moneyImage;
          }
        }
      if (GameObject* fill = Child(box, 4)) {
        // The loop above has just shown child 4; a coin prize has no fill, so it is hidden again.
        fill->SetActive(row.prizeCar >= 0);
        if (auto* img = fill->GetComponent<Image>()) {
          img->color = bossLevelCarFillImage;
          img->SetFill(FillMethod::Vertical, row.fill);
        }
      }
    } else {
      Show(Child(box, 0), true);
    }
    if (GameObject* label = Child(box, 0))
      if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(row.levels[i]);
    box->transform()->SetLocalScale(Vector3::one() * (static_cast<int>(i) == row.current ? 1.5f : 1.f));
  }
}
