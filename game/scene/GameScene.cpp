#include "game/scene/GameScene.h"
#include "game/scene/CameraSwitch.h"
#include "game/scene/ChestLevelBuilder.h"
#include "game/scene/ChestRoomBuilder.h"
#include "game/economy/ChestRoomController.h"
#include "game/scene/HideWhileShown.h"
#include "engine/render/Camera.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/time/Time.h"
#include "game/core/CustomGameEventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/ThemeController.h"
#include "game/economy/UpgradeSystem.h"
#include "game/scene/UpgradePanelBuilder.h"
#include "game/scene/UpgradeLinksWiring.h"
#include "game/scene/SoundBuilder.h"
#include "game/scene/LocaleSetup.h"
#include "game/levels/BossFightManager.h"
#include "game/levels/ToyCarLevelEndManager.h"
#include "game/match/cameras/CameraController.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/SwipeManager.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/BonusTapController.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/scene/MatchTemplates.h"
#include "game/scene/BossTemplates.h"
#include "game/modes/SpecialLevelController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/TavikGamesManager.h"
#include "game/scene/ResultScreensBuilder.h"
#include "game/services/SFXMenager.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/UIManager.h"
#include "game/scene/StartScreenBuilder.h"
#include "game/scene/EnvironmentBuilder.h"
#include "game/scene/ProgressionMapBuilder.h"
#include "game/economy/ThemeRules.h"
#include "game/economy/maps/MapCommand.h"
#include "game/scene/MatchHudBuilder.h"
#include "game/scene/GarageScreenBuilder.h"
#include "game/scene/GarageStageBuilder.h"
#include "game/economy/UpgradeLinks.h"
#include "game/economy/CarPlatform.h"
#include "game/economy/GarageCar.h"
#include "game/scene/DailyRewardScreenBuilder.h"
#include "game/scene/ReminderNotificationsBuilder.h"
#include "game/scene/OfferScreensBuilder.h"
#include "game/scene/StartMenuBuilder.h"

using namespace engine;

namespace {

GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true,
                 const Vector3& position = {}) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  go->transform()->SetLocalPosition(position);
  if (!active) go->SetActive(false);
  return go;
}

// The match's resting and start view (anchor 0): where the camera stands and the point it looks at.
const Vector3 kMatchViewFrom{0.f, 23.f, -13.f};
const Vector3 kMatchViewAt{0.f, 0.f, 0.5f};

}  // namespace

std::shared_ptr<GameStatus> GameScene::PlayClock() {
  static std::shared_ptr<GameStatus> clock = std::make_shared<GameStatus>();
  return clock;
}

void GameScene::Register() {
  SceneManager::Register(kStartupScene, "Startup", &GameScene::BuildStartup);
  SceneManager::Register(kGameScene, "Game", &GameScene::BuildGame);
}

namespace {
// Start-up: the runner variant and the normal game share the game scene; runner mode is decided
// there from the remote switch, so start-up only hands over.
class StartupLoader : public Component {
 public:
  void Start() override { SceneManager::LoadScene(GameScene::kGameScene); }
};
}  // namespace

void GameScene::BuildStartup() { Make("Startup")->AddComponent<StartupLoader>(); }

void GameScene::BuildGame() {
  // Services and configuration wake first: everything else reads them when it wakes.
  LocaleSetup::LoadAndSelect();
  GameObject* rcObj = Make("RemoteConfigManager");
  auto* rc = rcObj->AddComponent<RemoteConfigManager>();
  rc->ApplySceneValues(RemoteConfigManager::SceneDefaults());
  Make("TavikGamesManager")->AddComponent<TavikGamesManager>();
  if (!AnalyticsEvents::Instance) Make("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
  auto* events = Make("CustomGameEventsManager")->AddComponent<CustomGameEventsManager>();
  auto battle = std::make_shared<EventsData>();  // the battle event's own data completes it
  battle->eventModeKey = PrefKeys::BattleEventMode.key;
  events->_allGameEventDatas.push_back(battle);

  // Camera anchors and finish lines.
  GameObject* anchors = Make("CameraAnchors");
  std::vector<Ref<GameObject>> tractionCamTs, bossCamTs;
  // The match's start view: high over the opponent's end, looking steeply down the road at the
  // pair's middle, so both cars, their loads and chains fill the picture between the HUD at the
  // top and the bottom edge, and the player's car (up the road, towards its finish) is not dwarfed
  // by the opponent's. The other anchors look the same way from their own places.
  for (int i = 0; i < 9; ++i) {
    const Vector3 p =
        i == 0 ? kMatchViewFrom : Vector3{0.f, 6.f + 0.5f * static_cast<float>(i), -12.f - 2.f * static_cast<float>(i)};
    GameObject* a = Make("tractionCamTs[" + std::to_string(i) + "]", anchors, true, p);
    a->transform()->SetRotation(Quaternion::LookRotation(i == 0 ? kMatchViewAt - p : Vector3{0.f, -p.y, 18.f}));
    tractionCamTs.emplace_back(a);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* a = Make("bossCamTs[" + std::to_string(i) + "]", anchors, true,
                         {0.f, 7.f + static_cast<float>(i), -14.f - 2.f * static_cast<float>(i)});
    bossCamTs.emplace_back(a);
  }
  // The menu's resting view: a three-quarter look at the player's car and its load.
  GameObject* camStartTractionT = Make("camStartTractionT", anchors, true, {4.f, 6.f, -9.f});
  camStartTractionT->transform()->SetRotation(
      Quaternion::LookRotation(Vector3{0.f, 1.f, 5.f} - Vector3{4.f, 6.f, -9.f}));
  GameObject* camStartBossT = Make("camStartBossT", anchors, true, {0.f, 9.f, -18.f});
  GameObject* finish = Make("FinishLines");
  GameObject* tractionFinishLine = Make("tractionFinishLine", finish, true, {0.f, 0.f, 34.f});
  GameObject* tractionFinishLineMinTr = Make("tractionFinishLineMinTr", finish, true, {0.f, 0.f, 22.f});
  GameObject* tractionFinishLineMaxTr = Make("tractionFinishLineMaxTr", finish, true, {0.f, 0.f, 60.f});
  GameObject* bossFinishLine = Make("bossFinishLine", finish, true, {0.f, 0.f, 50.f});
  GameObject* bossFinishLineMin = Make("bossFinishLineMin", finish, true, {0.f, 0.f, 40.f});
  GameObject* bossFinishLineMax = Make("bossFinishLineMax", finish, true, {0.f, 0.f, 80.f});

  // Cameras and their followers.
  GameObject* tractionCamera = Make("tractionCamera");
  GameObject* bossCamera = Make("bossCamera");
  auto* tractionTracker = Make("tractionTracker", tractionCamera)->AddComponent<ObjectTracker>();
  auto* bossTracker = Make("bossTracker", bossCamera)->AddComponent<ObjectTracker>();
  // The followers move on the physics step: drawn between steps like the bodies they follow.
  tractionTracker->gameObject()->AddComponent<InterpolatedTransform>();
  bossTracker->gameObject()->AddComponent<InterpolatedTransform>();

  // The menus.
  GameObject* canvas = Make("Canvas");
  GameObject* gamePanel = Make("gamePanel", canvas);
  GameObject* startButton = Make("_startGameButton", gamePanel);
  GameObject* startButtonText = Make("startButtonText", startButton);
  GameObject* upgradeUI = Make("upgradeUI", canvas);
  GameObject* upgradeUIObject = Make("upgradeUIObject", upgradeUI);
  GameObject* levelEndStrengthParent = Make("_levelEndStrengthButtonParent", canvas);
  GameObject* garageButton = Make("garageButton", canvas);
  GameObject* mapButton = Make("mapButton", canvas);
  GameObject* mapProgression = Make("mapProgression", canvas, false);
  GameObject* uiProgression = Make("uiProgression", canvas, false);
  GameObject* uiEnvProgression = Make("uiEnvProgression", canvas, false);
  GameObject* levelEndUiMap = Make("levelEndUiMap", canvas, false);
  GameObject* dailyRewardObject = Make("dailyRewardObject", canvas);
  GameObject* challangesButton = Make("challangesButton", canvas);
  GameObject* groundTextTutorials = Make("groundTextTutorials", nullptr, false);
  GameObject* moneyPanel = Make("_moneyPanel", canvas);
  GameObject* moneyPanelUpgrade = Make("_moneyPanelInUpgradeScreen", upgradeUI);
  GameObject* valentinesButton = Make("_valentinesDayButtonObject", canvas);
  GameObject* garage = Make("garage", canvas, false);
  GameObject* garageSystemObjects = Make("garageSystemObjects", nullptr, false);
  GameObject* garageSystemObj = Make("garageSystem", canvas, false);
  GameObject* newGarageSystem = Make("newGarageSystem", canvas, false);
  GameObject* legendShopContent = Make("_legendShopContent", newGarageSystem);
  GameObject* swipe = Make("_swipeManagerObject", nullptr, false);
  GameObject* swerve = Make("_swerveManagerObject", nullptr, false);
  GameObject* hitWall = Make("_hitWallSound");
  GameObject* crushWall = Make("_crushWallSound");
  GameObject* fps = Make("fpsDisplay", canvas, false);

  // The game manager wakes before the match managers so that it can switch them off first.
  GameObject* gmObj = Make("GameManager");
  auto* gm = gmObj->AddComponent<GameManager>();
  GameObject* tractionRaceManager = Make("tractionRaceManager");
  auto* tractionFight = tractionRaceManager->AddComponent<TractionFightManager>();
  GameObject* bossManager = Make("bossManager");
  auto* bossFight = bossManager->AddComponent<BossFightManager>();

  // UI manager and its screens (built after the upgrade strip below, which the fail layer borrows).

  // The other managers.
  auto* upgrades = Make("UpgradeSystem")->AddComponent<UpgradeSystem>();
  UpgradePanelBuilder::Build(upgrades, upgradeUIObject, moneyPanel);
  ResultScreensBuilder::Options screens;
  screens.upgradeLayout = upgradeUIObject;
  UIManager* results = ResultScreensBuilder::Build(screens);
  // The chest room, shown after a chest level or a level won with three keys.
  GameObject* chestLevelPanel = ChestRoomBuilder::Build(results)->gameObject();
  // The results count the coins up in a balance of their own, shown with their panels; the
  // menu's balance steps aside meanwhile.
  if (results && results->moneyPanel) {
    results->moneyPanel->SetActive(false);
    if (Transform* balance = moneyPanel->transform()->Find("coinBalance"))
      balance->gameObject()->AddComponent<HideWhileShown>()->other = results->moneyPanel.get();
  }
  // The garage works from the first frame (it sets up the equipped car), its screen only when shown.
  GameObject* garageObj = Make("GarageSystem", nullptr, false);
  auto* garageSystem = garageObj->AddComponent<GarageSystem>();
  auto* theme = Make("themeC")->AddComponent<ThemeController>();
  auto* special = Make("SpecialLevelController")->AddComponent<SpecialLevelController>();
  for (int i = 1; i < 4; ++i)
    special->specialEnvironments[i] = Make("specialEnvironments[" + std::to_string(i) + "]", nullptr, false);
  special->trapSystem = Make("trapSystem", nullptr, false);
  Make("ToyCarLevelEndManager")->AddComponent<ToyCarLevelEndManager>();
  Make("CameraController")->AddComponent<CameraController>();

  // Wire the game manager.
  gm->tractionRaceManager = tractionRaceManager;
  gm->bossManager = bossManager;
  gm->tractionTracker = tractionTracker;
  gm->bossTracker = bossTracker;
  gm->tractionCamTs = tractionCamTs;
  gm->bossCamTs = bossCamTs;
  gm->camStartTractionT = camStartTractionT;
  gm->camStartBossT = camStartBossT;
  gm->tractionFinishLine = tractionFinishLine;
  gm->tractionFinishLineMinTr = tractionFinishLineMinTr;
  gm->tractionFinishLineMaxTr = tractionFinishLineMaxTr;
  gm->bossFinishLine = bossFinishLine;
  gm->bossFinishLineMin = bossFinishLineMin;
  gm->bossFinishLineMax = bossFinishLineMax;
  gm->keyTemplate = ChestLevelBuilder::KeyTemplate();
  // The chain keeps pace with the engine: every chain level adds 40 x its number to the tear
  // resistance, as much pull as a strength level adds (5 N m x its number through the gearing).
  // With the component's 25/6/3 a strong car outgrew its chain past level 20 and a level there took
  // three or four tries whatever the player did. The remote value still overrides it.
  gm->chainRemoteVal = "40*40*40";
  gm->themeC = theme;
  gm->garage = garage;
  gm->upgradeUIObject = upgradeUIObject;
  gm->garageButton = garageButton;
  gm->mapButton = mapButton;
  gm->mapProgression = mapProgression;
  gm->uiProgression = uiProgression;
  gm->uiEnvProgression = uiEnvProgression;
  gm->levelEndUiMap = levelEndUiMap;
  gm->dailyRewardObject = dailyRewardObject;
  gm->challangesButton = challangesButton;
  gm->groundTextTutorials = groundTextTutorials;
  gm->startButtonText = startButtonText;
  gm->chestLevelPanel = chestLevelPanel;
  gm->_moneyPanel = moneyPanel;
  gm->_moneyPanelInUpgradeScreen = moneyPanelUpgrade;
  gm->_valentinesDayButtonObject = valentinesButton;
  gm->gamePanel = gamePanel;
  gm->_startGameButton = startButton;
  gm->garageSystemObjects = garageSystemObjects;
  gm->garageSystem = garageSystemObj;
  gm->newGarageSystem = newGarageSystem;
  gm->upgradeUI = upgradeUI;
  gm->tractionCamera = tractionCamera;
  gm->bossCamera = bossCamera;
  gm->_legendShopContent = legendShopContent;
  gm->_levelEndStrengthButtonParent = levelEndStrengthParent;
  gm->_swipeManagerObject = swipe;
  gm->_swerveManagerObject = swerve;
  gm->_hitWallSound = hitWall;
  gm->_crushWallSound = crushWall;
  gm->fpsDisplay = fps;
  gm->_gameStatus = PlayClock();

  // What the result screens read from the match and ask of the shop and the sounds.
  ResultLinks::bonusMultiplierOnLevelEnd = [] {
    return TractionFightManager::Instance ? TractionFightManager::Instance->bonusMultiplierOnLevelEnd : 1;
  };
  ResultLinks::updateUpgradeButtonPrices = [](int i, bool mask) {
    if (UpgradeSystem::instance) UpgradeSystem::instance->UpdateUpgradeButtonPrices(i, mask);
  };
  SoundBuilder::Build();
  LocaleSetup::Build(results ? results->levelCounterText.get() : nullptr);

  UpgradeLinksWiring::Wire();

  // The match: road, loads, chains, finish lines and the car templates.
  swipe->AddComponent<SwipeManager>();
  MatchTemplates::Build(tractionFight, gm);
  // The boss level: its track, chain and boss cars, and its links to the results and the shop.
  BossTemplates::Build(bossFight, gm);
  BossTemplates::WireLinks();
  ChestLevelBuilder::Wire(tractionFight, tractionTracker->gameObject(), chestLevelPanel);
  // The environments, their road variants and obstacles, and the progression displays.
  Transform* road = tractionRaceManager->transform()->Find("road");
  EnvironmentBuilder::Build(theme, road ? road->gameObject() : nullptr, tractionFinishLine);
  // Past the fixed levels the design index is drawn from 20..89, so every place of the default
  // nine-environment cycle (90 levels) keeps coming back.
  gm->maxAddedLevelCounter = 90;
  gm->maxRandomLevelPoint = 90;
  ProgressionMapBuilder::Build(gm, mapProgression, uiProgression, uiEnvProgression);

  // The garage: its showroom, its screen, and the links the upgrades use.
  GarageStageBuilder::Build(garageSystem, garageSystemObjects);
  GarageScreenBuilder::Options garageScreen;
  garageScreen.gm = gm;
  garageScreen.screen = rc->isNewGarageSystemEnabled ? newGarageSystem : garageSystemObj;
  garageScreen.garageButton = garageButton;
  GarageScreenBuilder::Build(garageSystem, garageScreen);
  garageSystem->upgradeUI = upgradeUI;
  garageSystem->platformObjects = garageSystemObjects;
  garageSystem->tractionCamera = tractionCamera;
  garageSystem->bossCamera = bossCamera;
  garageSystem->moneyPanel = moneyPanel;
  garageSystem->hiddenWhileOpen = {garageButton,     mapButton,     dailyRewardObject, challangesButton,
                                   valentinesButton, uiProgression, moneyPanel,        startButton};
  if (results) garageSystem->hiddenWhileOpen.emplace_back(results->levelCounterText);
  garageObj->SetActive(true);
  UpgradeLinks::refreshCarStats = [] {
    if (GarageSystem::Instance) GarageSystem::Instance->RefreshCarStats();
  };
  // The daily gift (its legend prizes go through the garage) and the reminder notifications.
  DailyRewardScreenBuilder::Build(canvas, dailyRewardObject);
  ReminderNotificationsBuilder::Build(rc);

  // The lenses sit on the followers (they move their own objects) and draw for their manager.
  StartScreenBuilder::Build(gm, canvas, gamePanel, startButton, startButtonText, tractionTracker->gameObject(),
                            bossTracker->gameObject());
  // Every screen size: the HUD and the menus on the safe area, the match's signs and feedback.
  MatchHudBuilder::Build(gm, results, tractionFight, canvas);
  auto switchFor = [](ObjectTracker* tracker, GameObject* manager) {
    auto* s = tracker->gameObject()->AddComponent<CameraSwitch>();
    s->cam = tracker->GetComponent<Camera>();
    s->manager = manager;
  };
  switchFor(tractionTracker, tractionRaceManager);
  switchFor(bossTracker, bossManager);

  // The offers of new cars and the start screen's own panels.
  OfferScreensBuilder::Options offers;
  offers.results = results;
  offers.garage = garageSystem;
  offers.garageButton = garageButton;
  offers.valentinesButton = valentinesButton;
  offers.upgradeScreen = upgradeUI;
  offers.revealRoot = garageSystemObjects;
  OfferScreensBuilder::Build(offers);
  StartMenuBuilder::Options menu;
  menu.gm = gm;
  menu.results = results;
  menu.menuCanvas = canvas;
  menu.gamePanel = gamePanel;
  menu.garageButton = garageButton;
  menu.tractionCamera = tractionTracker->gameObject();
  menu.bossCamera = bossTracker->gameObject();
  StartMenuBuilder::Build(menu);
}

// The garage in the console's state: whether it is open, the tab and class, the equipped car (its
// garage position and the template name the match builds) and the equipped parts (-1 = none), and
// what the platform shows.
nlohmann::json GarageStateReport() {
  nlohmann::json g;
  GarageSystem* garage = GarageSystem::Instance.get();
  const int car = PrefKeys::ActiveCar.Get();
  g["activeCar"] = car;
  if (const TractionFightManager* tfm = TractionFightManager::Instance.get())
    if (const TractionSystemController* player = tfm->activePlayerTractionSystem.get())
      g["matchCar"] = player->_carName;
  g["activeCarName"] = garage ? garage->CarName(car) : std::string();
  g["activeToyCar"] = PrefKeys::ActiveToyCar.Get();
  g["parts"] = {{"spoiler", PrefKeys::ActiveSpoiler.Get()},         {"wheels", PrefKeys::ActiveCosmetic.Get()},
                {"hoodSticker", PrefKeys::ActiveHoodSticker.Get()}, {"doorSticker", PrefKeys::ActiveDoorSticker.Get()},
                {"frontBumper", PrefKeys::ActiveFrontBumper.Get()}, {"horn", PrefKeys::ActiveHorn.Get()},
                {"roofLight", PrefKeys::ActiveRoofLight.Get()}};
  if (!garage) return g;
  g["isOpen"] = garage->isOpen;
  g["tab"] = garage->activeSidePanel;
  g["class"] = garage->activeClass;
  g["isRandomEventActive"] = garage->isRandomEventActive;
  g["drawHops"] = garage->drawHopCount;
  if (CarPlatform* p = garage->platform()) {
    g["platformCar"] = p->carIndex;
    g["platformSilhouette"] = p->silhouetteShown();
    if (GarageCar* shown = p->GetGarageCar(p->carIndex)) {
      const GarageCars& parts = shown->garageCars;
      g["platformParts"] = {
          {"spoiler", GarageCar::Shown(parts.carSpoilers)},      {"wheels", shown->shownCosmetic()},
          {"hoodSticker", GarageCar::Shown(parts.hoodStickers)}, {"doorSticker", GarageCar::Shown(parts.doorStickers)},
          {"frontBumper", GarageCar::Shown(parts.frontBumpers)}, {"horn", GarageCar::Shown(parts.horns)},
          {"roofLight", GarageCar::Shown(parts.roofLights)}};
    }
  }
  return g;
}

nlohmann::json GameStateReport() {
  nlohmann::json j;
  j["scene"] = SceneManager::GetActiveScene().buildIndex;
  const GameManager* gm = GameManager::Instance.get();
  j["activeLevel"] = gm ? gm->activeLevel : 0;
  j["tmpActiveLevel"] = gm ? gm->tmpActiveLevel : 0;
  j["isPlaying"] = gm && gm->isPlaying;
  j["isPlayerWon"] = GameManager::isPlayerWon;
  j["isBossLevel"] = gm && gm->isBossLevel;
  j["isChestLevel"] = gm && gm->isChestLevel;
  j["timeScale"] = Time::timeScale;
  j["isGameFinished"] = gm && gm->_isGameFinished;
  j["isSpecialActive"] = GameManager::IsSpecialActive();
  j["specialLevel"] = SpecialLevelController::instance ? SpecialLevelController::instance->activeSpecial : -1;
  j["isRunnerMode"] = GameManager::IsRunnerMode();
  j["isBattleEventMode"] = GameManager::IsBattleEventMode();
  j["isValentinesDay"] = gm && gm->CheckValentinesDay();
  j["isShopLanded"] = gm && gm->_isShopLanded;
  j["hasChestKey"] = gm && gm->spawnedKey != nullptr;
  j["levelPlayTimer"] = GameManager::LevelPlayTimer;
  j["playClock"] = GameScene::PlayClock()->gameTimer;
  nlohmann::json visible = nlohmann::json::array();
  if (gm) {
    const Ref<GameObject>* menus[] = {&gm->garage,
                                      &gm->upgradeUIObject,
                                      &gm->garageButton,
                                      &gm->mapButton,
                                      &gm->mapProgression,
                                      &gm->uiProgression,
                                      &gm->uiEnvProgression,
                                      &gm->levelEndUiMap,
                                      &gm->dailyRewardObject,
                                      &gm->challangesButton,
                                      &gm->groundTextTutorials,
                                      &gm->chestLevelPanel,
                                      &gm->_moneyPanel,
                                      &gm->_moneyPanelInUpgradeScreen,
                                      &gm->_valentinesDayButtonObject,
                                      &gm->gamePanel,
                                      &gm->_startGameButton,
                                      &gm->garageSystemObjects,
                                      &gm->garageSystem,
                                      &gm->newGarageSystem,
                                      &gm->upgradeUI,
                                      &gm->tractionCamera,
                                      &gm->bossCamera,
                                      &gm->_swipeManagerObject,
                                      &gm->_swerveManagerObject};
    for (const Ref<GameObject>* r : menus)
      if (*r && (*r)->activeInHierarchy()) visible.push_back((*r)->name());
  }
  if (const UIManager* ui = UIManager::Instance.get()) {
    const Ref<GameObject>* screens[] = {&ui->highlightBG,
                                        &ui->bossLevelText,
                                        &ui->chestLevelText,
                                        &ui->levelCounterText,
                                        &ui->garagePanel,
                                        &ui->panelStart,
                                        &ui->panelGame,
                                        &ui->moneyPanel,
                                        &ui->panelSuccess,
                                        &ui->panelFail,
                                        &ui->_upgradePanelOnWallFail};
    for (const Ref<GameObject>* r : screens)
      if (*r && (*r)->activeInHierarchy()) visible.push_back((*r)->name());
  }
  j["visible"] = visible;
  // The environment shown and the obstacle layout it placed.
  if (const ThemeController* theme = ThemeController::Instance.get()) {
    const int f = theme->ActiveFixedIndex();
    j["environment"] = f >= 0 ? ThemeRules::EnvironmentName(f) : "";
    j["activeTheme"] = theme->activeTheme;
    j["mapType"] = GameManager::MapTypeName(GameManager::currentMapType);
    GameObject* env = theme->ActiveThemeObject();
    MapCommand* map = env ? env->GetComponent<MapCommand>() : nullptr;
    j["obstacleLayout"] = map && map->placedLayout >= 0 ? map->placedLayoutName : "";
    j["holeRoad"] = theme->holeRoadShown;
    j["bridgeRoad"] = theme->bridgeRoadShown;
    j["mudRoad"] = theme->mudRoadShown;
  }
  // The match: chain strain, the bonus stage and the last bonus line crossed.
  if (const TractionFightManager* tfm = TractionFightManager::Instance.get()) {
    j["isTractionStarted"] = tfm->isTractionStarted;
    j["bonusMultiplier"] = tfm->bonusMultiplierOnLevelEnd;
    j["isBonusStageStarted"] = tfm->isBonusStageStarted;
    j["isWarningIconShown"] = tfm->isWarningIconShown();
    if (const ChainRope* chain = tfm->mainChain()) {
      j["chainForce"] = chain->currentForceOnChain();
      j["chainResistance"] = chain->tearResistance();
      j["chainPeakForce"] = chain->peakForceOnChain();
    }
  }
  if (const TractionSystemController* player = TractionSystemController::Instance.get()) {
    j["isChainTorn"] = player->isTeared;
    const BonusTapController* meter = player->gameObject()->GetComponentInChildren<BonusTapController>(true);
    j["isBonusMeterShown"] = meter && meter->gameObject()->activeInHierarchy() && meter->isTimerEnable;
    j["bonusVerdict"] = meter ? meter->lastVerdict : std::string();
  }
  BossTemplates::Report(j);
  j["garage"] = GarageStateReport();
  j["daily"] = DailyRewardScreenBuilder::StateReport();
  j["chest"] = ChestRoomBuilder::StateReport();
  j["offers"] = OfferScreensBuilder::Report();
  j["levelCounter"] = UIManager::Instance ? UIManager::Instance->levelCounterNumber : 0;
  if (const UIManager* ui = UIManager::Instance.get()) {
    j["gold"] = ui->ShownGold();
    j["reward"] = ui->_finishGoldAmount;
    j["multiplier"] = ui->_collectedGetMultiplier;
    // The claim buttons on screen and the amount each one's label shows.
    nlohmann::json claims = nlohmann::json::object();
    for (const Ref<Button>* b :
         {&ui->buttonNext, &ui->buttonNextX3, &ui->_dynamicBarButton, &ui->buttonAgain, &ui->buttonAgainX3}) {
      GameObject* go = *b ? (*b)->gameObject() : nullptr;
      if (!go || !go->activeInHierarchy() || go->transform()->childCount() == 0) continue;
      if (const Text* label = go->transform()->GetChild(0)->gameObject()->GetComponent<Text>())
        claims[go->name()] = label->text;
    }
    j["claimButtons"] = claims;
  }
  return j;
}
