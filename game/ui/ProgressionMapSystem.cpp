/*
 * Builds a column of map tiles when GameManager raises OnGameUi, and plays an unlock scene when
 * the level opens one of them. Sorting fills levelList, one coroutine spawns the tiles from it,
 * and a second one animates a tile. The two coroutines are ordered by flags: spawning waits for
 * _isLevelSet, the animation waits for _isRemoteValueSet. The scene hides the main canvas and
 * stops dragging until EnableWaiter restores both.
 */
#include "game/ui/ProgressionMapSystem.h"

#include <string>

#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ThemeRules.h"
#include "game/ui/ProgressionUnlockInfo.h"

using namespace engine;

namespace {
GameObject* ChildOf(GameObject* g, int i) {
  return g && i >= 0 && i < g->transform()->childCount() ? g->transform()->GetChild(i)->gameObject() : nullptr;
}
}  // namespace

void ProgressionMapSystem::OnEnable() {
  // The subscription is keyed by this, so OnDisable can remove it before the captured pointer goes
  // stale.
  if (GameManager* gm = GameManager::Instance.get()) gm->OnGameUi.Add(this, [this](int l) { ProgressionMapCreate(l); });
}

void ProgressionMapSystem::OnDisable() {
  if (GameManager* gm = GameManager::Instance.get()) gm->OnGameUi.Remove(this);
}

void ProgressionMapSystem::ProgressionMapCreate(int level) {
  // Must be cleared before the coroutines start, or the animation would look for its tile before
  // the new ones are spawned.
  _isRemoteValueSet = false;
  ObjectSort(level);
  ObjectLevelMapCreate(level);
  UnlockAnimation(level);
}

void ProgressionMapSystem::ObjectSort(int level) {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  levelList.clear();
  for (const std::string& name : RemoteConfigManager::SplitList(rc ? rc->environmentSort : std::string(), '-')) {
    // An unknown name still takes a slot, as the coming-soon entry, so later positions keep
    // matching the unlock list.
    const int f = ThemeRules::FixedIndex(name);
    levelList.push_back(f >= 0 && f < static_cast<int>(enviromentList.size()) ? enviromentList[static_cast<size_t>(f)]
                                                                              : comingSoonLevel);
  }
  RemoteUnlockValueSetLevelList(level);
}

void ProgressionMapSystem::RemoteUnlockValueSetLevelList(int) {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const std::vector<int> u = ThemeRules::IntList(rc ? rc->progressionMapUnlock : std::string());
  // Paired by position; surplus numbers are ignored and entries without a number keep their own
  // unlockLevel. levelList holds copies, so enviromentList is not changed.
  for (size_t k = 0; k < levelList.size() && k < u.size(); ++k) levelList[k].unlockLevel = u[k];
  _isLevelSet = true;
}

void ProgressionMapSystem::ProgressionMapClear() {
  if (!container) return;
  // Runs from the back so that removals cannot shift the indices still to visit, and stops at 1 to
  // spare the drag clamp.
  for (int i = container->transform()->childCount() - 1; i >= 1; --i)
    Destroy(container->transform()->GetChild(i)->gameObject());
}

void ProgressionMapSystem::ObjectLevelMapCreate(int level) {
  // The object and level are passed as parameters, not captured: parameters are copied into the
  // coroutine frame, while captures would die with the temporary lambda.
  StartCoroutine([](ProgressionMapSystem* self, int L) -> Routine {
    while (!self->_isLevelSet) co_await NextFrame();
    // Leaving here keeps _isRemoteValueSet false, which holds the animation in its wait, before it
    // uses container unchecked.
    if (!self->container) co_return;
    const int n = static_cast<int>(self->levelList.size());
    if (self->dragClamp) {
      Vector3 p = self->dragClamp->transform()->localPosition();
      // Each tile moves the clamp by 3: nine tiles give 36 - 27 = 9.
      p.z = 36.f - 3.f * static_cast<float>(n);
      self->dragClamp->transform()->SetLocalPosition(p);
    }
    for (int k = 0; k < n; ++k) {
      Map& m = self->levelList[static_cast<size_t>(k)];
      // L is 0-based and unlockLevel 1-based: a tile for level 10 is open from L = 9.
      const bool locked = L + 1 < m.unlockLevel;
      m.isUnlock = !locked;
      const Template& t = locked ? m.lockMap : m.unlockMap;
      if (!t) continue;
      GameObject* tile = Instantiate(t, self->container->transform());
      tile->transform()->SetLocalPosition(self->startPos + Vector3{0.f, self->spacing * static_cast<float>(k), 0.f});
      if (locked) self->SetObjectText(ChildOf(tile, 1), m.unlockLevel);
      self->LocalizeEnvNames(ChildOf(tile, 0));
    }
    self->_isRemoteValueSet = true;
  }(this, level));
}

void ProgressionMapSystem::UnlockAnimation(int L) {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  const std::vector<int> u = ThemeRules::IntList(rc ? rc->progressionMapUnlock : std::string());
  int k = -1;
  // The first match wins. With unlocks 1, 5, 10 and L = 4, the level number 5 gives k = 1.
  for (size_t i = 0; i < u.size(); ++i)
    if (u[i] == L + 1) {
      k = static_cast<int>(i);
      break;
    }
  // A level that opens no environment animates no tile.
  if (k < 0) return;
  // Stored before playback, so the same or a lower level does not play the scene again.
  if (PrefKeys::LastUnlockLevel.Get() >= L) return;
  PrefKeys::LastUnlockLevel.Set(L);
  if (cover) cover->SetActive(false);
  UnlockAnimationEnumator(k);
}

void ProgressionMapSystem::UnlockAnimationEnumator(int k) {
  animatedTile = k;
  StartCoroutine([](ProgressionMapSystem* self, int tileIndex) -> Routine {
    self->isDragging = false;
    while (!self->_isRemoteValueSet) co_await NextFrame();
    // Child 0 is the drag clamp, so tile k is child k + 1; this relies on one spawned tile per
    // list entry.
    GameObject* open = ChildOf(self->container.get(), tileIndex + 1);
    if (!open || tileIndex >= static_cast<int>(self->levelList.size())) co_return;
    open->SetActive(false);
    // This reference points into levelList, which ObjectSort clears, so it must not be read after
    // the waits below.
    const Map& m = self->levelList[static_cast<size_t>(tileIndex)];
    GameObject* lockedCopy = m.lockMap ? Instantiate(m.lockMap, self->container->transform()) : nullptr;
    if (lockedCopy) {
      lockedCopy->transform()->SetLocalPosition(open->transform()->localPosition());
      self->LocalizeEnvNames(ChildOf(lockedCopy, 0));
      self->SetObjectText(ChildOf(lockedCopy, 1), m.unlockLevel);
      lockedCopy->SetActive(true);
    }
    Transform* c = self->container->transform();
    Vector3 p = c->localPosition();
    // Starts one tile short of the target. With spacing 3, start 0 and tile 2, the container
    // glides from -3 to -6.
    p.y = self->containerStartY - self->spacing * static_cast<float>(tileIndex - 1);
    c->SetLocalPosition(p);
    if (self->mainCanvas) self->mainCanvas->SetActive(false);
    if (self->cover) self->cover->SetActive(true);
    Tween::LocalMoveY(c, self->containerStartY - self->spacing * static_cast<float>(tileIndex), 2.f);
    // Matches the tween's duration, so the tiles swap when the glide ends; change both together.
    co_await WaitForSeconds(2.f);
    if (self->particle) {
      GameObject* fx = Instantiate(self->particle, self->container->transform());
      fx->transform()->SetLocalPosition(open->transform()->localPosition() + Vector3{0.f, 1.f, -0.5f});
      if (auto* ps = fx->GetComponentInChildren<ParticleSystem>()) {
        ps->looping = false;
        ps->Play();
      }
    }
    open->SetActive(true);
    if (lockedCopy) lockedCopy->SetActive(false);
    co_await WaitForSeconds(3.f);
    self->EnableWaiter();
  }(this, k));
}

void ProgressionMapSystem::EnableWaiter() {
  if (mainCanvas) mainCanvas->SetActive(true);
  isDragging = true;
  if (GameManager* gm = GameManager::Instance.get()) {
    if (gm->tractionCamera) gm->tractionCamera->SetActive(true);
    // Battle event mode leaves the boss camera as it is.
    if (gm->bossCamera && !GameManager::IsBattleEventMode()) gm->bossCamera->SetActive(true);
  }
  if (cover) cover->SetActive(false);
}

void ProgressionMapSystem::SetObjectText(GameObject* label, int unlockCount) {
  if (!label) return;
  auto* info = label->GetComponent<ProgressionUnlockInfo>();
  // Reuses an existing info component, so repeated calls update the label's level instead of
  // stacking components.
  if (!info) info = label->AddComponent<ProgressionUnlockInfo>();
  info->unlockLevel = unlockCount;
  if (auto* t = label->GetComponent<Text>()) t->text = "LEVEL " + std::to_string(unlockCount);
}

void ProgressionMapSystem::LocalizeEnvNames(GameObject* label) {
  // The names use the game's font; the Chinese font switch of the labels is the localisation's.
  (void)label;
}
