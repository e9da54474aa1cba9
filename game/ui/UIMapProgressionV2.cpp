/*
 * Draws the environment bar and replaces it with an animated one when a level ends. OnEnable first
 * resolves the picture colours into levelImageList, then subscribes to two events: one builds the
 * bar through UiMapCreate, the other goes through LevelUiEnd, which empties the bar before
 * rebuilding it. UiMapCreate takes its numbers from BarFor, places pictures and sticks, and lets
 * _isLevelEndAnim choose between pulsing the current stick and playing a completion animation.
 */
#include "game/ui/UIMapProgressionV2.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ThemeRules.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
Image* Img(GameObject* g) { return g ? g->GetComponent<Image>() : nullptr; }
TweenHandle ColorTo(Image* img, Color c, float s) {
  return Tween::Color(
             img, [img] { return img->color; }, [img](Color v) { img->color = v; }, c, s)
      .SetEase(Ease::Linear);
}
}  // namespace

// With fewer than two unlock values or no cycle the default Bar comes back, and its mapStep of 0
// tells UiMapCreate to draw nothing. For unlock {1, 6, 11} and a cycle of 15, L = 6 gives b 7,
// mapStep 5, stepIndex 1, stick 1 and nextIndex 2; L = 14 gives b 15, stepIndex 2, stick 4 and
// nextIndex 0, which wraps to the first environment.
UIMapProgressionV2::Bar UIMapProgressionV2::BarFor(int L, const std::vector<int>& u) {
  Bar r;
  if (u.size() < 2) return r;
  const int c = ThemeRules::CycleLength(u);
  if (c <= 0) return r;
  r.b = (L + 1) % c;
  if (r.b == 0) r.b = c;
  // The first two entries set the length used for the whole bar; the floor of 1 keeps the modulo
  // below from dividing by zero.
  r.mapStep = std::max(1, u[1] - u[0]);
  for (size_t i = 1; i < u.size(); ++i)
    if (r.b >= u[i]) ++r.stepIndex;
  // Adding mapStep before the second modulo keeps the index in 0..mapStep-1 even for a negative b,
  // since a C++ remainder keeps the sign.
  r.stick = ((r.b - 1) % r.mapStep + r.mapStep) % r.mapStep;
  r.nextIndex = r.stepIndex + 1 < static_cast<int>(u.size()) ? r.stepIndex + 1 : 0;
  return r;
}

void UIMapProgressionV2::OnEnable() {
  UiMapSet();
  if (GameManager* gm = GameManager::Instance.get()) gm->OnGameUi.Add(this, [this](int l) { UiMapCreate(l); });
  if (UIManager* ui = UIManager::Instance.get()) ui->OnSuccessPanelEvent.Add(this, [this](int l) { LevelUiEnd(l); });
}

void UIMapProgressionV2::OnDisable() {
  if (GameManager* gm = GameManager::Instance.get()) gm->OnGameUi.Remove(this);
  if (UIManager* ui = UIManager::Instance.get()) ui->OnSuccessPanelEvent.Remove(this);
}

void UIMapProgressionV2::UiMapSet() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  // Emptied first because every enable fills the list again.
  levelImageList.clear();
  for (int f : ThemeRules::CycleOrder(rc ? rc->environmentSort : std::string()))
    levelImageList.push_back(f < static_cast<int>(envImage.size()) ? envImage[static_cast<size_t>(f)]
                                                                   : comingSoonImage);
}

void UIMapProgressionV2::ProgressionMapClear() {
  for (auto& s : sticks)
    if (s) {
      Tween::Kill(s->transform());
      Destroy(s.get());
    }
  sticks.clear();
  for (auto* p : {&currentPicture, &nextPicture})
    if (*p) Destroy(p->get());
}

void UIMapProgressionV2::UiMapCreate(int L) {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const Bar bar = BarFor(L, ThemeRules::IntList(rc ? rc->progressionMapUnlock : std::string()));
  // The two stick templates are required, while a missing picture template only leaves that
  // picture out.
  if (bar.mapStep <= 0 || !levelProg || !bossLevelProg) return;
  _mapStep = bar.mapStep;
  _levelStepIndex = bar.stepIndex;
  auto picture = [&](const Template& t, float x, int index) -> GameObject* {
    if (!t) return nullptr;
    GameObject* g = Instantiate(t, transform());
    if (auto* rt = g->GetComponent<RectTransform>()) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
    if (Image* img = Img(g))
      img->color = index < static_cast<int>(levelImageList.size()) ? levelImageList[static_cast<size_t>(index)]
                                                                   : comingSoonImage;
    g->transform()->SetLocalScale(Vector3::one() * imageScale);
    return g;
  };
  // The row is centred on 0: with 5 sticks, spacing 34, envImageSpace 70 and imageScale 1 the
  // sticks run from -68 to 68 and the pictures sit at -138 and 138.
  const float x0 = spacing * static_cast<float>(_mapStep - 1) * -0.5f - envImageSpace * imageScale;
  currentPicture = picture(startLevel, x0, _levelStepIndex);
  nextPicture = picture(nextLevel, -x0, bar.nextIndex);
  for (int i = 0; i < _mapStep; ++i) {
    GameObject* s = Instantiate((i + 1) % bossLevelStep == 0 ? bossLevelProg : levelProg, transform());
    if (auto* rt = s->GetComponent<RectTransform>())
      rt->SetAnchoredPosition({spacing * static_cast<float>(_mapStep - 1) * -0.5f + spacing * static_cast<float>(i),
                               rt->anchoredPosition().y});
    s->transform()->SetLocalScale(Vector3::one() * levelStickScale);
    if (Image* img = Img(s)) img->color = i < bar.stick ? kGreen : Color::white();
    sticks.emplace_back(s);
  }
  GameObject* current = sticks[static_cast<size_t>(bar.stick)].get();
  if (_isLevelEndAnim) {
    // On the last stick there is no next one to pulse, so the next environment's picture is
    // animated instead.
    if (bar.stick == _mapStep - 1) NewMapUnlockAnim(current, nextPicture.get());
    else NewLevelOpenAnim(current, sticks[static_cast<size_t>(bar.stick + 1)].get());
  } else {
    SelectedLevelAnim(current);
  }
}

void UIMapProgressionV2::LevelUiEnd(int level) {
  ProgressionMapClear();
  // Counting down keeps the remaining indices valid if a destroyed child leaves the list at once.
  for (int i = transform()->childCount() - 1; i >= 0; --i) Destroy(transform()->GetChild(i)->gameObject());
  // Must be set before UiMapCreate, which reads it to pick the animation.
  _isLevelEndAnim = true;
  UiMapCreate(level);
}

void UIMapProgressionV2::SelectedLevelAnim(GameObject* s) {
  Image* img = Img(s);
  if (!s || !img) return;
  // The pulse is relative to the scale UiMapCreate gave the stick, so levelStickScale is kept.
  const Vector3 base = s->transform()->localScale();
  auto seq = Tween::NewSequence();
  seq.Append(ColorTo(img, Color::white(), 0.5f));
  seq.Append(ColorTo(img, kYellow, 0.5f));
  seq.SetLoops(-1);
  auto grow = Tween::NewSequence();
  grow.Append(Tween::Scale(s->transform(), base * 1.25f, 0.5f).SetEase(Ease::Linear));
  grow.Append(Tween::Scale(s->transform(), base, 0.5f).SetEase(Ease::Linear));
  grow.SetLoops(-1);
}

void UIMapProgressionV2::NewLevelOpenAnim(GameObject* s, GameObject* next) {
  if (Image* img = Img(s)) ColorTo(img, kGreen, 1.f);
  SelectedLevelAnim(next);
}

void UIMapProgressionV2::NewMapUnlockAnim(GameObject* s, GameObject* picture) {
  if (Image* img = Img(s)) ColorTo(img, kGreen, 1.f);
  if (!picture) return;
  const Vector3 base = picture->transform()->localScale();
  auto seq = Tween::NewSequence();
  seq.Append(Tween::Scale(picture->transform(), base * 1.5f, 1.f).SetEase(Ease::Linear));
  seq.Append(Tween::Scale(picture->transform(), base, 1.f).SetEase(Ease::Linear));
}
