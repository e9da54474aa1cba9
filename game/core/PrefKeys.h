/*
 * Turns each saved preference into a small handle of key and default whose methods forward
 * straight to engine::PlayerPrefs. The handles hold no saved value themselves, so two handles
 * built with the same key reach the same stored entry. Fixed keys are shared constants, while
 * indexed keys are put together as a new handle at each call. The key strings tie the program to
 * the saves already on a device: a C++ name can change freely, but a changed string leaves the old
 * value behind under its old key.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

// Every key of the preference store, with its type and its default when absent. Code reads and
// writes preferences through these names only, so no key is spelled twice.
//
// A fixed key is a constant (`PrefKeys::LevelCounter`); an indexed key is built by a function
// (`PrefKeys::KeyStatus(5)` gives "KeyStatus5").
class PrefKeys {
 public:
  // The default travels with the key, so every caller that reads through the same constant gets
  // the same fallback. AIDifLevel, for example, reads as 1 until something is stored under
  // "AI_DifLevel".
  struct Int {
    std::string key;
    int32_t def = 0;
    int32_t Get() const { return engine::PlayerPrefs::GetInt(key, def); }
    // Const because it changes the store and not the handle, which is what lets the shared
    // constants be written through.
    void Set(int32_t v) const { engine::PlayerPrefs::SetInt(key, v); }
    // Get cannot tell an absent key from one stored with the default value; this can.
    bool Exists() const { return engine::PlayerPrefs::HasKey(key); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(key); }
  };
  // Same pattern as Int over the float calls. The handle's type fixes both the read and the write
  // call, so a key is not written as one type and read as another.
  struct Float {
    std::string key;
    float def = 0.f;
    float Get() const { return engine::PlayerPrefs::GetFloat(key, def); }
    void Set(float v) const { engine::PlayerPrefs::SetFloat(key, v); }
    bool Exists() const { return engine::PlayerPrefs::HasKey(key); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(key); }
  };
  struct Text {
    std::string key;
    std::string def;
    std::string Get() const { return engine::PlayerPrefs::GetString(key, def); }
    void Set(const std::string& v) const { engine::PlayerPrefs::SetString(key, v); }
    bool Exists() const { return engine::PlayerPrefs::HasKey(key); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(key); }
  };

  // Lock status values of every unlockable item.
  static constexpr int32_t kLocked = 0;
  static constexpr int32_t kOwned = 1;
  static constexpr int32_t kEquipped = 2;
  // These numbers are saved on the device, so renumbering them would change the meaning of
  // existing saves. They are not a simple ranking either: a test such as status >= kOwned also
  // accepts this value, 3.
  static constexpr int32_t kWonUnclaimed = 3;

  // ---- progress and level flow ----
  static inline const Int LevelCounter{"LevelCounter", 0};
  static inline const Int FailCounter{"Fail_Counter", 0};
  static inline const Int PassCounter{"Pass_Counter", 0};
  static inline const Int ChainBonusValue{"Chain_Bonus_Value", 0};
  static inline const Int AIDifLevel{"AI_DifLevel", 1};
  static inline const Float AIDifLevelBoss{"AI_DifLevel_Boss", 1.f};
  static inline const Int AIAfterGameEnd{"AI_AFTER_GAMEEND", 5};
  static inline const Int IsAIChangable{"IS_AI_CHANGABLE", 1};
  static inline const Int AutoLevel{"Auto_Level", 0};
  static inline const Int ShopLand{"Shop_Land", 0};
  // One entry for each level, so level 7 uses "ShopLanded_7". It is separate from the single
  // "Shop_Land" entry above.
  static Int ShopLanded(int level) { return {"ShopLanded_" + std::to_string(level), 0}; }
  static inline const Int LoadingPanel{"LoadingPanel", 0};
  static inline const Int IsRateShow{"isRateShow", 0};
  static inline const Int CollectedBonusGold{"CollectedBonusGold", 0};
  static inline const Int ReturningUserFirstLevel{"Returning_User_First_Level", 0};

  // ---- coins and upgrades ----
  static inline const Int GoldCounter{"GoldCounter", 0};
  static inline const Int Bonus{"Bonus", 0};
  // i: 0 strength, 1 chain, 2 earning (battery for the toy car); 1 = not upgraded.
  static Int UpgradeLevel(int i) { return {"upgrade" + std::to_string(i) + "_level", 1}; }
  // An absent entry reads as 0, the same as a stored price of 0, so Exists is needed to tell
  // whether a price was ever saved.
  static Int UpgradePrice(int i) { return {"UpgradePrice" + std::to_string(i), 0}; }
  static Int FreeUpgradeWReward(int i) { return {"Free_Upgrade_wReward" + std::to_string(i), 0}; }

  // ---- garage ----
  static inline const char* const kRare = "Rare";
  // The family names are pieces of saved keys and must match to the letter. LockStatus and Video
  // accept any string, so a misspelled family quietly leads to another entry instead of failing.
  static inline const char* const kLegend = "Legend";
  static inline const char* const kToy = "Toy";
  static inline const char* const kSpoiler = "Spoiler";
  static inline const char* const kLegendSpoiler = "Legend_Spoiler";
  static inline const char* const kCosmetic = "Cosmetic";
  static inline const char* const kLegendCosmetic = "Legend_Cosmetic";
  static inline const char* const kHoodSticker = "HoodSticker";
  static inline const char* const kDoorSticker = "DoorSticker";
  static inline const char* const kFrontBumper = "Front_Bumper";
  static inline const char* const kHorn = "Horn";
  static inline const char* const kRoofLight = "Roof_Light";
  // family + "_LockStatus" + i, absent = locked.
  static Int LockStatus(const std::string& family, int i) {
    // LockStatus(kLegendSpoiler, 2) gives "Legend_Spoiler_LockStatus2". The index is not
    // range-checked.
    return {family + "_LockStatus" + std::to_string(i), kLocked};
  }
  // family + "_Video" + i: rewarded ads watched toward unlocking item i.
  static Int Video(const std::string& family, int i) { return {family + "_Video" + std::to_string(i), 0}; }
  static inline const Int ActiveCar{"ActiveCar", 0};
  static inline const Int ActiveToyCar{"ActiveToyCar", 0};
  // The default -1 keeps "nothing stored" apart from a stored index 0, unlike ActiveCar, which
  // falls back to 0. Check for -1 before using it as an index: LockStatus(kSpoiler, -1) would
  // build the key "Spoiler_LockStatus-1".
  static inline const Int ActiveSpoiler{"ActiveSpoiler", -1};
  static inline const Int ActiveCosmetic{"ActiveCosmetic", -1};
  static inline const Int ActiveHoodSticker{"ActiveHoodSticker", -1};
  static inline const Int ActiveDoorSticker{"ActiveDoorSticker", -1};
  static inline const Int ActiveFrontBumper{"ActiveFrontBumper", -1};
  static inline const Int ActiveHorn{"ActiveHorn", -1};
  static inline const Int ActiveRoofLight{"ActiveRoofLight", -1};
  // Absent reads as -1 here but as 0 in ToyCarCheckStatus, so one test for "not set yet" does not
  // serve both.
  static Int CarCheckStatus(int k) { return {"CarCheckStatus" + std::to_string(k), -1}; }
  static Int ToyCarCheckStatus(int n) { return {"ToyCarCheckStatus" + std::to_string(n), 0}; }
  static inline const Int CurrentProgressionCar{"CurrentProgressionCar", 0};
  static inline const Int CurrentEpicCar{"CurrentEpicCar", 0};
  // The key of a garage label unlock button is scene text.
  static Int GarageLabelUnlock(const std::string& sceneKey) { return {sceneKey, 0}; }

  // ---- chests and keys ----
  // One-based level N.
  static Int KeyStatus(int n) { return {"KeyStatus" + std::to_string(n), 0}; }
  static inline const Int ChestKeyCounter{"ChestKeyCounter", 0};
  static inline const Int IsChestAvailable{"isChestAvailable", 0};
  static inline const Int ChestLevel{"ChestLevel", 0};
  static inline const Int RewardSort{"RewardSort", 0};

  // ---- special, challenge and battle levels ----
  static Int Special(int i) { return {"Special_" + std::to_string(i), 0}; }
  static inline const Int ChallengeLevelState{"Challenge_Level_State", 0};
  static inline const Int ChallengeIndicator{"ChallengeIndicator", 0};
  static inline const Int BattleEventMode{"BATTLE_EVENT_MODE", 0};
  static inline const Int BattleHardness{"Battle_Hardness", 0};
  static Int BattlePopup(int level) { return {"Battle_Popup_" + std::to_string(level), 0}; }
  static inline const Int BattleRwGarageMode{"Battle_RW_Garage_Mode", 0};

  // ---- toy car and the Valentine's-day event ----
  static inline const Int VDay{"V_Day", 0};
  static inline const Int VDayLock{"V_Day_Lock", 0};
  static inline const Int VDayUnlocked{"V_Day_Unlocked", 0};
  static inline const Int VCarUnlocked{"V_Car_Unlocked", 0};
  static inline const Int VPopup{"V_Popup", 0};
  static inline const Int VPopupI{"V_Popup_I", 0};
  // The text of a Valentine unlock level is its own key.
  static Int ValentineUnlockLevel(const std::string& levelText) { return {levelText, 0}; }
  static inline const Int ToyLevelEndPattern{"ToyLevelEndPattern", 0};
  // Starts at 1, so a fresh store reads as set until another value is written.
  static inline const Int FirstToySession{"First_Toy_Session", 1};
  static inline const Int TutorialCount{"Tutorial_Count", 0};

  // ---- map, daily reward, notifications and settings ----
  static inline const Int LastUnlockLevel{"LastUnlockLevel", 0};
  // With -1 as the default, a stored level 0 differs from no level stored at all.
  static inline const Int LastObstacleLevel{"Last_Obstacle_Level", -1};
  // Map names as in GameManager::MapTypes.
  static Int ObstacleCounter(const std::string& mapName) { return {mapName + "_Obstacle_Counter", 0}; }
  static inline const Text LastDailyTime{"LastDailyTime", ""};
  static inline const Text NextDailyTime{"NextDailyTime", ""};
  static inline const Text FirstPushDate{"first_push_date", ""};
  static inline const Text LocalNotificationStatus{"PlayerPrefKeyLocalNotificationStatus", ""};
  static inline const Int FirstEntered{"First_Entered", 0};
  static inline const Int Sound{"Sound", 0};
  static inline const Int Vibration{"Vibration", 0};
  static inline const Int AdsStatus{"Ads_Status", 0};
  static inline const Int GreenScreenStatus{"GreenScreen_Status", 0};
  static inline const Int CarStatus{"Car_Status", 0};
};
