/*
 * Fills the manager's tuning fields in layers, driven by one table that links a remote key, a
 * field name and a typed member pointer. ApplySceneValues writes JSON values into the fields;
 * GetDataFromTundrel then overlays remote strings, leaving a plain field as it was when its value
 * is absent or unreadable, so scene values must be applied first or they overwrite the remote
 * ones. The remote read ends by settling two modes from saved preferences and choosing the rope
 * solver backend, which depends on those fields. File-level globals cache the data directory and
 * parsed defaults, and the list helpers turn text fields into numbers.
 */
#include "game/core/RemoteConfigManager.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/time/Time.h"
#include "game/core/PrefKeys.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceLinks.h"
#include "platform/publisher/RemoteValueParser.h"

using namespace engine;

namespace {

using Member = std::variant<int RemoteConfigManager::*, bool RemoteConfigManager::*, float RemoteConfigManager::*,
                            std::string RemoteConfigManager::*>;
// One table row. The alternative held by the member variant decides which parser and which JSON
// type check apply, so a field of a new type needs another alternative in Member and a matching
// branch in both visitors, in GetDataFromTundrel and ApplySceneValues.
struct RemoteField {
  // Text asked of the remote config service. It may differ from the field name: "MudRoad" fills
  // isMudRoad.
  const char* key;
  // Name used in the scene JSON, in FieldValues and in log messages. Renaming it makes existing
  // scene files report an unknown value.
  const char* field;
  Member member;
};

// Every key in reading order. The last two ("car_stats_mode", "is_Runner_Mode_Enabled") are
// derived values and handled after the table.
const std::vector<RemoteField>& Fields() {
  // Built on the first call and kept for the life of the program, so pointers to rows, such as the
  // one ApplySceneValues holds, stay valid.
  static const std::vector<RemoteField> fields = {
      {"Interstitial_start_level", "interstitialStartLevel", &RemoteConfigManager::interstitialStartLevel},
      {"Shop_UnlockCost", "shopUnlockCost", &RemoteConfigManager::shopUnlockCost},
      {"Spoiler_UnlockCost", "spoilerUnlockCost", &RemoteConfigManager::spoilerUnlockCost},
      {"Cosmetic_UnlockCost", "cosmeticUnlockCost", &RemoteConfigManager::cosmeticUnlockCost},
      {"Customization_Type", "customizationType", &RemoteConfigManager::customizationType},
      {"Shop_GetFreeMoney", "shopGetFreeMoney", &RemoteConfigManager::shopGetFreeMoney},
      {"First_Level_AI_Status", "firstLevelAIStatus", &RemoteConfigManager::firstLevelAIStatus},
      {"Interstitial_before_levelCompleted", "interstitialBeforeLevelCompleted",
       &RemoteConfigManager::interstitialBeforeLevelCompleted},
      {"Interstitial_before_specialOffer", "interstitialBeforeSpecialOffer",
       &RemoteConfigManager::interstitialBeforeSpecialOffer},
      {"Interstitial_time_interval", "interstitialTimeInterval", &RemoteConfigManager::interstitialTimeInterval},
      {"Interstitial_before_RW", "interstitialBeforeRWTimeInterval",
       &RemoteConfigManager::interstitialBeforeRWTimeInterval},
      {"Get_button_delay", "getButtonDelay", &RemoteConfigManager::getButtonDelay},
      {"MudRoad", "isMudRoad", &RemoteConfigManager::isMudRoad},
      {"Hole_Road", "isHoleRoad", &RemoteConfigManager::isHoleRoad},
      {"Bridge_Road", "isBridgeRoad", &RemoteConfigManager::isBridgeRoad},
      {"Rate_Show_Level", "rateShowLevel", &RemoteConfigManager::rateShowLevel},
      {"Finish_Distance_Values", "finishDistanceValues", &RemoteConfigManager::finishDistanceValues},
      {"AI_Difficulty_Values", "aiDifficultyValues", &RemoteConfigManager::aiDifficultyValues},
      {"Chest_SpecialReward_Count", "chestCounterArray", &RemoteConfigManager::chestCounterArray},
      {"Chest_Start_Level_v0.9", "chestSystemStartLevel", &RemoteConfigManager::chestSystemStartLevel},
      {"Chest_Level_Rate_v0.9", "chestSystemRate", &RemoteConfigManager::chestSystemRate},
      {"Chest_Difficulty", "chestDifficulty", &RemoteConfigManager::chestDifficulty},
      {"Chest_Type", "chestSystemType", &RemoteConfigManager::chestSystemType},
      {"Chest_Car_AutoSelect", "autoSelectChestCar", &RemoteConfigManager::autoSelectChestCar},
      {"Chest_Spoiler_AutoSelect", "autoSelectSpoiler", &RemoteConfigManager::autoSelectSpoiler},
      {"Chest_Cosmetic_AutoSelect", "autoSelectCosmetic", &RemoteConfigManager::autoSelectCosmetic},
      {"Tutorial_Highlight", "tutorialHighlight", &RemoteConfigManager::tutorialHighlight},
      {"Chest_Room_Interval_10", "chestLevelMoney10", &RemoteConfigManager::chestLevelMoney10},
      {"Chest_Room_Interval_20", "chestLevelMoney20", &RemoteConfigManager::chestLevelMoney20},
      {"Chest_Room_Interval_30", "chestLevelMoney30", &RemoteConfigManager::chestLevelMoney30},
      {"Chest_Room_Interval_40", "chestLevelMoney40", &RemoteConfigManager::chestLevelMoney40},
      {"Chest_Room_Interval_50", "chestLevelMoney50", &RemoteConfigManager::chestLevelMoney50},
      {"ChestKey_Levels", "chestKeyLevels", &RemoteConfigManager::chestKeyLevels},
      {"HoleRoad_Levels", "holeRoadLevels", &RemoteConfigManager::holeRoadLevels},
      {"BridgeRoad_Levels", "bridgeRoadLevels", &RemoteConfigManager::bridgeRoadLevels},
      {"Environment_Sort_v4.0", "environmentSort", &RemoteConfigManager::environmentSort},
      {"Progression_Unlock_Levels_v1.1", "progressionMapUnlock", &RemoteConfigManager::progressionMapUnlock},
      {"Dynamic_Claim_Button", "dynamicClaimButton", &RemoteConfigManager::dynamicClaimButton},
      {"Chest_Room_Reward_Sort", "chestRoomRewardSort", &RemoteConfigManager::chestRoomRewardSort},
      {"SpecialOfferCars", "specialOfferCars", &RemoteConfigManager::specialOfferCars},
      {"Player_Car_RotX", "isRotXFree", &RemoteConfigManager::isRotXFree},
      {"Progression_Map_Type", "progressionMapType", &RemoteConfigManager::progressionMapType},
      {"Interstitial_Type", "interstitialType", &RemoteConfigManager::interstitialType},
      {"Challenge_Level_Price", "challengeLevelPrice", &RemoteConfigManager::challengeLevelPrice},
      {"Challenge_Level_Reward", "challengeLevelReward", &RemoteConfigManager::challengeLevelReward},
      {"Challenge_Unlock_Levels", "challengeUnlockLevels", &RemoteConfigManager::challengeUnlockLevels},
      {"Challenge_Level_RoadSpeed", "challengeLevelRoadSpeed", &RemoteConfigManager::challengeLevelRoadSpeed},
      {"Challenge_Level_Sort", "challengeLevelSort", &RemoteConfigManager::challengeLevelSort},
      {"Challenge_Level_Status", "challengeLevelStatus", &RemoteConfigManager::challengeLevelStatus},
      {"shop_landing_start_level", "shopLandingStartLevel", &RemoteConfigManager::shopLandingStartLevel},
      {"shop_landing_start_rate", "shopLandingLevelRate", &RemoteConfigManager::shopLandingLevelRate},
      {"Notification_Headers", "notificationHeaderLists", &RemoteConfigManager::notificationHeaderLists},
      {"Notification_Bodies", "notificationBodyLists", &RemoteConfigManager::notificationBodyLists},
      {"Notification_Daily_Hour", "notificationTime", &RemoteConfigManager::notificationTime},
      {"unlimited_upgrade", "unlimitedUpgrade", &RemoteConfigManager::unlimitedUpgrade},
      {"shop_landing_active", "isShopLandingActive", &RemoteConfigManager::isShopLandingActive},
      {"dynamic_rewarded_speed", "dynamicRewardBarSpeed", &RemoteConfigManager::dynamicRewardBarSpeed},
      {"dynamic_rewarded_no_thanks", "isOnlyNoThanks", &RemoteConfigManager::isOnlyNoThanks},
      {"is_earn_upgrade_active", "isEarnUpgradeActive", &RemoteConfigManager::isEarnUpgradeActive},
      {"is_new_upgrade_system_active", "isNewUpgradeSystemActive", &RemoteConfigManager::isNewUpgradeSystemActive},
      {"is_dynamic_rewarded_active_2.9", "isDynamicRewardedBarActive",
       &RemoteConfigManager::isDynamicRewardedBarActive},
      {"dynamicBar_start_level", "dynamicBarStartLevel", &RemoteConfigManager::dynamicBarStartLevel},
      {"dynamicBar_rate", "dynamicBarRate", &RemoteConfigManager::dynamicBarRate},
      {"dynamic_rewarded_multipliers", "dynamicMultipliers", &RemoteConfigManager::dynamicMultipliers},
      {"is_level_end_active", "isLevelEndActive", &RemoteConfigManager::isLevelEndActive},
      {"level_end_wall_count", "wallCount", &RemoteConfigManager::wallCount},
      {"level_end_wall_distance", "wallDistance", &RemoteConfigManager::wallDistance},
      {"level_end_start_wall_distance_multiplier", "startWallDistanceMultiplier",
       &RemoteConfigManager::startWallDistanceMultiplier},
      {"health_ratio_between_wall_and_car", "healthRatioWallCar", &RemoteConfigManager::healthRatioWallCar},
      {"level_end_min_max_str", "minMaxStr", &RemoteConfigManager::minMaxStr},
      {"min_max_str_increase_level_interval", "strIncreaseLevelInterval",
       &RemoteConfigManager::strIncreaseLevelInterval},
      {"is_level_end_tutorial_active", "isLevelEndTutorialActive", &RemoteConfigManager::isLevelEndTutorialActive},
      {"is_only_english_user_for_level_end_tutorial", "isOnlyEnglishUser", &RemoteConfigManager::isOnlyEnglishUser},
      {"level_end_tutorial_index", "levelEndTutorialSenarioIndex", &RemoteConfigManager::levelEndTutorialSenarioIndex},
      {"daily_reward_probability_money_amount", "daily_reward_probability_money_amount",
       &RemoteConfigManager::daily_reward_probability_money_amount},
      {"is_daily_reward_active", "is_daily_reward_active", &RemoteConfigManager::is_daily_reward_active},
      {"daily_reward_frequency", "daily_reward_frequency", &RemoteConfigManager::daily_reward_frequency},
      {"rope_optimization_on", "isOptimizationModeOn", &RemoteConfigManager::isOptimizationModeOn},
      {"is_fps_display", "isFpsDisplay", &RemoteConfigManager::isFpsDisplay},
      {"burst_library_on", "isBurstModeActive", &RemoteConfigManager::isBurstModeActive},
      {"Decals_Shop_Live", "isStickerDecalActive", &RemoteConfigManager::isStickerDecalActive},
      {"Select_Car_Text_Box_Live", "isStickerReminderTextActive", &RemoteConfigManager::isStickerReminderTextActive},
      {"Select_Car_Text_Box", "stickerReminderTextString", &RemoteConfigManager::stickerReminderTextString},
      {"Decals_Unlock_RW_Frequency", "stickerRWUnlockFrequencies", &RemoteConfigManager::stickerRWUnlockFrequencies},
      {"Decals_Unlock_coin_amount", "stickerUnlockCoins", &RemoteConfigManager::stickerUnlockCoins},
      {"sticker_UI_available_lvl", "stickerPopupStartLevel", &RemoteConfigManager::stickerPopupStartLevel},
      {"local_push_active", "isLocalPushActive", &RemoteConfigManager::isLocalPushActive},
      {"Notification_Day_Frequency", "localPushNotificationFrequency",
       &RemoteConfigManager::localPushNotificationFrequency},
      {"AI_Difficulty_Adjustment_On", "isAIDifficulty_ModeOn", &RemoteConfigManager::isAIDifficulty_ModeOn},
      {"AI_Mass", "AICarsMass", &RemoteConfigManager::AICarsMass},
      {"AI_Torque", "AICarsTorque", &RemoteConfigManager::AICarsTorque},
      {"AI_Top_Speed", "AICarTopSpeeds", &RemoteConfigManager::AICarTopSpeeds},
      {"AI_Force_Multiplier", "AIForceMultipliers", &RemoteConfigManager::AIForceMultipliers},
      {"AI_Gas_Min_Max", "AICarMinMaxGasTime", &RemoteConfigManager::AICarMinMaxGasTime},
      {"AI_Free_Min_Max", "AICarMinMaxFreeTime", &RemoteConfigManager::AICarMinMaxFreeTime},
      {"Admin_Mode_On", "isAdminModeOn", &RemoteConfigManager::isAdminModeOn},
      {"Test_Mode_On", "isTestModeOn", &RemoteConfigManager::isTestModeOn},
      {"Chain_Adjustment_System", "isUpgradeFixModeOn", &RemoteConfigManager::isUpgradeFixModeOn},
      {"upgrade_price_fixed_after_20th", "isUpgradePriceFixAfter20", &RemoteConfigManager::isUpgradePriceFixAfter20},
      {"Chain_Default_Effect_Freq_50_Plus", "chainFixLevelFrequency", &RemoteConfigManager::chainFixLevelFrequency},
      {"Chain_Default_Effect_50_Plus", "additionalChainAfter50Lvl", &RemoteConfigManager::additionalChainAfter50Lvl},
      {"Upgrade_Multiplier_Effect_Freq_20_Plus", "upgradeFixLevelFrequency",
       &RemoteConfigManager::upgradeFixLevelFrequency},
      {"Str_Multiplier_Effect_Rate_20_Plus", "additionalStrengthUpgradeValueAfter20Lvl",
       &RemoteConfigManager::additionalStrengthUpgradeValueAfter20Lvl},
      {"Chain_Multiplier_Effect_Rate_20_Plus", "additionalChainUpgradeValueAfter20Lvl",
       &RemoteConfigManager::additionalChainUpgradeValueAfter20Lvl},
      {"RC_Car_Level_End_active", "isLevelEndV2Active", &RemoteConfigManager::isLevelEndV2Active},
      {"RC_Car_Default_Battery_Time", "toyCarBaseFuelTime", &RemoteConfigManager::toyCarBaseFuelTime},
      {"RC_Car_Battery_Time_Multiplier", "toyCarUpgradeFuelValue", &RemoteConfigManager::toyCarUpgradeFuelValue},
      {"RC_Car_Battery_Power_Tap", "toyCarTappingPowerValue", &RemoteConfigManager::toyCarTappingPowerValue},
      {"RC_Car_Battery_Power_1second_Decrease", "toyCarPowerBarLosePowerValue",
       &RemoteConfigManager::toyCarPowerBarLosePowerValue},
      {"RC_Car_Level_End_Bonus_Multiplier", "bonusMultipliers", &RemoteConfigManager::bonusMultipliers},
      {"RC_Car_Battery_Power_Tap_Time", "toyCarPowerTappingTime", &RemoteConfigManager::toyCarPowerTappingTime},
      {"Level_End_Color_Order", "toyLevelEndColorOrder", &RemoteConfigManager::toyLevelEndColorOrder},
      {"Level_End_Obstacle_Hit", "toyLevelEndObstacleHits", &RemoteConfigManager::toyLevelEndObstacleHits},
      {"RC_Car_Level_End_Longer_Index", "toyLevelEndPatternIndex", &RemoteConfigManager::toyLevelEndPatternIndex},
      {"RC_car_boss_level_money", "toyLevelEndBossMoneyMultiplier",
       &RemoteConfigManager::toyLevelEndBossMoneyMultiplier},
      {"RC_Car_Level_End_Type", "toyCarInputMechanicIndex", &RemoteConfigManager::toyCarInputMechanicIndex},
      {"RC_Car_swerve_sensitivity", "toyCarSwerveSensivity", &RemoteConfigManager::toyCarSwerveSensivity},
      {"Chain_consecutive_pass_fail_on", "chainConsecutivePassFailMode",
       &RemoteConfigManager::chainConsecutivePassFailMode},
      {"Chain_consecutive_pass_fail_index", "chainConsecutiveFrequeny", &RemoteConfigManager::chainConsecutiveFrequeny},
      {"Chain_consecutive_pass_fail_effect", "consecutivePassChainValue",
       &RemoteConfigManager::consecutivePassChainValue},
      {"Chain_consecutive_fail_effect_only", "consecutiveFailChainValue",
       &RemoteConfigManager::consecutiveFailChainValue},
      {"Chain_consecutive_pass_fail_starting_level", "consecutiveModeStartLevel",
       &RemoteConfigManager::consecutiveModeStartLevel},
      {"min_chain_value_per_level", "minChainValue", &RemoteConfigManager::minChainValue},
      {"is_new_UI_design_on", "isLevelProgressBarActive", &RemoteConfigManager::isLevelProgressBarActive},
      {"new_garage_ui_active", "isNewGarageSystemEnabled", &RemoteConfigManager::isNewGarageSystemEnabled},
      {"color_palette_active", "isColorPaletteEnabled", &RemoteConfigManager::isColorPaletteEnabled},
      {"Garage_bumper_price_rw", "frontBumperItemValues", &RemoteConfigManager::frontBumperItemValues},
      {"Garage_horn_price_rw", "hornItemValues", &RemoteConfigManager::hornItemValues},
      {"Garage_rooflight_price_rw", "roofLightItemValues", &RemoteConfigManager::roofLightItemValues},
      {"race_starting_girl_type", "startGirlAssetIndex", &RemoteConfigManager::startGirlAssetIndex},
      {"valentine_toycar_active", "isValentinesDayActive", &RemoteConfigManager::isValentinesDayActive},
      {"valentine_toycar_lvl_unlock", "valentinesDayUnlockLevels", &RemoteConfigManager::valentinesDayUnlockLevels},
      {"valentine_toycar_rw", "valentinesEventUnlockRewardedCount",
       &RemoteConfigManager::valentinesEventUnlockRewardedCount},
      {"toy_car_target_z_offset", "valentinesDayCarTargetPointZDistance",
       &RemoteConfigManager::valentinesDayCarTargetPointZDistance},
      {"level_end_next_level", "isLowUpgradeLevelSystem", &RemoteConfigManager::isLowUpgradeLevelSystem},
      {"shop_land_to_main", "isShopLandToMain", &RemoteConfigManager::isShopLandToMain},
      {"car_unlock_sort", "carSortArray", &RemoteConfigManager::carSortArray},
      {"new_environment_mode", "isNewEnvironmentsEnable", &RemoteConfigManager::isNewEnvironmentsEnable},
      {"level_obstacle_mode", "isLevelObstaclesEnable", &RemoteConfigManager::isLevelObstaclesEnable},
      {"obstacle_level_array", "firstObstacleLevels", &RemoteConfigManager::firstObstacleLevels},
      {"pulled_vehicle_mass", "pulledCarMassValue", &RemoteConfigManager::pulledCarMassValue},
      {"pulled_vehicle_mass_AI", "pulledCarAIMassValue", &RemoteConfigManager::pulledCarAIMassValue},
      {"battle_event_mode", "isBattleEventActive", &RemoteConfigManager::isBattleEventActive},
      {"battle_event_unlock_levels", "battlesUnlockLevelArray", &RemoteConfigManager::battlesUnlockLevelArray},
      {"battle_event_join_prices", "battleEventJoinPricesArray", &RemoteConfigManager::battleEventJoinPricesArray},
      {"battle_event_reward_prices", "battleEventRewardPricesArray",
       &RemoteConfigManager::battleEventRewardPricesArray},
      {"battle_event_ai_gas_array", "battleEventAIGasTimeArray", &RemoteConfigManager::battleEventAIGasTimeArray},
      {"battle_event_ai_free_array", "battleEventAIFreeTimeArray", &RemoteConfigManager::battleEventAIFreeTimeArray},
      {"battle_event_ai_boost_mode_threshold", "battleEventAIBackDistanceThreshold",
       &RemoteConfigManager::battleEventAIBackDistanceThreshold},
      {"battle_event_ai_handbrake_mode_threshold", "battleEventAIForwardDistanceThreshold",
       &RemoteConfigManager::battleEventAIForwardDistanceThreshold},
      {"battle_event_max_speed_booster_effect", "maxSpeedBoosterValue", &RemoteConfigManager::maxSpeedBoosterValue},
      {"battle_event_max_speed_booster_count", "maxSpeedBoosterUseCount",
       &RemoteConfigManager::maxSpeedBoosterUseCount},
      {"battle_event_nitro_cooldown", "battleEventNitroCooldown", &RemoteConfigManager::battleEventNitroCooldown},
      {"runner_vehicle_steering_target_distance_array", "vehicleTargetDistanceArray",
       &RemoteConfigManager::vehicleTargetDistanceArray},
      {"runner_obstacle_damage_array", "runnerFunnelObstacleDamageArray",
       &RemoteConfigManager::runnerFunnelObstacleDamageArray},
      {"runner_obstacle_mass_array", "runnerFunnelObstacleMassArray",
       &RemoteConfigManager::runnerFunnelObstacleMassArray},
      {"runner_rope_resistance_time", "defaultRopeResistanceTime", &RemoteConfigManager::defaultRopeResistanceTime},
      {"runner_rope_upgrade_resistance_time", "additionalRopeResistanceTime",
       &RemoteConfigManager::additionalRopeResistanceTime},
      {"runner_rope_resistance_fill_time", "ropeResistanceFillTime", &RemoteConfigManager::ropeResistanceFillTime},
      {"runner_swerve_sensitivity", "runnerSwerveSensitivity", &RemoteConfigManager::runnerSwerveSensitivity},
      {"car_stats_mode", "isCarScrollModeActive", &RemoteConfigManager::isCarScrollModeActive},
      {"is_Runner_Mode_Enabled", "isRunnerModeEnabled", &RemoteConfigManager::isRunnerModeEnabled},
      {"ingame_ads_active", "isInGameAdsActive", &RemoteConfigManager::isInGameAdsActive},
      {"ingame_ads_debug", "isInGameAdsDebug", &RemoteConfigManager::isInGameAdsDebug},
      {"ingame_ads_placement_mode", "inGameAdsPlacementMode", &RemoteConfigManager::inGameAdsPlacementMode},
      {"rope_crash_workaround", "isRopeCrashWorkaroundOn", &RemoteConfigManager::isRopeCrashWorkaroundOn},
      {"analytics_test_mode", "isAnalyticsTestModeOn", &RemoteConfigManager::isAnalyticsTestModeOn},
  };
  return fields;
}

// These two keys are matched by text against the table rows. If the spelling here and there drifts
// apart, the row falls through to the plain copy and its preference checks work without the remote
// value.
constexpr const char* kCarScrollKey = "car_stats_mode";
constexpr const char* kRunnerKey = "is_Runner_Mode_Enabled";

// Directory set through SetDataDir. An empty path means no override, and DataDir searches instead.
std::filesystem::path g_dataDir;
nlohmann::json g_defaults;
// Kept apart from the JSON itself because an empty object is also a valid outcome of a load that
// found nothing.
bool g_defaultsLoaded = false;

// Finds the running program through Linux's /proc link. On failure it returns an empty path, which
// makes the upward search in DataDir end before its first step.
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p.parent_path();
}

}  // namespace

void RemoteConfigManager::Awake() {
  // Registered before the remote read, so code reached from that read can already find the
  // manager.
  Instance = this;
  // This hook sets a static flag, so it needs no live instance.
  ServiceLinks::setRewardedWatched = [] { RemoteConfigManager::isRwWatched = true; };
  // The two mode hooks look up Instance when they are called rather than capturing this, so after
  // OnDestroy they answer false instead of touching a destroyed object.
  ServiceLinks::isTestModeOn = [] { return Instance ? Instance->isTestModeOn : false; };
  ServiceLinks::isAdminModeOn = [] { return Instance ? Instance->isAdminModeOn : false; };
  GetDataFromTundrel();
}

void RemoteConfigManager::OnDestroy() {
  // Clears the registration only if it still points here. If a newer manager has already woken and
  // taken over, destroying the old one leaves the newer one in place.
  if (Instance.get() == this) Instance = nullptr;
}

// Reads the table once, then resolves what depends on several fields. It can be run again: fields
// with a remote value are rewritten, the others start from whatever they hold at that moment.
void RemoteConfigManager::GetDataFromTundrel() {
  // May be null when no service is installed. Each lookup then yields nothing and the fields
  // stand, but the mode and rope steps after the loop still run.
  const platform::IRemoteConfig* remote = GameServices::Get().remoteConfig.get();
  // The two derived values are only collected in the loop, because their final state also depends
  // on saved preferences.
  std::optional<bool> carScroll, runner;
  bool carScrollPresent = false, runnerPresent = false;
  for (const RemoteField& f : Fields()) {
    std::optional<std::string> raw = remote ? remote->Get(f.key) : std::nullopt;
    // The string_view wrapper makes this compare characters; comparing two const char pointers
    // directly would compare addresses.
    const bool derived = std::string_view(f.key) == kCarScrollKey || std::string_view(f.key) == kRunnerKey;
    if (derived) {
      bool& present = std::string_view(f.key) == kCarScrollKey ? carScrollPresent : runnerPresent;
      auto& value = std::string_view(f.key) == kCarScrollKey ? carScroll : runner;
      // Presence is tracked apart from the value because the two cases end differently: an absent
      // value leaves the field alone, while a malformed one counts as present and false.
      present = raw.has_value();
      if (raw) {
        value = platform::RemoteValueParser::ParseBool(*raw);
        if (!value) {
          Debug::LogDataSafety(std::string("Remote value of \"") + f.key + "\" is not a boolean: \"" + *raw +
                               "\"; read as false");
          value = false;
        }
      }
      // Skips the generic write, so the raw remote value reaches these two fields only through
      // ReadCarScrollMode and ReadRunnerMode.
      continue;
    }
    if (!raw) continue;  // no remote value: the scene value stands
    // The lambda is instantiated once per member type, and T selects the parser at compile time.
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          // Text is stored exactly as received, with no check. Mistakes inside a list therefore
          // surface later, when ListValue, IntList or FloatList reads it.
          if constexpr (std::is_same_v<T, std::string>) {
            this->*member = *raw;
          } else {
            // Stays empty if the parser rejects the text, which keeps a malformed value distinct
            // from a genuine 0 or false.
            std::optional<T> v;
            if constexpr (std::is_same_v<T, int>) v = platform::RemoteValueParser::ParseInt(*raw);
            if constexpr (std::is_same_v<T, float>) v = platform::RemoteValueParser::ParseFloat(*raw);
            if constexpr (std::is_same_v<T, bool>) v = platform::RemoteValueParser::ParseBool(*raw);
            if (v) {
              this->*member = *v;
            } else {
              Debug::LogDataSafety(std::string("Remote value of \"") + f.key + "\" is malformed: \"" + *raw +
                                   "\"; keeping " + f.field + "'s scene value");
            }
          }
        },
        f.member);
  }
  // Runs after the loop, when both flags are collected. The false passed for an absent value has
  // no effect, because the callee ignores it when present is false.
  ReadCarScrollMode(carScrollPresent, carScroll.value_or(false));
  ReadRunnerMode(runnerPresent, runner.value_or(false));
  // The in-game advertising placements stay hidden.
  isInGameAdsActive = false;
  // Must come last: it reads isRunnerModeEnabled, which ReadRunnerMode has just settled, and
  // isBurstModeActive from the table.
  SelectRopeBackend();
}

// Combines the configured switch with a level number remembered in preferences. While the switch
// is on, the remembered level stays fixed and decides the outcome; while it is off, that level is
// refreshed on each read, so turning the switch on later judges the player by the level seen at
// the last read with it off.
void RemoteConfigManager::ReadCarScrollMode(bool present, bool remoteValue) {
  if (present) isCarScrollModeActive = remoteValue;
  const bool condition = isCarScrollModeActive;
  if (condition) {
    // Stored only once while the switch is on. A player first seen at level 3 keeps 3 and so keeps
    // the mode even after reaching level 12; rewriting it here would switch the mode off for them
    // at level 5.
    if (!PrefKeys::ReturningUserFirstLevel.Exists())
      PrefKeys::ReturningUserFirstLevel.Set(PrefKeys::LevelCounter.Get());
    const int first = PrefKeys::ReturningUserFirstLevel.Get();
    // Both ends are included: a remembered level of 5 or 59 turns the mode off, while 4 or 60
    // leaves it on.
    if (first >= 5 && first <= 59) isCarScrollModeActive = false;
  } else {
    // Overwrites any earlier number, unlike the branch above.
    PrefKeys::ReturningUserFirstLevel.Set(PrefKeys::LevelCounter.Get());
    // A stored 1 turns the mode on despite the switch. This path skips the 5 to 59 test.
    if (PrefKeys::BattleRwGarageMode.Get() == 1) {
      isCarScrollModeActive = true;
      // Spends the request, so one stored 1 overrides the switch for a single read.
      PrefKeys::BattleRwGarageMode.Set(0);
    }
  }
}

void RemoteConfigManager::ReadRunnerMode(bool present, bool remoteValue) {
  // Without a remote value the field keeps its current state, and ChallengeLevelState is not
  // consulted.
  if (!present) return;
  // A remote true counts only while ChallengeLevelState is 0; with a state of 1 the mode is off
  // whatever the remote value says.
  isRunnerModeEnabled = remoteValue && PrefKeys::ChallengeLevelState.Get() == 0;
}

// Passes one flag to the registered solver callbacks and records the matching backend name.
// Solvers must be in ropeSolvers before this runs, since later additions are not told of the
// choice.
void RemoteConfigManager::SelectRopeBackend() {
  if (isRunnerModeEnabled) {
    // In runner mode no solver is called, and the name is emptied so that it does not still show a
    // backend from an earlier selection. Nothing is logged or reported either.
    ropeBackendName.clear();
    return;
  }
  const bool vectorised = isBurstModeActive;
  // Empty callbacks are allowed in the list and skipped, since calling an empty std::function
  // would throw.
  for (auto& solver : ropeSolvers)
    if (solver) solver(vectorised);
  ropeBackendName = vectorised ? kVectorisedBackendName : kDefaultBackendName;
  Debug::Log(ropeBackendName);
  if (platform::IAnalytics* analytics = GameServices::Get().analytics.get()) analytics->Event(ropeBackendName, 0);
}

// ---- scene values ----

int RemoteConfigManager::ApplySceneValues(const nlohmann::json& values) {
  // Entries are handled independently: an unknown name or wrong type is logged and skipped while
  // the rest still apply. The return value counts the fields actually set, so it can be lower than
  // the number of entries.
  if (!values.is_object()) {
    Debug::LogDataSafety("Remote config scene values are not an object; ignored");
    return 0;
  }
  int set = 0;
  for (auto it = values.begin(); it != values.end(); ++it) {
    const std::string& name = it.key();
    if (name.empty() || name[0] == '#') continue;  // comments
    const RemoteField* field = nullptr;
    // The scan does not stop at a match, so if two rows shared a field name the later row would
    // win. Field names should stay unique.
    for (const RemoteField& f : Fields())
      if (name == f.field) field = &f;
    if (!field) {
      Debug::LogDataSafety("Unknown remote config scene value \"" + name + "\"");
      continue;
    }
    const nlohmann::json& v = it.value();
    // The visitor returns false without touching the member when the JSON type does not fit, so a
    // rejected entry leaves the earlier value whole. Types are not converted: the string "5" is
    // refused for an int, and the number 1 is refused for a bool.
    bool ok = std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) return false;
            this->*member = v.get<std::string>();
          } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return false;
            this->*member = v.get<bool>();
          } else if constexpr (std::is_same_v<T, int>) {
            // The written form matters here: 5 is an integer to the JSON library, but 5.0 is a
            // floating-point number and is refused.
            if (!v.is_number_integer()) return false;
            this->*member = v.get<int>();
          } else {
            // A number beyond float range would become infinite.
            if (!v.is_number() || !std::isfinite(v.get<double>()) ||
                !std::isfinite(static_cast<float>(v.get<double>())))
              return false;
            // Whole numbers are welcome for float fields, so 5 and 5.0 both arrive here. A value
            // such as 1e39 does not: it is finite as a double but not as a float.
            this->*member = static_cast<float>(v.get<double>());
          }
          return true;
        },
        field->member);
    if (ok) {
      ++set;
    } else {
      Debug::LogDataSafety("Remote config scene value \"" + name + "\" has the wrong type; ignored");
    }
  }
  return set;
}

// Snapshot of the current state, after any remote and preference changes. It uses the same names
// that ApplySceneValues accepts and keeps numbers, booleans and text as their own JSON types.
nlohmann::json RemoteConfigManager::FieldValues() const {
  nlohmann::json out = nlohmann::json::object();
  for (const RemoteField& f : Fields()) std::visit([&](auto member) { out[f.field] = this->*member; }, f.member);
  return out;
}

// Only marks the cached defaults as stale; the file in the new directory is read at the next
// SceneDefaults call. Passing an empty path restores the search in DataDir.
void RemoteConfigManager::SetDataDir(const std::filesystem::path& dir) {
  g_dataDir = dir;
  g_defaultsLoaded = false;
}

// Tries sources from most to least explicit: SetDataDir, the two environment variables, a walk up
// from the executable, then a relative path. The explicit sources are returned without checking
// that they exist, so a wrong one shows up as a missing file in ReloadSceneDefaults rather than as
// a fallback to the next source.
std::filesystem::path RemoteConfigManager::DataDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!g_dataDir.empty()) return g_dataDir;
  // A variable that is set but empty counts as unset, here and for the next one.
  if (const char* d = std::getenv("CHAINTUG_DATA_DIR"); d && *d) return d;
  if (const char* s = std::getenv("CHAINTUG_SOURCE_DIR"); s && *s) return fs::path(s) / "data";
  // Climbs one directory at a time. A program in /opt/game/bin checks /opt/game/bin/data,
  // /opt/game/data, /opt/data and finally /data, and the nearest match wins.
  for (fs::path p = ExecutableDir(); !p.empty(); p = p.parent_path()) {
    // Looks for the defaults file itself, so an unrelated directory called data does not end the
    // search. The error code overload turns an unreadable directory into "not found" instead of an
    // exception.
    if (fs::exists(p / "data" / "remote_defaults.json", ec)) return p / "data";
    // The parent of the root directory is the root itself, so p never becomes empty for an
    // absolute path and the loop would not end without this check.
    if (p == p.parent_path()) break;
  }
  // Relative, so it depends on the working directory of the process.
  return "data";
}

// Loads on first use. The returned reference points at the shared global, whose contents change on
// a later reload, so copy it if the values must outlast one.
const nlohmann::json& RemoteConfigManager::SceneDefaults() {
  if (!g_defaultsLoaded) ReloadSceneDefaults();
  return g_defaults;
}

void RemoteConfigManager::ReloadSceneDefaults() {
  // Set before anything can fail, so a missing or malformed file is tried and logged once rather
  // than on each SceneDefaults call. SetDataDir or a direct call to this method causes another
  // attempt.
  g_defaultsLoaded = true;
  // Replaced first, so the early returns below leave a valid empty object that sets no fields, not
  // data from the previous directory.
  g_defaults = nlohmann::json::object();
  const auto file = DataDir() / "remote_defaults.json";
  std::ifstream in(file);
  if (!in) {
    Debug::LogDataSafety("Remote config scene values not found at " + file.string() + "; using built-in values");
    return;
  }
  // The arguments mean no callback, no exceptions and comments permitted in the file. A syntax
  // error then yields a discarded value, tested below, instead of a throw.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
  // Valid JSON of another kind, such as a top-level array, is refused as well, because
  // ApplySceneValues works on names.
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogDataSafety("Remote config scene values at " + file.string() + " are malformed; using built-in values");
    return;
  }
  g_defaults = std::move(j);
}

// ---- graphics quality ----

void RemoteConfigManager::ApplyQualitySelection() {
  // The physics step is set before the hardware is examined and is the same for both quality
  // levels.
  Time::fixedDeltaTime = kQualityFixedDeltaTime;
  Time::fixedUnscaledDeltaTime = kQualityFixedDeltaTime;
  const platform::IRemoteConfig* remote = GameServices::Get().remoteConfig.get();
  // The limit falls back to the same number whether the service is absent or has no usable value,
  // so the two literals must be changed together.
  const int ramLimit = remote ? remote->GetInt("quality_settings_ram", 2048) : 2048;
  const int mhzLimit = remote ? remote->GetInt("mhz_performance", 2200) : 2200;
  const platform::IDeviceInfo* device = GameServices::Get().device.get();
  // A missing device service reads as 0 MB and 0 MHz, which under the default limits selects the
  // low setting.
  const int ram = device ? device->SystemMemoryMB() : 0;
  const int mhz = device ? device->ProcessorFrequencyMHz() : 0;
  std::string event;
  // Both comparisons are strict. With limits 2048 and 2200, a device with 4096 MB and 2400 MHz
  // gets level 1, while one with exactly 2048 MB gets level 0 at any clock speed.
  if (ram > ramLimit && mhz > mhzLimit) {
    qualityLevel = 1;
    event = "quality_setting_high";
  } else if (ram > ramLimit) {
    // Enough memory but too slow a processor, such as 4096 MB at 2000 MHz: level 0 as in the last
    // branch, but event stays empty, so nothing is logged or sent.
    qualityLevel = 0;
  } else {
    qualityLevel = 0;
    event = "quality_setting_low";
  }
  if (event.empty()) return;
  Debug::Log(event);
  // The event carries the memory size as its value; the processor speed is not sent.
  if (platform::IAnalytics* analytics = GameServices::Get().analytics.get()) analytics->Event(event, ram);
}

// ---- lists ----

std::vector<std::string> RemoteConfigManager::SplitList(const std::string& text, char separator) {
  // Keeps empty pieces so that positions stay meaningful to ListValue: splitting "a,,b" at commas
  // gives "a", "" and "b". Empty text gives one empty piece, so the result has at least one
  // element.
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    // After a trailing separator, start equals the text length. The next find then fails and
    // substr returns an empty last piece, which is still valid at that position.
    start = at + 1;
  }
  return out;
}

// The integer parser goes first so that large whole numbers stay exact; through a float, 16777217
// would become 16777216. The second attempt accepts fractions and cuts toward zero, so a parsed
// -3.7 becomes -3. Its bounds lie just inside the int range because converting a float outside
// that range is undefined; such values give no result.
std::optional<int> RemoteConfigManager::ParseInt(const std::string& text) {
  if (auto v = platform::RemoteValueParser::ParseInt(text)) return v;
  // "12.0" and the like count as their whole part.
  if (auto f = platform::RemoteValueParser::ParseFloat(text); f && *f > -2.1e9f && *f < 2.1e9f)
    return static_cast<int>(*f);
  return std::nullopt;
}

std::optional<float> RemoteConfigManager::ParseFloat(const std::string& text) {
  return platform::RemoteValueParser::ParseFloat(text);
}

namespace {
// Looks up one entry in up to three steps: the wanted index, the fallback index, then the fixed
// fallback. With entries 10, x, 30, index 1 and fallback index 0 log a message and give 10, while
// index 5 and fallback index 2 give 30 silently. T must be a type std::to_string accepts, since
// the fallback is written to the log.
template <class T, class Parse>
T ListValue(const std::string& list, int index, int fallbackIndex, T fallback, const char* what, Parse parse) {
  const auto items = RemoteConfigManager::SplitList(list);
  // Gives nothing both for an index outside the list and for text that does not parse, so callers
  // may pass negative or too large indexes.
  auto at = [&](int i) -> std::optional<T> {
    if (i < 0 || i >= static_cast<int>(items.size())) return std::nullopt;
    return parse(items[static_cast<size_t>(i)]);
  };
  if (auto v = at(index)) return *v;
  // Separates the two reasons for failure. Running past the end of a list is quiet if the fallback
  // entry works; an unreadable entry is logged even then.
  const bool missing = index < 0 || index >= static_cast<int>(items.size());
  // A negative fallback index disables this step and leads straight to the fixed fallback.
  if (fallbackIndex >= 0) {
    if (auto v = at(fallbackIndex)) {
      if (!missing)
        Debug::LogDataSafety(std::string(what) + ": entry " + std::to_string(index) + " of \"" + list +
                             "\" is not a number; using entry " + std::to_string(fallbackIndex));
      return *v;
    }
  }
  // Reached when neither entry could be used, and logged for an out-of-range index too, because
  // the result no longer comes from the list.
  Debug::LogDataSafety(std::string(what) + ": no usable entry " + std::to_string(index) + " in \"" + list +
                       "\"; using " + std::to_string(fallback));
  return fallback;
}
}  // namespace

int RemoteConfigManager::ListInt(const std::string& list, int index, int fallbackIndex, int fallback,
                                 const char* what) {
  // Uses this class's ParseInt, not the platform parser directly, so entries written with a
  // fraction are still accepted and cut to their whole part.
  return ListValue<int>(list, index, fallbackIndex, fallback, what, [](const std::string& s) { return ParseInt(s); });
}

float RemoteConfigManager::ListFloat(const std::string& list, int index, int fallbackIndex, float fallback,
                                     const char* what) {
  return ListValue<float>(list, index, fallbackIndex, fallback, what,
                          [](const std::string& s) { return ParseFloat(s); });
}

// Unreadable entries are removed rather than replaced, so later ones move forward: 1, x, 3 becomes
// a two-element result with 3 at position 1. ListInt on the same text still finds 3 at position 2,
// so do not mix indexes between the two.
std::vector<int> RemoteConfigManager::IntList(const std::string& list, const char* what) {
  std::vector<int> out;
  // Needed because SplitList turns empty text into one empty piece, which would otherwise go to
  // the parser as if it were an entry.
  if (list.empty()) return out;
  for (const std::string& item : SplitList(list)) {
    if (auto v = ParseInt(item)) {
      out.push_back(*v);
    } else {
      Debug::LogDataSafety(std::string(what) + ": entry \"" + item + "\" is not a number; dropped");
    }
  }
  return out;
}

// Follows the same rules as IntList: empty text gives an empty result, and dropped entries shift
// the positions of those after them.
std::vector<float> RemoteConfigManager::FloatList(const std::string& list, const char* what) {
  std::vector<float> out;
  if (list.empty()) return out;
  for (const std::string& item : SplitList(list)) {
    if (auto v = ParseFloat(item)) {
      out.push_back(*v);
    } else {
      Debug::LogDataSafety(std::string(what) + ": entry \"" + item + "\" is not a number; dropped");
    }
  }
  return out;
}

// Reads a range written with a hyphen and returns it as smallest, largest whatever the order, so
// both "2-5" and "5-2" give 2 and 5. With more parts the extremes win: "1-4-2" gives 1 and 4. A
// minus sign is taken as a separator, so negative bounds cannot be expressed.
std::optional<std::pair<float, float>> RemoteConfigManager::MinMaxPair(const std::string& item) {
  std::optional<float> lo, hi;
  for (const std::string& part : SplitList(item, '-')) {
    auto v = ParseFloat(part);
    // Unreadable parts are passed over without a log entry; only the count below decides whether
    // enough remains.
    if (!v) continue;
    lo = lo ? std::min(*lo, *v) : *v;
    hi = hi ? std::max(*hi, *v) : *v;
  }
  // The numbers are counted separately because a single one sets both lo and hi, which would make
  // "5" look the same as "5-5".
  int count = 0;
  for (const std::string& part : SplitList(item, '-'))
    if (ParseFloat(part)) ++count;
  // Two readable numbers also guarantee that lo and hi hold values, which the dereferences below
  // rely on.
  if (count < 2) return std::nullopt;
  return std::make_pair(*lo, *hi);
}
