#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The one place where the game's tunables enter from the remote configuration service. When it
// wakes it publishes itself and copies every known remote value into its typed field; the values
// the scene gives the fields (data/remote_defaults.json) stand whenever the service has no value.
class RemoteConfigManager : public engine::Component {
 public:
  static inline engine::Ref<RemoteConfigManager> Instance;
  // Set by the ads hub when a rewarded ad was watched to its end; cleared after the interstitial
  // that follows it.
  static inline bool isRwWatched = false;

  // ---- remote fields, in reading order ----
  int interstitialStartLevel = 0;                        // "Interstitial_start_level"
  int shopUnlockCost = 0;                                // "Shop_UnlockCost"
  int spoilerUnlockCost = 0;                             // "Spoiler_UnlockCost"
  int cosmeticUnlockCost = 0;                            // "Cosmetic_UnlockCost"
  int customizationType = 0;                             // "Customization_Type"
  int shopGetFreeMoney = 0;                              // "Shop_GetFreeMoney"
  int firstLevelAIStatus = 0;                            // "First_Level_AI_Status"
  bool interstitialBeforeLevelCompleted = false;         // "Interstitial_before_levelCompleted"
  bool interstitialBeforeSpecialOffer = false;           // "Interstitial_before_specialOffer"
  float interstitialTimeInterval = 0.f;                  // "Interstitial_time_interval"
  float interstitialBeforeRWTimeInterval = 0.f;          // "Interstitial_before_RW"
  float getButtonDelay = 0.f;                            // "Get_button_delay"
  bool isMudRoad = false;                                // "MudRoad"
  bool isHoleRoad = false;                               // "Hole_Road"
  bool isBridgeRoad = false;                             // "Bridge_Road"
  int rateShowLevel = 0;                                 // "Rate_Show_Level"
  std::string finishDistanceValues;                      // "Finish_Distance_Values"
  std::string aiDifficultyValues;                        // "AI_Difficulty_Values"
  std::string chestCounterArray;                         // "Chest_SpecialReward_Count"
  int chestSystemStartLevel = 0;                         // "Chest_Start_Level_v0.9"
  int chestSystemRate = 0;                               // "Chest_Level_Rate_v0.9"
  int chestDifficulty = 0;                               // "Chest_Difficulty"
  int chestSystemType = 0;                               // "Chest_Type"
  bool autoSelectChestCar = false;                       // "Chest_Car_AutoSelect"
  bool autoSelectSpoiler = false;                        // "Chest_Spoiler_AutoSelect"
  bool autoSelectCosmetic = false;                       // "Chest_Cosmetic_AutoSelect"
  bool tutorialHighlight = false;                        // "Tutorial_Highlight"
  std::string chestLevelMoney10;                         // "Chest_Room_Interval_10"
  std::string chestLevelMoney20;                         // "Chest_Room_Interval_20"
  std::string chestLevelMoney30;                         // "Chest_Room_Interval_30"
  std::string chestLevelMoney40;                         // "Chest_Room_Interval_40"
  std::string chestLevelMoney50;                         // "Chest_Room_Interval_50"
  std::string chestKeyLevels;                            // "ChestKey_Levels"
  std::string holeRoadLevels;                            // "HoleRoad_Levels"
  std::string bridgeRoadLevels;                          // "BridgeRoad_Levels"
  std::string environmentSort;                           // "Environment_Sort_v4.0"
  std::string progressionMapUnlock;                      // "Progression_Unlock_Levels_v1.1"
  bool dynamicClaimButton = false;                       // "Dynamic_Claim_Button"
  std::string chestRoomRewardSort;                       // "Chest_Room_Reward_Sort"
  std::string specialOfferCars;                          // "SpecialOfferCars"
  bool isRotXFree = false;                               // "Player_Car_RotX"
  int progressionMapType = 0;                            // "Progression_Map_Type"
  int interstitialType = 0;                              // "Interstitial_Type"
  std::string challengeLevelPrice;                       // "Challenge_Level_Price"
  std::string challengeLevelReward;                      // "Challenge_Level_Reward"
  std::string challengeUnlockLevels;                     // "Challenge_Unlock_Levels"
  float challengeLevelRoadSpeed = 0.f;                   // "Challenge_Level_RoadSpeed"
  std::string challengeLevelSort;                        // "Challenge_Level_Sort"
  bool challengeLevelStatus = false;                     // "Challenge_Level_Status"
  int shopLandingStartLevel = 0;                         // "shop_landing_start_level"
  int shopLandingLevelRate = 0;                          // "shop_landing_start_rate"
  std::string notificationHeaderLists;                   // "Notification_Headers"
  std::string notificationBodyLists;                     // "Notification_Bodies"
  std::string notificationTime;                          // "Notification_Daily_Hour"
  bool unlimitedUpgrade = false;                         // "unlimited_upgrade"
  bool isShopLandingActive = false;                      // "shop_landing_active"
  float dynamicRewardBarSpeed = 0.f;                     // "dynamic_rewarded_speed"
  bool isOnlyNoThanks = false;                           // "dynamic_rewarded_no_thanks"
  bool isEarnUpgradeActive = false;                      // "is_earn_upgrade_active"
  bool isNewUpgradeSystemActive = false;                 // "is_new_upgrade_system_active"
  bool isDynamicRewardedBarActive = false;               // "is_dynamic_rewarded_active_2.9"
  int dynamicBarStartLevel = 0;                          // "dynamicBar_start_level"
  int dynamicBarRate = 0;                                // "dynamicBar_rate"
  std::string dynamicMultipliers;                        // "dynamic_rewarded_multipliers"
  bool isLevelEndActive = false;                         // "is_level_end_active"
  int wallCount = 0;                                     // "level_end_wall_count"
  float wallDistance = 0.f;                              // "level_end_wall_distance"
  float startWallDistanceMultiplier = 0.f;               // "level_end_start_wall_distance_multiplier"
  std::string healthRatioWallCar;                        // "health_ratio_between_wall_and_car"
  std::string minMaxStr;                                 // "level_end_min_max_str"
  int strIncreaseLevelInterval = 0;                      // "min_max_str_increase_level_interval"
  bool isLevelEndTutorialActive = false;                 // "is_level_end_tutorial_active"
  bool isOnlyEnglishUser = false;                        // "is_only_english_user_for_level_end_tutorial"
  int levelEndTutorialSenarioIndex = 0;                  // "level_end_tutorial_index"
  std::string daily_reward_probability_money_amount;     // "daily_reward_probability_money_amount"
  bool is_daily_reward_active = false;                   // "is_daily_reward_active"
  int daily_reward_frequency = 0;                        // "daily_reward_frequency"
  bool isOptimizationModeOn = false;                     // "rope_optimization_on"
  bool isFpsDisplay = false;                             // "is_fps_display"
  bool isBurstModeActive = false;                        // "burst_library_on"
  bool isStickerDecalActive = false;                     // "Decals_Shop_Live"
  bool isStickerReminderTextActive = false;              // "Select_Car_Text_Box_Live"
  std::string stickerReminderTextString;                 // "Select_Car_Text_Box"
  std::string stickerRWUnlockFrequencies;                // "Decals_Unlock_RW_Frequency"
  std::string stickerUnlockCoins;                        // "Decals_Unlock_coin_amount"
  int stickerPopupStartLevel = 0;                        // "sticker_UI_available_lvl"
  bool isLocalPushActive = false;                        // "local_push_active"
  int localPushNotificationFrequency = 0;                // "Notification_Day_Frequency"
  bool isAIDifficulty_ModeOn = false;                    // "AI_Difficulty_Adjustment_On"
  std::string AICarsMass;                                // "AI_Mass"
  std::string AICarsTorque;                              // "AI_Torque"
  std::string AICarTopSpeeds;                            // "AI_Top_Speed"
  std::string AIForceMultipliers;                        // "AI_Force_Multiplier"
  std::string AICarMinMaxGasTime;                        // "AI_Gas_Min_Max"
  std::string AICarMinMaxFreeTime;                       // "AI_Free_Min_Max"
  bool isAdminModeOn = false;                            // "Admin_Mode_On"
  bool isTestModeOn = false;                             // "Test_Mode_On"
  bool isUpgradeFixModeOn = false;                       // "Chain_Adjustment_System"
  bool isUpgradePriceFixAfter20 = false;                 // "upgrade_price_fixed_after_20th"
  std::string chainFixLevelFrequency;                    // "Chain_Default_Effect_Freq_50_Plus"
  std::string additionalChainAfter50Lvl;                 // "Chain_Default_Effect_50_Plus"
  std::string upgradeFixLevelFrequency;                  // "Upgrade_Multiplier_Effect_Freq_20_Plus"
  std::string additionalStrengthUpgradeValueAfter20Lvl;  // "Str_Multiplier_Effect_Rate_20_Plus"
  std::string additionalChainUpgradeValueAfter20Lvl;     // "Chain_Multiplier_Effect_Rate_20_Plus"
  bool isLevelEndV2Active = false;                       // "RC_Car_Level_End_active"
  std::string toyCarBaseFuelTime;                        // "RC_Car_Default_Battery_Time"
  std::string toyCarUpgradeFuelValue;                    // "RC_Car_Battery_Time_Multiplier"
  std::string toyCarTappingPowerValue;                   // "RC_Car_Battery_Power_Tap"
  std::string toyCarPowerBarLosePowerValue;              // "RC_Car_Battery_Power_1second_Decrease"
  std::string bonusMultipliers;                          // "RC_Car_Level_End_Bonus_Multiplier"
  std::string toyCarPowerTappingTime;                    // "RC_Car_Battery_Power_Tap_Time"
  std::string toyLevelEndColorOrder;                     // "Level_End_Color_Order"
  std::string toyLevelEndObstacleHits;                   // "Level_End_Obstacle_Hit"
  int toyLevelEndPatternIndex = 0;                       // "RC_Car_Level_End_Longer_Index"
  int toyLevelEndBossMoneyMultiplier = 0;                // "RC_car_boss_level_money"
  int toyCarInputMechanicIndex = 0;                      // "RC_Car_Level_End_Type"
  std::string toyCarSwerveSensivity;                     // "RC_Car_swerve_sensitivity"
  bool chainConsecutivePassFailMode = false;             // "Chain_consecutive_pass_fail_on"
  int chainConsecutiveFrequeny = 0;                      // "Chain_consecutive_pass_fail_index"
  int consecutivePassChainValue = 0;                     // "Chain_consecutive_pass_fail_effect"
  int consecutiveFailChainValue = 0;                     // "Chain_consecutive_fail_effect_only"
  int consecutiveModeStartLevel = 0;                     // "Chain_consecutive_pass_fail_starting_level"
  std::string minChainValue;                             // "min_chain_value_per_level"
  bool isLevelProgressBarActive = false;                 // "is_new_UI_design_on"
  bool isNewGarageSystemEnabled = false;                 // "new_garage_ui_active"
  bool isColorPaletteEnabled = false;                    // "color_palette_active"
  std::string frontBumperItemValues;                     // "Garage_bumper_price_rw"
  std::string hornItemValues;                            // "Garage_horn_price_rw"
  std::string roofLightItemValues;                       // "Garage_rooflight_price_rw"
  int startGirlAssetIndex = 0;                           // "race_starting_girl_type"
  bool isValentinesDayActive = false;                    // "valentine_toycar_active"
  std::string valentinesDayUnlockLevels;                 // "valentine_toycar_lvl_unlock"
  int valentinesEventUnlockRewardedCount = 0;            // "valentine_toycar_rw"
  std::string valentinesDayCarTargetPointZDistance;      // "toy_car_target_z_offset"
  bool isLowUpgradeLevelSystem = false;                  // "level_end_next_level"
  bool isShopLandToMain = false;                         // "shop_land_to_main"
  std::string carSortArray;                              // "car_unlock_sort"
  bool isNewEnvironmentsEnable = false;                  // "new_environment_mode"
  bool isLevelObstaclesEnable = false;                   // "level_obstacle_mode"
  std::string firstObstacleLevels;                       // "obstacle_level_array"
  std::string pulledCarMassValue;                        // "pulled_vehicle_mass"
  std::string pulledCarAIMassValue;                      // "pulled_vehicle_mass_AI"
  bool isBattleEventActive = false;                      // "battle_event_mode"
  std::string battlesUnlockLevelArray;                   // "battle_event_unlock_levels"
  std::string battleEventJoinPricesArray;                // "battle_event_join_prices"
  std::string battleEventRewardPricesArray;              // "battle_event_reward_prices"
  std::string battleEventAIGasTimeArray;                 // "battle_event_ai_gas_array"
  std::string battleEventAIFreeTimeArray;                // "battle_event_ai_free_array"
  int battleEventAIBackDistanceThreshold = 0;            // "battle_event_ai_boost_mode_threshold"
  int battleEventAIForwardDistanceThreshold = 0;         // "battle_event_ai_handbrake_mode_threshold"
  int maxSpeedBoosterValue = 0;                          // "battle_event_max_speed_booster_effect"
  int maxSpeedBoosterUseCount = 0;                       // "battle_event_max_speed_booster_count"
  float battleEventNitroCooldown = 0.f;                  // "battle_event_nitro_cooldown"
  std::string vehicleTargetDistanceArray;                // "runner_vehicle_steering_target_distance_array"
  std::string runnerFunnelObstacleDamageArray;           // "runner_obstacle_damage_array"
  std::string runnerFunnelObstacleMassArray;             // "runner_obstacle_mass_array"
  float defaultRopeResistanceTime = 0.f;                 // "runner_rope_resistance_time"
  float additionalRopeResistanceTime = 0.f;              // "runner_rope_upgrade_resistance_time"
  float ropeResistanceFillTime = 0.f;                    // "runner_rope_resistance_fill_time"
  float runnerSwerveSensitivity = 0.f;                   // "runner_swerve_sensitivity"
  bool isCarScrollModeActive = false;                    // "car_stats_mode"
  bool isRunnerModeEnabled = false;                      // "is_Runner_Mode_Enabled"

  // In-game advertising placements (switched off whatever the remote says).
  bool isInGameAdsActive = false;  // "ingame_ads_active"
  bool isInGameAdsDebug = false;   // "ingame_ads_debug"
  int inGameAdsPlacementMode = 0;  // "ingame_ads_placement_mode"
  // Read and never used.
  bool isRopeCrashWorkaroundOn = false;  // "rope_crash_workaround"
  bool isAnalyticsTestModeOn = false;    // "analytics_test_mode"

  // The two rope solvers of the scene: each link switches its solver to the vectorised backend
  // (true) or the default one (false). Wired by whoever builds the match rope; may be empty.
  std::array<std::function<void(bool vectorised)>, 2> ropeSolvers;
  // The backend chosen for the solvers at the last selection ("Simd" or "Scalar"); empty when
  // the selection was skipped (runner mode).
  std::string ropeBackendName;

  // Names of the backends as logged and sent to analytics.
  static constexpr const char* kVectorisedBackendName = "Simd";
  static constexpr const char* kDefaultBackendName = "Scalar";

  void Awake() override;
  void OnDestroy() override;

  // Reads every key into its field; called once, when the component wakes.
  void GetDataFromTundrel();
  // Rope backend selection (end of GetDataFromTundrel).
  void SelectRopeBackend();

  // ---- scene values ----
  // Sets fields from a JSON object of field name -> value (numbers, booleans, texts). Unknown
  // names and values of the wrong type are skipped with a warning; returns how many were set.
  int ApplySceneValues(const nlohmann::json& values);
  // The scene values of data/remote_defaults.json, loaded once from the data folder (an empty
  // object, with a warning, when the file is missing or malformed).
  static const nlohmann::json& SceneDefaults();
  // Every remote field by field name with its current value.
  nlohmann::json FieldValues() const;
  static void ReloadSceneDefaults();
  // The game's data folder: SetDataDir, else $CHAINTUG_DATA_DIR, else $CHAINTUG_SOURCE_DIR/data,
  // else "data" next to the executable or one of its parents, else ./data.
  static void SetDataDir(const std::filesystem::path& dir);
  static std::filesystem::path DataDir();

  // ---- the graphics quality selection, run by GameManager when it wakes ----
  // Quality level 1 (high) or 0 (low) selected last; -1 before any selection.
  static inline int qualityLevel = -1;
  static constexpr float kQualityFixedDeltaTime = 0.04f;
  static void ApplyQualitySelection();

  // ---- text lists: items separated by '*', parts of an item by '-' ----
  static std::vector<std::string> SplitList(const std::string& text, char separator = '*');
  static std::optional<int> ParseInt(const std::string& text);
  static std::optional<float> ParseFloat(const std::string& text);
  // Item `index` of a '*' list as a number. When the item is missing or not a number, item
  // `fallbackIndex` is tried (when >= 0), then `fallback`; a warning names `what` whenever a
  // fallback is used for a malformed or too short list.
  static int ListInt(const std::string& list, int index, int fallbackIndex, int fallback, const char* what);
  static float ListFloat(const std::string& list, int index, int fallbackIndex, float fallback, const char* what);
  // Every item of a '*' list as an integer; items that are not numbers are dropped with a warning.
  static std::vector<int> IntList(const std::string& list, const char* what);
  static std::vector<float> FloatList(const std::string& list, const char* what);
  // A "a-b" pair of floats (more parts allowed: smallest and largest are returned); nullopt when
  // fewer than two parts are numbers.
  static std::optional<std::pair<float, float>> MinMaxPair(const std::string& item);

 private:
  void ReadCarScrollMode(bool present, bool remoteValue);
  void ReadRunnerMode(bool present, bool remoteValue);
};
