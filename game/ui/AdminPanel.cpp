/*
 * Gives testers buttons that write to the preference store. Start reads the remote switch and the
 * saved toggles, sets the captions and applies the green screen. Unlocking cars, choosing a level
 * and switching the green screen each save first and then reload the game scene, so that it starts
 * with the new values; the ads toggle works without a reload. LoadCarStatus and
 * RefreshRopeResistanceText stand apart: they fill the stat labels and store nothing.
 */
#include "game/ui/AdminPanel.h"

#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/TractionFightManager.h"
#include "game/services/TavikGamesManager.h"
#include "game/ui/OfferRules.h"

using namespace engine;

namespace {
constexpr int kGameScene = 1;
// Stream formatting keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", where
// std::to_string would give "0.500000".
std::string Plain(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
void Caption(const Ref<Text>& t, const char* text) {
  if (t) t->text = text;
}
// "Rare3*Legend0" gives "Rare3" and "Legend0". Empty pieces are dropped, so an empty list gives no
// items.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(list);
  while (std::getline(in, item, '*'))
    if (!item.empty()) out.push_back(item);
  return out;
}
}  // namespace

bool AdminPanel::IsOn() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  return rc && rc->isAdminModeOn;
}

void AdminPanel::Awake() { Instance = this; }

void AdminPanel::OnDestroy() {
  // Another panel may have registered itself in the meantime; its entry must stay.
  if (Instance.get() == this) Instance = nullptr;
}

void AdminPanel::Start() {
  adminPanel = IsOn();
  if (!adminPanel) {
    if (adminPanelObject) adminPanelObject->SetActive(false);
    return;
  }
  if (adminPanelObject) adminPanelObject->SetActive(true);
  if (_adminUpgadePanel) _adminUpgadePanel->SetActive(PrefKeys::LevelCounter.Get() > 0);
  Caption(carStatusText, PrefKeys::CarStatus.Get() == 1 ? "Tüm araçlar açık" : "Tüm araçları aç");
  Caption(adStatusText, PrefKeys::AdsStatus.Get() == 1 ? "reklamları aç" : "reklamları kapat");
  Caption(greenScreenStatusText, PrefKeys::GreenScreenStatus.Get() == 1 ? "green screen açık" : "green screeni aç");
  // The environments are hidden and both cameras clear to pure green. Nothing here puts them back,
  // so leaving the mode relies on the reload in GetGreenScreen.
  if (PrefKeys::GreenScreenStatus.Get() == 1) {
    for (const Ref<GameObject>& e : environments)
      if (e) e->SetActive(false);
    for (const Ref<GameObject>* c : {&mainCam, &mainCam2}) {
      if (!*c) continue;
      if (auto* cam = (*c)->GetComponent<Camera>()) {
        cam->clearFlags = Camera::ClearFlags::SolidColor;
        cam->backgroundColor = Color(0.f, 1.f, 0.f, 1.f);
      }
    }
  }
}

void AdminPanel::Reload() { SceneManager::LoadScene(kGameScene); }

void AdminPanel::UnlockAllCars() {
  if (PrefKeys::CarStatus.Get() == 1) {
    PrefKeys::CarStatus.Set(0);
    Caption(carStatusText, "Tüm araçları aç");
    // Lock again only what switching on unlocked and the player still merely owns: a car equipped
    // since, or one owned before, stays.
    for (const std::string& item : Split(PlayerPrefs::GetString(kUnlockedByAdmin, ""))) {
      // rfind with position 0 is a prefix test. "Rare3" gives the rare family and index 3; an item
      // without that prefix is taken as a legend car.
      const bool rare = item.rfind(PrefKeys::kRare, 0) == 0;
      const std::string family = rare ? PrefKeys::kRare : PrefKeys::kLegend;
      const std::string index = item.substr(family.size());
      const PrefKeys::Int status = PrefKeys::LockStatus(family, std::atoi(index.c_str()));
      if (status.Get() == PrefKeys::kOwned) status.Set(PrefKeys::kLocked);
    }
    // The list is used up; the next switch-on writes a new one.
    PlayerPrefs::DeleteKey(kUnlockedByAdmin);
  } else {
    PrefKeys::CarStatus.Set(1);
    Caption(carStatusText, "Tüm araçlar açık");
    std::string unlocked;
    auto unlock = [&unlocked](const char* family, int i) {
      const PrefKeys::Int status = PrefKeys::LockStatus(family, i);
      // Cars already owned or equipped are neither changed nor recorded, so switching off later
      // leaves them alone.
      if (status.Get() != PrefKeys::kLocked) return;
      status.Set(PrefKeys::kOwned);
      unlocked += std::string(unlocked.empty() ? "" : "*") + family + std::to_string(i);
    };
    // Rare cars count from 1 and legend cars from 0, which makes 7 + 13 = 20 status keys.
    for (int i = 1; i <= 7; ++i) unlock(PrefKeys::kRare, i);
    for (int i = 0; i <= 12; ++i) unlock(PrefKeys::kLegend, i);
    PlayerPrefs::SetString(kUnlockedByAdmin, unlocked);
  }
  Reload();
}

// The caption names what the next press does, not the current state: with AdsStatus at 1 it offers
// to turn ads on.
void AdminPanel::DeactivateAds() {
  if (PrefKeys::AdsStatus.Get() == 1) {
    PrefKeys::AdsStatus.Set(0);
    Caption(adStatusText, "reklamları kapat");
  } else {
    PrefKeys::AdsStatus.Set(1);
    if (TavikGamesManager::instance) TavikGamesManager::instance->DisableAllAds();
    Caption(adStatusText, "reklamları aç");
  }
}

void AdminPanel::GoCustomLevel(const std::string& field) {
  const std::optional<int> counter = OfferRules::CustomLevelCounter(field);
  // Input without a usable level leaves the saved counter as it was and skips the reload.
  if (!counter) {
    if (customLevelMessage) customLevelMessage->text = "Type a level number of 1 or more";
    return;
  }
  if (customLevelMessage) customLevelMessage->text.clear();
  PrefKeys::LevelCounter.Set(*counter);
  Reload();
}

void AdminPanel::GetGreenScreen() {
  if (PrefKeys::GreenScreenStatus.Get() == 1) {
    PrefKeys::GreenScreenStatus.Set(0);
    Caption(greenScreenStatusText, "green screen aç");
  } else {
    PrefKeys::GreenScreenStatus.Set(1);
    Caption(greenScreenStatusText, "green screen açık");
  }
  Reload();
}

void AdminPanel::LoadCarStatus(float _mass, float _torque, float _maxSpeed, float _AIForce, float _minGas,
                               float _maxGas, float _minFree, float _maxFree) {
  if (_AICarStatsPanel) _AICarStatsPanel->SetActive(true);
  const std::string texts[6] = {"Mass: " + Plain(_mass),
                                "Torque: " + Plain(_torque),
                                "Max Speed: " + Plain(_maxSpeed),
                                "Force Multiplier: " + Plain(_AIForce),
                                "Gas: " + Plain(_minGas) + "-" + Plain(_maxGas),
                                "Free: " + Plain(_minFree) + "-" + Plain(_maxFree)};
  // Labels 0 to 5 are filled here; a shorter list or an empty slot is tolerated. Label 6 belongs
  // to the rope resistance.
  for (size_t i = 0; i < 6 && i < _carStatTexts.size(); ++i)
    if (_carStatTexts[i]) _carStatTexts[i]->text = texts[i];
  RefreshRopeResistanceText();
}

void AdminPanel::RefreshRopeResistanceText() {
  // The resistance label is the seventh, so the list needs at least 7 entries. In runner mode, or
  // while no chain exists, the label keeps its previous text.
  if (GameManager::IsRunnerMode() || _carStatTexts.size() < 7 || !_carStatTexts[6]) return;
  const TractionFightManager* tfm = TractionFightManager::Instance.get();
  const ChainRope* chain = tfm ? tfm->mainChain() : nullptr;
  if (chain) _carStatTexts[6]->text = "Resistance: " + Plain(chain->tearResistance());
}
