/*
 * Builds the boss level from code and a JSON file. Data loads that file once, and
 * MatchTemplates::Data supplies the values shared with the match. PlayerBossCar and AIBossCar
 * return templates holding one car's JSON; when a template runs, BossBody makes the common car and
 * the builder for that side adds its controls and looks. Build hands the templates and the scene
 * objects to the BossFightManager. WireLinks lets result and upgrade code reach the current boss
 * fight, and Report writes its state to JSON.
 */
#include "game/scene/BossTemplates.h"

#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/GarageCatalogue.h"
#include "game/economy/UpgradeLinks.h"
#include "game/levels/BossFightManager.h"
#include "game/levels/BossHolderFollower.h"
#include "game/levels/BossTractionSystem.h"
#include "game/levels/TimePower.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/cars/BonusTapController.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "game/match/MatchLayers.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/scene/CarModels.h"
#include "game/scene/CarPartSlots.h"
#include "game/scene/FaceCamera.h"
#include "game/scene/MatchTemplates.h"
#include "game/scene/RoadVisuals.h"
#include "game/scene/VisualKit.h"
#include "game/ui/ResultLinks.h"

using namespace engine;
using nlohmann::json;
using Shape = VisualKit::Shape;

namespace {

// The cars start at +7.5 (player) and -7.5 (opponent) on z, so the middle between them is 0.
constexpr float kCarZ = 7.5f;

// The position is local to the parent. A layer of -1 means the parent's layer is taken over, so a
// child built under a car lands on the Cars layer unless told otherwise.
GameObject* Make(const std::string& name, GameObject* parent, const Vector3& pos = {}, bool active = true,
                 int layer = -1) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->transform()->SetLocalPosition(pos);
  if (layer >= 0) g->SetLayer(layer);
  else if (parent) g->SetLayer(parent->layer());
  if (!active) g->SetActive(false);
  return g;
}

float Num(const json& j, const char* k, float def) {
  // A missing key or a value of the wrong type, such as the text "700", gives the default. The
  // library's own value() would throw on the wrong type.
  return j.contains(k) && j[k].is_number() ? j[k].get<float>() : def;
}
Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

// One car a side is enough to pass the checks in Data. Keys left out here, such as length or
// width, take the defaults where they are read.
json BuiltIn() {
  json j;
  j["player"] = json::array({{{"name", "T100"}, {"torque", 700}, {"mass", 2600}, {"topSpeed", 11}}});
  j["ai"] = json::array({{{"name", "BOSS_T100"}, {"torque", 600}, {"mass", 2600}, {"topSpeed", 11}}});
  return j;
}

// The body every boss car shares: rigid body, vehicle, hull, wheels, back part, connection point
// and the front detector that reports the finish, tap-timer and bonus-line triggers.
GameObject* BossBody(Transform* parent, const json& c, bool player, CollidableObject*& detector) {
  // Wheel and drive settings come from the match data, while the release brake and rolling
  // resistance come from the boss data.
  const json& cars = MatchTemplates::Data();
  const json& d = BossTemplates::Data();
  GameObject* car = GameObject::Create(c.value("name", std::string("Boss")), parent);
  car->SetLayer(MatchLayers::Cars);
  const float len = Num(c, "length", 5.4f), wid = Num(c, "width", 2.3f), hei = Num(c, "height", 1.7f);
  const float r = Num(cars, "wheelRadius", 0.35f);
  // With the default wheel radius the car sits 0.35 + 0.45 = 0.8 above its parent's origin.
  car->transform()->SetLocalPosition({0.f, r + 0.45f, player ? kCarZ : -kCarZ});
  // The opponent faces -z, so the cars stand back to back and their connection points face each
  // other across the chain.
  if (!player) car->transform()->SetLocalRotation(Quaternion::Euler(0.f, 180.f, 0.f));
  auto* rb = car->AddComponent<Rigidbody>();
  car->AddComponent<InterpolatedTransform>();
  rb->SetMass(Num(c, "mass", 2600.f));
  rb->SetConstraints(114);
  car->AddComponent<CustomInputManager>();
  auto* v = car->AddComponent<CarController>();
  v->wheelRadius = r;
  // The fractions 0.45 and 0.33 are used again for the wheel objects below; change them together
  // or the wheels leave the axles. A width of 2.3 gives a half track of 1.035.
  v->halfTrack = wid * 0.45f;
  v->frontZ = len * 0.33f;
  v->rearZ = -len * 0.33f;
  v->mountY = -0.15f;
  v->frontDrive = cars.value("fourWheelDrive", true);
  v->rearDrive = true;
  v->maxEngineTorque = Num(c, "torque", 700.f);
  v->maxspeed = Num(c, "topSpeed", 11.f);
  v->grip = Num(cars, "wheelGrip", 1.2f);
  v->throttleRate = Num(cars, "throttleRate", 0.f);
  v->gearRatio = Num(cars, "gearRatio", 1.f);
  // Each side has its own keys, so the opponent can be tuned without touching the player's car.
  v->releaseBrake = Num(d, player ? "releaseBrake" : "aiReleaseBrake", 0.f);
  v->rollingResistance = Num(d, player ? "rollingResistance" : "aiRollingResistance", 0.05f);
  BoxCollider::Add(Make("hull", car, {0.f, 0.25f, 0.f}), {wid, hei * 0.6f, len}, {});
  const char* wheelNames[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  // Signs for each wheel in the order of the names: index 0 is front left, at x -1.035 and z
  // +1.782 for a car of default size.
  const float wx[4] = {-1, 1, -1, 1}, wz[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i)
    v->wheelObjects.emplace_back(Make(wheelNames[i], car, {wx[i] * wid * 0.45f, -0.3f, wz[i] * len * 0.33f}));
  // Both car builders find the back part and its connection point by name, so a rename here must
  // be made there too.
  GameObject* back = Make("pickUpBackPart", car, {0.f, 0.f, -len * 0.5f});
  Make("backPiece", back, {0.f, 0.2f, -0.2f}, false);
  GameObject* con = Make(player ? "playerConPoint" : "AI_ConPoint", back, {0.f, 0.f, -0.15f});
  SphereCollider::Add(con, 0.15f, {}, true);
  // The relay sits on a child of its own at the nose. On the car's root it would also hear the
  // contacts of the hull and the connection point.
  GameObject* det = Make("finishDetector", car, {0.f, 0.f, len * 0.5f});
  BoxCollider::Add(det, {1.f, 1.f, 0.6f}, {}, true);
  detector = det->AddComponent<CollidableObject>();
  return car;
}

// The tap-timer gauge, pinned in front of the camera: a half dial in five zones (red, yellow,
// green, yellow, red) under a swinging needle, the zone's word, and the hint to tap.
GameObject* TapTimerGauge(GameObject* car, BossTractionSystem* boss) {
  // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
  // of the function.
  const json& g = BossTemplates::Data().value("gauge", json::object());
  GameObject* w = Make("playerTapTimer", car, {0.f, 3.5f, 0.f}, false);
  auto* face = w->AddComponent<FaceCamera>();
  face->pinToCamera = true;
  face->cameraOffset = {0.f, 0.35f, 6.f};
  w->transform()->SetLocalScale(Vector3::one() * 0.6f);
  GameObject* gauge = Make("gauge", w);
  auto* tp = gauge->AddComponent<TimePower>();
  tp->timeDuration = Num(g, "timeDuration", 1.6f);
  const BossRules::GaugeAngles& a = tp->angles;
  GameObject* dial = VisualKit::Node(gauge, "dial");
  // The needle's 0 points left along the dial; turning negative sweeps it over the top to the right.
  const float base = 90.f + (a.minCursorRota - a.maxCursorRota) * 0.5f;
  VisualKit::Part(dial, "plate", Shape::Cylinder, {0, 0, 0.08f}, {2.8f, 0.04f, 2.8f},
                  VisualKit::Mat(C(28, 30, 44), 0.2f, true), {90, 0, 0}, false);
  // One piece is laid every 4 degrees, coloured by ZoneAt so the dial matches the game's own
  // zones. The 0.01 margin keeps the last piece from being lost to rounding.
  for (float r = a.minCursorRota; r >= a.maxCursorRota - 0.01f; r -= 4.f) {
    const BossRules::Zone z = BossRules::ZoneAt(r, a);
    const Color c = z == BossRules::Zone::Green ? C(70, 230, 90)
                                                : (z == BossRules::Zone::Yellow ? C(250, 215, 50) : C(235, 75, 45));
    const float deg = base + r;
    // Turning the up vector places the piece on a circle of radius 1: 90 degrees gives (-1, 0, 0).
    // The piece gets the same turn, so its long side points outwards.
    const Vector3 pos = Quaternion::Euler(0.f, 0.f, deg) * Vector3(0.f, 1.f, 0.f);
    VisualKit::Part(dial, "zone", Shape::Box, pos, {0.2f, 0.36f, 0.04f}, VisualKit::Glow(c), {0, 0, deg}, false);
  }
  GameObject* pivot = Make("needlePivot", gauge);
  // The pivot carries the same base angle as the dial pieces, so a cursor turned by r inside it
  // points at the piece drawn for r.
  pivot->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, base));
  GameObject* cursor = Make("cursor", pivot);
  // The hand is 0.96 long and centred at 0.48, which puts its foot on the pivot and makes it turn
  // about its end, not its middle.
  VisualKit::Part(cursor, "hand", Shape::Box, {0, 0.48f, -0.06f}, {0.1f, 0.96f, 0.04f},
                  VisualKit::Glow(C(255, 255, 255)), {}, false);
  VisualKit::Part(cursor, "hub", Shape::Cylinder, {0, 0, -0.08f}, {0.3f, 0.04f, 0.3f}, VisualKit::Glow(C(240, 40, 40)),
                  {90, 0, 0}, false);
  tp->cursor = cursor;
  GameObject* label = Make("text", gauge, {0.f, -0.45f, -0.1f});
  auto* t = label->AddComponent<TextMesh>();
  t->characterSize = 0.42f;
  t->color = C(255, 235, 70);
  t->outline = true;
  tp->text = label;
  GameObject* hint = Make("tapHint", gauge, {0.f, 1.45f, -0.1f});
  auto* h = hint->AddComponent<TextMesh>();
  h->text = "TAP!";
  h->characterSize = 0.4f;
  h->color = Color::white();
  h->outline = true;
  // The handlers hold a Ref and test it before use, since the gauge's events may outlast the boss
  // component.
  Ref<BossTractionSystem> owner(boss);
  // The boost grows with the zone: none for red, half for yellow, full for green.
  tp->redCursor.Add(tp, [owner] {
    if (owner) owner->GiveBoost(0.f);
  });
  tp->yellowCursor.Add(tp, [owner] {
    if (owner) owner->GiveBoost(0.5f);
  });
  tp->greenCursor.Add(tp, [owner] {
    if (owner) owner->GiveBoost(1.f);
  });
  return w;
}

GameObject* BuildPlayerBossCar(Transform* parent, const json& c, int index) {
  CollidableObject* detector = nullptr;
  GameObject* car = BossBody(parent, c, true, detector);
  auto* b = car->AddComponent<BossTractionSystem>();
  b->_carName = c.value("name", std::string("T100"));
  b->thisInputManager = car->GetComponent<CustomInputManager>();
  b->carRB = car->GetComponent<Rigidbody>();
  // This relies on BossBody having built the back part with the player's name for the point; the
  // opponent's car has AI_ConPoint instead.
  b->playerConPoint = car->transform()->Find("pickUpBackPart")->Find("playerConPoint")->gameObject();
  b->finishDetector = detector->gameObject();
  GameObject* visual = Make("player", car);
  b->player = visual;
  b->camTarget = Make("camTarget", car, {0.f, 1.f, 0.f});
  // The offset of -7.5 cancels the car's own start position, so this target begins at z 0, midway
  // between the cars, and then moves with the car.
  b->holderColTarget = Make("holderColTarget", car, {0.f, -0.6f, -kCarZ});
  for (int i = 0; i < 2; ++i) b->smokeFXS.emplace_back(Make("smokeFXS[" + std::to_string(i) + "]", car, {}, false));
  car_part_slots::Add(b, visual);
  Ref<BossTractionSystem> owner(b);
  detector->triggerEnterEvent.push_back([owner](CollidableObject* co) {
    if (owner) owner->OnPassFinish(co);
  });
  // The coin pop-up of a perfect tap.
  GameObject* gold = Make("bonusGoldTr", car, {0.f, 3.2f, 0.f});
  VisualKit::Part(gold, "coin", Shape::Cylinder, {}, {0.8f, 0.12f, 0.8f}, VisualKit::Glow(C(255, 200, 40)), {90, 0, 0},
                  false);
  auto* plus = Make("amount", gold, {0.f, 0.75f, 0.f})->AddComponent<TextMesh>();
  // The text is made from the reward constant, so the two cannot drift apart.
  plus->text = "+" + std::to_string(BossRules::kPerfectTapGolds);
  plus->characterSize = 0.5f;
  plus->color = C(255, 230, 80);
  plus->outline = true;
  plus->billboard = true;
  b->bonusGoldTr = gold;
  b->playerTapTimer = TapTimerGauge(car, b);
  // The post-finish tap meter, as on the match's cars.
  const json& bm = MatchTemplates::Data().value("bonusMeter", json::object());
  const float meterHeight = Num(bm, "height", 3.4f);
  GameObject* meter = Make("bossPlayerBonusController", car, {0.f, meterHeight, 0.f}, false);
  auto* tap = meter->AddComponent<BonusTapController>();
  tap->fallingSpeed = Num(bm, "fallingSpeed", 1.f);
  tap->pushAmountOnTap = Num(bm, "pushAmountOnTap", 1.f);
  tap->tapPermissionTimeThreshold = Num(bm, "tapPermissionTimeThreshold", 2.5f);
  tap->cursor = Make("cursor", meter);
  tap->tapTapAnimObj = Make("tapTapAnimObj", meter, {0.f, -1.1f, 0.f});
  // The text hangs on the car and not on the meter, so showing the meter does not show it. By
  // default it stands at 3.4 + 1.2 = 4.6.
  tap->text = Make("text", car, {0.f, meterHeight + 1.2f, 0.f}, false);
  tap->WireBoosts([owner](float amount) {
    if (owner) owner->GiveBoostOnBonus(amount);
  });
  b->bossPlayerBonusController = tap;
  RoadVisuals::DressBonusMeter(meter, tap);
  // The lists are pointers into the boss component and not copies, so what the dressing code adds
  // lands in the component itself.
  CarModels::PartLists parts;
  parts.spoilers = &b->spoilerObjects;
  parts.hood = &b->hoodObjects;
  parts.door = &b->doorObjects;
  parts.frontBumpers = &b->frontBumperObjects;
  parts.horns = &b->hornObjects;
  parts.roofLights = &b->roofLightObjects;
  for (auto& set : b->accessoryObjects) parts.wheelSets.push_back(&set.acessoryList);
  // The size defaults must equal those in BossBody, or a car without sizes in its JSON gets a
  // model that does not fit its hull.
  CarModels::DressBossCar(car, visual, b->smokeFXS, &b->engineUpgradeObjects, &parts, b->_carName, index, false,
                          Num(c, "length", 5.4f), Num(c, "width", 2.3f), Num(c, "height", 1.7f),
                          Num(MatchTemplates::Data(), "wheelRadius", 0.35f));
  return car;
}

GameObject* BuildAIBossCar(Transform* parent, const json& c, int index) {
  CollidableObject* detector = nullptr;
  GameObject* car = BossBody(parent, c, false, detector);
  auto* ai = car->AddComponent<AI_TractionSystem>();
  ai->isBossAI = true;
  ai->AIRigidBody = car->GetComponent<Rigidbody>();
  ai->thisInputManager = car->GetComponent<CustomInputManager>();
  ai->AI_Vehicle = Make("AI_Vehicle", car);
  ai->AI_ConPoint = car->transform()->Find("pickUpBackPart")->Find("AI_ConPoint")->gameObject();
  for (int i = 0; i < 2; ++i) ai->smokeFXS.emplace_back(Make("smokeFXS[" + std::to_string(i) + "]", car, {}, false));
  // Reads a range written as text: "1.5-3" gives lo 1.5 and hi 3, and "3-1.5" is swapped to the
  // same. Without a dash the component's own defaults stay. The first dash is the separator, so a
  // leading minus leaves an empty first part, which ends in the warning.
  auto pair = [&](const char* k, float& lo, float& hi) {
    const std::string s = c.value(k, std::string());
    const auto dash = s.find('-');
    if (dash == std::string::npos) return;
    try {
      lo = std::stof(s.substr(0, dash));
      hi = std::stof(s.substr(dash + 1));
      if (lo > hi) std::swap(lo, hi);
    } catch (...) {
      Debug::LogWarning("boss car " + c.value("name", std::string()) + ": '" + s + "' is not a window range");
    }
  };
  pair("gas", ai->gasTimeMin, ai->gasTimeMax);
  pair("free", ai->freeTimeMin, ai->freeTimeMax);
  Ref<AI_TractionSystem> owner(ai);
  detector->triggerEnterEvent.push_back([owner](CollidableObject* co) {
    if (owner) owner->OnPassFinish(co);
  });
  // The null pointers stand for the engine upgrades and part lists, which the opponent's car does
  // not pass.
  CarModels::DressBossCar(car, ai->AI_Vehicle.get(), ai->smokeFXS, nullptr, nullptr,
                          c.value("name", std::string("BOSS")), index, true, Num(c, "length", 5.4f),
                          Num(c, "width", 2.3f), Num(c, "height", 1.7f),
                          Num(MatchTemplates::Data(), "wheelRadius", 0.35f));
  return car;
}

// The box is 30 wide, so a car cannot easily pass beside it, and with its centre raised by 1 it
// reaches from 2 below to 4 above the object. The layer set here replaces the one inherited in
// Make.
GameObject* Trigger(GameObject* go, int layer, float depth = 0.6f) {
  go->SetLayer(layer);
  BoxCollider::Add(go, {30.f, 6.f, depth}, {0.f, 1.f, 0.f}, true);
  return go;
}

// Used for the end of the bonus run and for the opponent's line. The confetti starts hidden until
// OnChallengeFinished, and the side markers are what FinishLine moves in battle event mode.
GameObject* FinishTrigger(GameObject* go) {
  Trigger(go, MatchLayers::Finish);
  go->SetTag("FinishLine");
  auto* f = go->AddComponent<FinishLine>();
  f->confettiFX = Make("confettiFX", go, {0.f, 2.f, 0.f}, false);
  f->_leftSide = Make("_leftSide", go, {-3.f, 0.f, 0.f});
  f->_rightSide = Make("_rightSide", go, {3.f, 0.f, 0.f});
  return go;
}

// The explosion of the trap: a burst of smoke and sparks.
Template Explosion() {
  return {"Explosion", [](Transform* parent) {
            GameObject* e = GameObject::Create("Explosion", parent);
            for (ParticlePreset p : {ParticlePreset::Smoke, ParticlePreset::Sparkles}) {
              auto* ps =
                  VisualKit::Node(e, p == ParticlePreset::Smoke ? "smoke" : "sparks")->AddComponent<ParticleSystem>();
              // The preset goes first because the lines below override parts of it. With no
              // looping and a rate of 0, the burst is all that is emitted.
              ps->ApplyPreset(p);
              ps->looping = false;
              ps->rateOverTime = 0.f;
              ps->bursts = {{0.f, 60}};
            }
            return e;
          }};
}

}  // namespace

const json& BossTemplates::Data() {
  // The static is filled on the first call and kept, so edits to the file take effect after a
  // restart.
  static json data = [] {
    const auto file = RemoteConfigManager::DataDir() / "boss.json";
    std::ifstream in(file);
    // Comments are allowed and exceptions are off: broken text gives a discarded value, which then
    // fails the is_object test below.
    json j = in ? json::parse(in, nullptr, false, true) : json();
    // Both car lists must be present and filled. If either is not, the whole file is set aside,
    // its gauge and track sections included.
    if (!j.is_object() || !j.contains("player") || !j["player"].is_array() || j["player"].empty() ||
        !j.contains("ai") || !j["ai"].is_array() || j["ai"].empty()) {
      Debug::LogWarning("boss car templates not found or malformed at " + file.string() + "; using built-in boss cars");
      return BuiltIn();
    }
    return j;
  }();
  return data;
}

int BossTemplates::PlayerBossCarCount() { return static_cast<int>(Data()["player"].size()); }
int BossTemplates::AIBossCarCount() { return static_cast<int>(Data()["ai"].size()); }

Template BossTemplates::PlayerBossCar(int i) {
  // The entry is copied into the template, which therefore does not depend on the loaded data. The
  // index must lie between 0 and the count less one, as this lookup does no range check.
  const json c = Data()["player"][static_cast<size_t>(i)];
  return {c.value("name", std::string("Boss")), [c, i](Transform* p) { return BuildPlayerBossCar(p, c, i); }};
}

Template BossTemplates::AIBossCar(int i) {
  const json c = Data()["ai"][static_cast<size_t>(i)];
  return {c.value("name", std::string("BOSS")), [c, i](Transform* p) { return BuildAIBossCar(p, c, i); }};
}

void BossTemplates::Build(BossFightManager* m, GameManager* gm) {
  // Without a manager there is nothing to fill. The game manager may be null: a finish line is
  // then made here and the camera views are skipped.
  if (!m) return;
  GameObject* root = m->gameObject();
  const json& track = Data().value("track", json::object());
  for (int i = 0; i < PlayerBossCarCount(); ++i) m->allPlayerBossCars.push_back(PlayerBossCar(i));
  for (int i = 0; i < AIBossCarCount(); ++i) m->allAIBossCars.push_back(AIBossCar(i));
  m->bossCarsParent = Make("bossCarsParent", root);
  m->explosionTemplate = Explosion();

  // The track.
  GameObject* road = Make("bossRoad", root, {0.f, -0.5f, 0.f}, true, MatchLayers::Ground);
  // The slab is 1 thick and its object lies at -0.5, so the driving surface is at height 0.
  BoxCollider::Add(road, {40.f, 1.f, 400.f});
  m->bossEnvironmentLines = Make("bossEnvironmentLines", root);
  RoadVisuals::BuildRoad(m->bossEnvironmentLines.get());

  // The chain: its start on the opponent, its end on the boss car. It never tears: the boss level
  // is won or lost at the finish lines.
  GameObject* chain = Make("bossChain", root, {}, true, MatchLayers::NoTear);
  // The chain takes its physics from the match data, so retuning the match chain changes this one
  // too.
  const json& cc = MatchTemplates::Data().value("chain", json::object());
  auto* rope = chain->AddComponent<ChainRope>();
  rope->particleCount = cc.value("particles", 9);
  rope->particleMass = Num(cc, "particleMass", 2.f);
  rope->compliance = Num(cc, "compliance", 5e-6f);
  rope->damping = Num(cc, "damping", 1.f);
  rope->iterations = cc.value("iterations", 1);
  rope->tensionSmoothing = Num(cc, "tensionSmoothing", 0.f);
  rope->initialTearing = false;
  rope->chainObjRenderer.linkScale = {45.f, 45.f, 45.f};
  rope->chainObjRenderer.linkLength = 0.012f;
  rope->chainObjRenderer.linkModels = {3, 3};
  auto* start = chain->AddComponent<ChainAttachment>();
  start->atEnd = false;
  auto* end = chain->AddComponent<ChainAttachment>();
  end->atEnd = true;
  m->AI_ConPoint = start;
  m->playerConPoint = end;
  m->ropeSolver = Make("ropeSolver", root, {}, false);

  // The followers.
  if (gm && gm->bossTracker) m->gameCam = gm->bossTracker;
  GameObject* holder = Make("holderFollower", root, {0.f, 0.02f, 0.f});
  holder->AddComponent<BossHolderFollower>();
  VisualKit::Part(holder, "mark", Shape::Cylinder, {}, {1.6f, 0.02f, 1.6f}, VisualKit::Glow(C(255, 210, 60)), {},
                  false);
  holder->SetActive(false);
  m->holderFollower = holder;

  // The finish lines: the player's (the game manager places it) with its bonus lines and the end
  // of the bonus run, and the opponent's.
  GameObject* finishLine =
      gm && gm->bossFinishLine ? gm->bossFinishLine.get() : Make("bossFinishLine", root, {0.f, 0.f, 50.f});
  // The finish line may belong to the game manager and lie outside root, so hiding root would not
  // hide it. The active state is copied by hand, and the list entry lets the manager reach the
  // object later.
  GameObject* finish = Make("bossFinish", finishLine, {}, root->activeSelf());
  m->bossTrackObjects.emplace_back(finish);
  if (gm && gm->tractionFinishLine) m->matchTrackObjects.emplace_back(gm->tractionFinishLine);
  RoadVisuals::DressFinishLine(finish, true);
  Trigger(Make("finishArea", finish), MatchLayers::FinishArea);
  const int multipliers[5] = {2, 3, 4, 5, 10};
  const float spacing = Num(track, "bonusLineSpacing", 5.f);
  // Each line is named after its multiplier, "2" to "10". With a spacing of 5 they lie 5, 10, 15,
  // 20 and 25 behind the finish.
  for (int i = 0; i < 5; ++i) {
    GameObject* b =
        Trigger(Make(std::to_string(multipliers[i]), finish, {0.f, 0.f, spacing * static_cast<float>(i + 1)}),
                MatchLayers::BonusLine);
    Make("passed", b, {}, false);
    RoadVisuals::DressBonusLine(b, multipliers[i]);
  }
  // The run ends one step after the last bonus line, at 6 * 5 = 30 by default.
  FinishTrigger(Make("bonusRunEnd", finish, {0.f, 0.f, spacing * 6.f}));
  m->playerFinishLine = finishLine;
  // The opponent starts at -7.5 facing -z, so the default of -26 leaves it 18.5 to drive.
  GameObject* aiFinish = FinishTrigger(Make("AIFinishLine", root, {0.f, 0.f, Num(track, "aiFinishZ", -26.f)}));
  RoadVisuals::DressFinishLine(aiFinish, false);
  m->AIFinishLine = aiFinish;

  // The tap-timer gates on the way to the player's finish.
  int gate = 0;
  for (const json& z : track.value("tapTimerZ", json::array({24, 40}))) {
    // An entry that is not a number is skipped before the counter moves, so the gate names stay
    // consecutive.
    if (!z.is_number()) continue;
    GameObject* g = Trigger(Make("TapTimer[" + std::to_string(gate++) + "]", root, {0.f, 0.f, z.get<float>()}),
                            MatchLayers::TapTimer);
    // Five marks across the road, at x -3, -1.5, 0, 1.5 and 3.
    for (float x = -3.f; x <= 3.01f; x += 1.5f)
      VisualKit::Part(g, "mark", Shape::Box, {x, 0.03f, 0.f}, {1.f, 0.02f, 0.4f}, VisualKit::Glow(C(60, 200, 255)), {},
                      false);
  }

  // The first boss level's finish distance (the remote value overrides it), and the later ones'.
  if (gm) gm->remoteBossFinishDistance = "45";
  // The bonus lines and the end of the run are children of this line and move with it: at 45, the
  // first bonus line lies at 50.
  if (gm && gm->bossFinishLine && gm->bossFinishLineMin)
    gm->bossFinishLine->transform()->SetPosition({0.f, 0.f, Num(track, "finishZ", 45.f)});

  // The boss camera's views: over the opponent's end, looking down the track at the pair.
  if (gm) {
    for (size_t i = 0; i < gm->bossCamTs.size(); ++i) {
      GameObject* a = gm->bossCamTs[i].get();
      if (!a) continue;
      // Each further view is 1.5 higher and 2 further back: view 0 is at (0, 24, -15) and view 2
      // at (0, 27, -19).
      const Vector3 p{0.f, 24.f + 1.5f * static_cast<float>(i), -15.f - 2.f * static_cast<float>(i)};
      a->transform()->SetPosition(p);
      // The direction is the target less the position, so the views keep aiming at (0, 0, 1.5)
      // when their positions change.
      a->transform()->SetRotation(Quaternion::LookRotation(Vector3{0.f, 0.f, 1.5f} - p));
    }
    if (GameObject* s = gm->camStartBossT.get()) {
      const Vector3 p{6.f, 7.5f, -2.f};
      s->transform()->SetPosition(p);
      // The 7.5 aimed at here equals kCarZ but is written out, so moving the start positions means
      // changing it too.
      s->transform()->SetRotation(Quaternion::LookRotation(Vector3{0.f, 1.f, 7.5f} - p));
    }
  }
}

void BossTemplates::WireLinks() {
  // None of these functions captures a boss. They look it up on each call, so they can be set
  // before one exists and still work after it is replaced.
  ResultLinks::bossCollectedBonusGolds = [] {
    return BossTractionSystem::Instance ? BossTractionSystem::Instance->collectedBonusGolds : 0;
  };
  // An empty result tells "no boss" apart from a real multiplier.
  ResultLinks::bossBonusMultiplierOnLevelEnd = []() -> std::optional<int> {
    if (!BossTractionSystem::Instance) return std::nullopt;
    return BossTractionSystem::Instance->bonusMultiplierOnLevelEnd;
  };
  UpgradeLinks::setBossVehicleUpgrades = [] {
    BossFightManager* m = BossFightManager::Instance.get();
    // False tells the caller that no boss car was there to take the upgrades.
    if (!m || !m->activePlayer) return false;
    m->activePlayer->SetVehicleUpgrades();
    return true;
  };
  UpgradeLinks::setBossCustomVehicleUpgrades = [](bool strength) {
    BossFightManager* m = BossFightManager::Instance.get();
    if (!m || !m->activePlayer) return false;
    m->activePlayer->SetCustomVehicleUpgrades(strength ? 1 : 0);
    return true;
  };
}

void BossTemplates::Report(json& j) {
  const BossFightManager* m = BossFightManager::Instance.get();
  // Outside a boss level no "boss" key is written, so a reader must expect it to be absent.
  if (!m || !m->gameObject()->activeInHierarchy()) return;
  json b;
  b["isBossStarted"] = m->isBossStarted;
  b["opponent"] = m->opponentIndex;
  b["playerTemplate"] = m->playerTemplateIndex;
  b["opponentCar"] = m->spawnedAICar ? m->spawnedAICar->name() : "";
  b["playerCar"] = m->spawnedPlayerCar ? m->spawnedPlayerCar->name() : "";
  b["isCameraActive"] = m->gameCam && m->gameCam->gameObject()->activeInHierarchy();
  b["feedbacks"] = m->feedbackCount;
  // The player's values, and the opponent's below, are left out until that car is active, whereas
  // the car names above fall back to empty text.
  if (const BossTractionSystem* p = m->activePlayer.get()) {
    b["torque"] = p->torque();
    b["isTapTimerShown"] = p->isTapTimerShown();
    b["tapTimers"] = p->tapTimersShown;
    b["boostTimer"] = p->boostTimer;
    b["collectedBonusGolds"] = p->collectedBonusGolds;
    b["bonusMultiplier"] = p->bonusMultiplierOnLevelEnd;
    b["z"] = p->transform()->position().z;
    if (p->playerTapTimer)
      if (const TimePower* g = p->playerTapTimer->GetComponentInChildren<TimePower>(true))
        b["gaugeAngle"] = g->NeedleAngle();
  }
  if (const AI_TractionSystem* ai = m->activeAI.get()) {
    if (const CarController* v = ai->vehicle()) b["opponentTorque"] = v->maxEngineTorque;
    b["opponentZ"] = ai->transform()->position().z;
  }
  j["boss"] = b;
}
