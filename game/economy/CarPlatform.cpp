/*
 * Displays garage models by hiding everything spawned so far and then activating or creating the
 * requested object. Car positions go through the remote sort order to a model index, while toy
 * cars use their index directly. Four caches map a position to its spawned object, so returning to
 * a position reuses it. UnlockCar works on carIndex, so ChangeCar has to select the car first.
 */
#include "game/economy/CarPlatform.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/GarageCar.h"
#include "game/services/SFXMenager.h"

using namespace engine;

void CarPlatform::Awake() { SetGarageCars(); }

void CarPlatform::SetGarageCars() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  _carSortArray = RemoteConfigManager::IntList(rc ? rc->carSortArray : "", "car_unlock_sort");
}

// With the order 2*0*1, position 0 gives model 2, while position 5 lies past the end and stays 5.
// If cars holds three templates, that 5 is out of range and becomes 0. With no templates the
// result is still 0, which Spawn's own range check rejects.
int CarPlatform::ModelOf(int position) const {
  int model = position;
  if (position >= 0 && static_cast<size_t>(position) < _carSortArray.size())
    model = _carSortArray[static_cast<size_t>(position)];
  if (model < 0 || static_cast<size_t>(model) >= cars.size()) {
    if (!cars.empty())
      Debug::LogWarning("car_unlock_sort gives no car model for garage position " + std::to_string(position) +
                        "; showing model 0");
    model = 0;
  }
  return model;
}

void CarPlatform::HideAll() {
  for (auto* cache : {&spawnedCarList, &spawnedBlackCarList, &_toyCarList, &_blackToyCarList})
    for (auto& [k, g] : *cache)
      if (g) g->SetActive(false);
}

GameObject* CarPlatform::Spawn(std::map<int, Ref<GameObject>>& cache, const std::vector<Template>& list, int key,
                               int model, GameObject* anchor) {
  // The key is the position, not the model: once a position has an object, a changed sort order no
  // longer affects it. An entry whose object is gone fails the second test and is created anew.
  auto it = cache.find(key);
  if (it != cache.end() && it->second) {
    it->second->SetActive(true);
    return it->second.get();
  }
  if (model < 0 || static_cast<size_t>(model) >= list.size() || !list[static_cast<size_t>(model)]) return nullptr;
  GameObject* g = Instantiate(list[static_cast<size_t>(model)], anchor ? anchor->transform() : transform());
  if (!g) return nullptr;
  g->SetActive(true);
  cache[key] = g;
  return g;
}

void CarPlatform::ChangeCar(int c, bool isUnlockedCar) {
  SetGarageCars();
  if (showingToys) {
    showingToys = false;
    if (_toyCarT) _toyCarT->SetActive(false);
    if (_blackToyCarT) _blackToyCarT->SetActive(false);
    if (carT) carT->SetActive(true);
    if (blackCarT) blackCarT->SetActive(true);
  }
  HideAll();
  carIndex = c;
  const int model = ModelOf(c);
  if (isUnlockedCar) Spawn(spawnedCarList, cars, c, model, carT.get());
  else Spawn(spawnedBlackCarList, blackCars, c, model, blackCarT.get());
}

void CarPlatform::ChangeToyCar(int index, bool isUnlocked) {
  if (!showingToys) {
    showingToys = true;
    if (carT) carT->SetActive(false);
    if (blackCarT) blackCarT->SetActive(false);
    if (_toyCarT) _toyCarT->SetActive(true);
    if (_blackToyCarT) _blackToyCarT->SetActive(true);
  }
  HideAll();
  _toyCarIndex = index;
  if (isUnlocked) Spawn(_toyCarList, _toyCars, index, index, _toyCarT.get());
  else Spawn(_blackToyCarList, _blackToyCars, index, index, _blackToyCarT.get());
}

GarageCar* CarPlatform::GetGarageCar(int c) {
  auto it = spawnedCarList.find(c);
  if (it == spawnedCarList.end() || !it->second) return nullptr;
  return it->second->GetComponent<GarageCar>();
}

bool CarPlatform::silhouetteShown() const {
  for (auto* cache : {&spawnedBlackCarList, &_blackToyCarList})
    for (auto& [k, g] : *cache)
      if (g && g->activeInHierarchy()) return true;
  return false;
}

void CarPlatform::UnlockCar() {
  if (SFXMenager::instance) SFXMenager::instance->PlayUnlockCarSound();
  Spawn(spawnedCarList, cars, carIndex, ModelOf(carIndex), carT.get());
  GameObject* silhouette = Spawn(spawnedBlackCarList, blackCars, carIndex, ModelOf(carIndex), blackCarT.get());
  if (confetti) confetti->SetActive(true);
  if (blackMat) {
    std::shared_ptr<Material> mat = blackMat;
    const Color def = blackMatDefaultColor;
    Ref<GameObject> black = silhouette;
    // The silhouettes share this material, so its colour and opacity are restored once the fade
    // ends; otherwise the next locked car would stay invisible.
    mat->transparent = true;
    Tween::Kill(mat.get());
    Tween::Fade(
        mat.get(), [mat] { return mat->color; }, [mat](Color c) { mat->color = c; }, 0.f, 1.f)
        .OnComplete([mat, def, black] {
          if (black) black->SetActive(false);
          mat->color = def;
          mat->transparent = false;
        });
  }
  // A pending call from an earlier unlock would switch off the new confetti before its 1.5 seconds
  // are over.
  CancelInvoke(confettiCall_);
  confettiCall_ = Invoke([this] { ResetUnlockSettings(); }, 1.5f);
}

void CarPlatform::ResetUnlockSettings() {
  if (confetti) confetti->SetActive(false);
}
