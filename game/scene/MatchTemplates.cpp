/*
 * Builds the match scene from the data in cars.json: cars, loads, road, chains, finish and bonus
 * lines, signs and wrecking balls. Data supplies the parsed file, and each template pairs a name
 * with a function that builds the object later, under the parent it is given. Build fills the
 * manager's template lists, then creates the fixed scene and stores references to it in the
 * manager. Order matters there, since later steps find hooks and sensors by name or child index,
 * and a chain needs its hook first. Event handlers look up the manager's Instance when they fire.
 */
#include "game/scene/MatchTemplates.h"

#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/TAGS.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/cars/BonusTapController.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "engine/physics/Collider.h"
#include "game/match/MatchLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/match/cars/PulledCar.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "engine/vehicle/CarController.h"
#include "game/match/cars/WheelRotater.h"
#include "game/match/cars/WheelTrack.h"
#include "game/match/road/WreckingBallSystemController.h"
#include "game/economy/GarageCatalogue.h"
#include "game/scene/CarModels.h"
#include "game/scene/CarPartSlots.h"
#include "game/scene/ChestLevelBuilder.h"
#include "game/scene/PlayHornOnStart.h"
#include "game/scene/RoadVisuals.h"

using namespace engine;
using nlohmann::json;

namespace {

// Distances from the middle of the road. The player's side uses them as they are and the
// opponent's side mirrors them, so the cars stand at z 7 and -7 and the loads at 2 and -2.
constexpr float kPlayerCarZ = 7.f, kLoadZ = 2.f;

// The position is local to the parent. A layer of 0 or more is used as given; otherwise the
// parent's current layer is copied, so a parent's layer must be set before its children are made.
// Without either, the object keeps the layer it was created with.
GameObject* Make(const std::string& name, GameObject* parent, const Vector3& pos = {}, bool active = true,
                 int layer = -1) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->transform()->SetLocalPosition(pos);
  if (layer >= 0) g->SetLayer(layer);
  else if (parent) g->SetLayer(parent->layer());
  if (!active) g->SetActive(false);
  return g;
}

// Falls back when the key is missing or its value is not a number. This is more lenient than
// json's value(), which throws when the stored type does not fit. The contains test must come
// first, because reading a missing key of a const object is not allowed.
float Num(const json& j, const char* k, float def) {
  return j.contains(k) && j[k].is_number() ? j[k].get<float>() : def;
}

// One entry per list is enough to play a match. Sizes are left out, so the readers' own defaults
// apply, such as length 4 and width 1.8.
json BuiltIn() {
  json j;
  j["wheelRadius"] = 0.14;
  j["player"] = json::array({{{"name", "T100"}, {"torque", 700}, {"mass", 1500}, {"topSpeed", 60}}});
  j["ai"] = json::array({{{"name", "AI_0"}, {"torque", 700}, {"mass", 1500}, {"topSpeed", 60}}});
  j["loads"] = json::array({{{"name", "Load_00"}, {"pulledCarID", 0}}});
  return j;
}

// The common body of every car: rigid body, vehicle, hull, wheels, back part and connection point.
GameObject* CarBody(Transform* parent, const json& c, bool player) {
  const json& d = MatchTemplates::Data();
  const std::string name = c.value("name", std::string("Car"));
  GameObject* car = GameObject::Create(name, parent);
  car->SetLayer(MatchLayers::Cars);
  const float len = Num(c, "length", 4.f), wid = Num(c, "width", 1.8f), hei = Num(c, "height", 1.3f);
  const float r = Num(d, "wheelRadius", 0.14f);
  // With the default wheel radius of 0.14 the body starts at height 0.59. The opponent is also
  // turned half round, so the two cars face away from each other and pull in opposite directions.
  car->transform()->SetLocalPosition({0.f, r + 0.45f, player ? kPlayerCarZ : -kPlayerCarZ});
  if (!player) car->transform()->SetLocalRotation(Quaternion::Euler(0.f, 180.f, 0.f));
  auto* rb = car->AddComponent<Rigidbody>();
  car->AddComponent<InterpolatedTransform>();  // drawn between physics steps
  rb->SetMass(Num(c, "mass", 1500.f));
  rb->SetConstraints(114);  // sideways position and every rotation frozen; the pitch is freed at start
  car->AddComponent<CustomInputManager>();
  auto* v = car->AddComponent<CarController>();
  v->wheelRadius = r;
  // Wheel positions are fractions of the body: the default width of 1.8 gives a half track of 0.81
  // and the default length of 4 puts the axles at 1.32 and -1.32. The wheel objects below use the
  // same factors, and both places must change together.
  v->halfTrack = wid * 0.45f;
  v->frontZ = len * 0.33f;
  v->rearZ = -len * 0.33f;
  v->mountY = -0.15f;
  v->frontDrive = d.value("fourWheelDrive", true);
  v->rearDrive = true;
  v->maxEngineTorque = Num(c, "torque", 700.f);
  v->maxspeed = Num(c, "topSpeed", 60.f);
  v->grip = Num(d, "wheelGrip", 1.2f);
  v->throttleRate = Num(d, "throttleRate", 0.f);
  v->gearRatio = Num(d, "gearRatio", 1.f);
  // The two sides read separate keys for release brake and rolling resistance, so the opponent can
  // be tuned without changing the player's car.
  v->releaseBrake = player ? Num(d, "releaseBrake", 0.f) : Num(d, "aiReleaseBrake", 0.f);
  v->rollingResistance = player ? Num(d, "rollingResistance", 0.015f) : Num(d, "aiRollingResistance", 0.015f);
  GameObject* hull = Make("hull", car, {0.f, 0.25f, 0.f});
  BoxCollider::Add(hull, {wid, hei * 0.6f, len}, {});
  const char* wheelNames[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  // Signs for left or right and front or rear, in the order of the names: wheelFL takes (-1, 1),
  // which is x -0.81 and z 1.32 at the default sizes.
  const float wx[4] = {-1, 1, -1, 1}, wz[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i)
    v->wheelObjects.emplace_back(Make(wheelNames[i], car, {wx[i] * wid * 0.45f, -0.3f, wz[i] * len * 0.33f}));
  GameObject* back = Make("pickUpBackPart", car, {0.f, 0.f, -len * 0.5f});
  Make("backPiece", back, {0.f, 0.2f, -0.2f}, false);
  // Placed behind the rear end, at z -2.15 in the car's space for a length of 4. The car builders
  // find this point by its name, so a rename has to be made there too.
  GameObject* con = Make(player ? "playerConPoint" : "AI_ConPoint", back, {0.f, 0.f, -0.15f});
  SphereCollider::Add(con, 0.15f, {}, true);
  return car;
}

// The car's relay for the holes of the hole road: a sensor under the hull that reports the hole
// sensors it meets to the car's own handler.
void HoleSensor(GameObject* car, CollidableObject::Handler onHole) {
  // Make gives the sensor the car's layer, so it follows the same collision rules as the car.
  GameObject* s = Make("holeSensor", car, {0.f, -0.2f, 0.f});
  BoxCollider::Add(s, {0.8f, 0.4f, 1.2f}, {}, true);
  s->AddComponent<CollidableObject>()->triggerEnterEvent.push_back(std::move(onHole));
}

// The model's sizes (the hull's) for the looks.
struct CarSize {
  float len, wid, hei, wheel;
};
// The defaults repeat those in CarBody. If they differed, a car without sizes in the data would
// get a look that does not match its hull.
CarSize SizeOf(const json& c) {
  return {Num(c, "length", 4.f), Num(c, "width", 1.8f), Num(c, "height", 1.3f),
          Num(MatchTemplates::Data(), "wheelRadius", 0.14f)};
}

// CarBody has to run first, because the input manager, the rigid body and the connection point
// picked up here are made there. The model is dressed last, when the controller already holds its
// visual and part slots.
GameObject* BuildPlayerCar(Transform* parent, const json& c, int index) {
  GameObject* car = CarBody(parent, c, true);
  auto* t = car->AddComponent<TractionSystemController>();
  t->_carName = c.value("name", std::string("T100"));
  t->thisInputManager = car->GetComponent<CustomInputManager>();
  t->carRB = car->GetComponent<Rigidbody>();
  GameObject* visual = Make("playerCar", car);
  t->playerCar = visual;
  t->pickUpBackPart = car->transform()->Find("pickUpBackPart")->gameObject();
  t->playerConPoint = t->pickUpBackPart->transform()->Find("playerConPoint")->gameObject();
  t->camTarget = Make("camTarget", car, {0.f, 1.f, 0.f});
  for (int i = 0; i < 2; ++i)
    t->smokeFXS.emplace_back(Make("smokeFXS[" + std::to_string(i) + "]", car, {0.f, 0.f, 0.f}, false));
  // As many parts of each kind as the garage offers (data/garage.json).
  car_part_slots::Add(t, visual);
  car->AddComponent<PlayHornOnStart>();
  car->AddComponent<WheelTrack>();
  // The handler keeps a Ref and tests it, so a hole reported after the controller is gone does
  // nothing.
  HoleSensor(car, [owner = Ref<TractionSystemController>(t)](CollidableObject* co) {
    if (owner) owner->HoleDetection(co);
  });
  // The post-finish tap meter above the car, hidden until the bonus stage shows it. The verdict
  // label hangs on the car itself: it stays up after the meter closes.
  const json& bm = MatchTemplates::Data().value("bonusMeter", json::object());
  const float meterHeight = Num(bm, "height", 3.4f);
  GameObject* meter = Make("playerBonusController", car, {0.f, meterHeight, 0.f}, false);
  auto* tap = meter->AddComponent<BonusTapController>();
  tap->fallingSpeed = Num(bm, "fallingSpeed", 1.f);
  tap->pushAmountOnTap = Num(bm, "pushAmountOnTap", 1.f);
  tap->tapPermissionTimeThreshold = Num(bm, "tapPermissionTimeThreshold", 2.5f);
  tap->cursor = Make("cursor", meter);
  tap->tapTapAnimObj = Make("tapTapAnimObj", meter, {0.f, -1.1f, 0.f});
  // Since the label's parent is the car and not the meter, the meter's height is added in: 3.4 +
  // 1.2 puts it at 4.6 by default.
  tap->text = Make("text", car, {0.f, meterHeight + 1.2f, 0.f}, false);
  Ref<TractionSystemController> owner(t);
  tap->WireBoosts([owner](float amount) {
    if (owner) owner->GiveBoost(amount);
  });
  t->playerBonusController = tap;
  // Dressing comes after the cursor and the tap hint have been created and stored in the
  // controller.
  RoadVisuals::DressBonusMeter(meter, tap);
  const CarSize sz = SizeOf(c);
  CarModels::DressPlayerCar(car, t, t->_carName, index, sz.len, sz.wid, sz.hei, sz.wheel);
  return car;
}

// Follows the player's builder on a body that faces the other way, and adds the ranges of seconds
// for which the opponent presses and releases the gas.
GameObject* BuildAICar(Transform* parent, const json& c, int index) {
  GameObject* car = CarBody(parent, c, false);
  auto* ai = car->AddComponent<AI_TractionSystem>();
  ai->AIRigidBody = car->GetComponent<Rigidbody>();
  ai->thisInputManager = car->GetComponent<CustomInputManager>();
  ai->AI_Vehicle = Make("AI_Vehicle", car);
  ai->AI_ConPoint = car->transform()->Find("pickUpBackPart")->Find("AI_ConPoint")->gameObject();
  for (int i = 0; i < 2; ++i) ai->smokeFXS.emplace_back(Make("smokeFXS[" + std::to_string(i) + "]", car, {}, false));
  float lo = 1.f, hi = 2.f;
  // Reads a range written as "low-high": "0.8-1.5" gives 0.8 and 1.5, and "3-1" is swapped to 1
  // and 3. Text without a dash leaves both values as they were. The entry must be a string, since
  // value() throws on another type.
  auto pair = [&](const char* k, float& a, float& b) {
    const std::string s = c.value(k, std::string());
    auto dash = s.find('-');
    if (dash == std::string::npos) return;
    // stof throws on text that is not a number; catching it here lets the car still be built.
    try {
      a = std::stof(s.substr(0, dash));
      b = std::stof(s.substr(dash + 1));
      if (a > b) std::swap(a, b);
    } catch (...) {
    }
  };
  pair("gas", lo, hi);
  ai->gasTimeMin = lo;
  ai->gasTimeMax = hi;
  // Back to the defaults, or a missing "free" range would inherit the gas times.
  lo = 1.f, hi = 2.f;
  pair("free", lo, hi);
  ai->freeTimeMin = lo;
  ai->freeTimeMax = hi;
  HoleSensor(car, [owner = Ref<AI_TractionSystem>(ai)](CollidableObject* co) {
    if (owner) owner->HoleDetection(co);
  });
  const CarSize sz = SizeOf(c);
  CarModels::DressAICar(car, ai, c.value("name", std::string("AI")), index, sz.len, sz.wid, sz.hei, sz.wheel);
  return car;
}

// Adds the load's identity, wheels and look but no rigid body; the bodies that the chains pull
// come from PulledBody.
GameObject* BuildLoad(Transform* parent, const json& l, int index) {
  GameObject* load = GameObject::Create(l.value("name", std::string("Load")), parent);
  load->SetLayer(MatchLayers::Loads);
  load->AddComponent<PulledCar>()->pulledCarID = l.value("pulledCarID", 0);
  auto* rot = load->AddComponent<WheelRotater>();
  for (int i = 0; i < 4; ++i) rot->allWheelTransforms.emplace_back(Make("wheel[" + std::to_string(i) + "]", load));
  CarModels::DressLoad(load, index);
  return load;
}

// One pulled load: its hull, the finish sensor as first child, the chain hook. The first load
// carries the rigid body; a load made under it rides that same body.
GameObject* PulledBody(GameObject* parent, const std::string& name, const Vector3& pos, int sensorLayer, float hookZ,
                       bool ownBody) {
  const json& d = MatchTemplates::Data();
  GameObject* b = Make(name, parent, pos, true, MatchLayers::Loads);
  // A load without its own body must be parented to one that has it, as Build does with the
  // opponent's load.
  if (ownBody) {
    auto* rb = b->AddComponent<Rigidbody>();
    b->AddComponent<InterpolatedTransform>();
    rb->SetMass(Num(d, "loadMass", 500.f));
    rb->SetConstraints(114);
  }
  // Must stay the first child: Build reaches the sensor with GetChild(0) to tag it and to attach
  // the finish handlers. Making the hook earlier would break both.
  GameObject* sensor = Make(name + "Sensor", b, {}, true, sensorLayer);
  BoxCollider::Add(sensor, {1.6f, 1.f, 3.2f}, {}, true);
  sensor->AddComponent<CollidableObject>();
  auto* hull = BoxCollider::Add(b, {1.8f, 1.f, 3.4f});
  hull->friction = Num(d, "loadFriction", 0.08f);
  // The hull is 3.4 long, so a hookZ of 1.8 or -1.8 puts the hook 0.1 beyond its end, on the side
  // facing the car.
  Make("hook", b, {0.f, 0.f, hookZ});
  return b;
}

// Makes a rope with two attachments. The start is tied to the given hook, while the end gets no
// target here and is the one meant for a car. Callers tell them apart by atEnd. Every chain reads
// the same "chain" settings, so a special one has to be tuned afterwards.
ChainRope* Chain(GameObject* parent, const std::string& name, GameObject* hook, bool active, int layer) {
  const json& c = MatchTemplates::Data().value("chain", json::object());
  GameObject* g = Make(name, parent, {}, active, layer);
  auto* rope = g->AddComponent<ChainRope>();
  rope->particleCount = c.value("particles", 9);
  rope->particleMass = Num(c, "particleMass", 2.f);
  rope->compliance = Num(c, "compliance", 5e-6f);
  rope->damping = Num(c, "damping", 1.f);
  rope->iterations = c.value("iterations", 1);
  rope->tensionSmoothing = Num(c, "tensionSmoothing", 0.f);
  rope->tearRate = c.value("tearRate", 1);
  rope->initialTearing = true;                            // a chain on the no-tear layer still measures its tension
  rope->chainObjRenderer.linkScale = {30.f, 30.f, 30.f};  // the first chain type's size until the upgrades set it
  rope->chainObjRenderer.linkLength = 0.012f;             // metres of rope per link at scale 1
  auto* start = g->AddComponent<ChainAttachment>();
  start->atEnd = false;
  start->target = hook;
  auto* end = g->AddComponent<ChainAttachment>();
  end->atEnd = true;
  return rope;
}

GameObject* FinishTrigger(GameObject* go) {
  // Set before the children are made, because Make copies this layer to the confetti and the two
  // side markers.
  go->SetLayer(MatchLayers::Finish);
  go->SetTag("FinishLine");
  BoxCollider::Add(go, {30.f, 6.f, 0.6f}, {0.f, 1.f, 0.f}, true);
  auto* f = go->AddComponent<FinishLine>();
  f->confettiFX = Make("confettiFX", go, {0.f, 2.f, 0.f}, false);
  f->_leftSide = Make("_leftSide", go, {-3.f, 0.f, 0.f});
  f->_rightSide = Make("_rightSide", go, {3.f, 0.f, 0.f});
  return go;
}

}  // namespace

// The static is filled on the first call and kept for the rest of the run, so later edits to the
// file have no effect until a restart. The returned reference stays valid for that time.
const json& MatchTemplates::Data() {
  static json data = [] {
    const auto file = RemoteConfigManager::DataDir() / "cars.json";
    std::ifstream in(file);
    // The last two arguments turn exceptions off and allow comments in the file. A syntax error
    // then yields a discarded value, which fails the is_object test below and leads to the
    // built-in cars.
    json j = in ? json::parse(in, nullptr, false, true) : json();
    // A filled player list is the one requirement; "ai" and "loads" may be missing.
    if (!j.is_object() || !j.contains("player") || !j["player"].is_array() || j["player"].empty()) {
      Debug::LogWarning("car templates not found or malformed at " + file.string() + "; using built-in cars");
      return BuiltIn();
    }
    return j;
  }();
  return data;
}

// At least 1, since Data accepts no file without a player car and the built-in set has one. The
// other two counts can be 0.
int MatchTemplates::PlayerCarCount() { return static_cast<int>(Data()["player"].size()); }
int MatchTemplates::AICarCount() { return Data().contains("ai") ? static_cast<int>(Data()["ai"].size()) : 0; }
int MatchTemplates::LoadCount() { return Data().contains("loads") ? static_cast<int>(Data()["loads"].size()) : 0; }

// i must be from 0 to PlayerCarCount() - 1, as the array access has no range check. The entry is
// copied into the function, so the template does not depend on a reference into the shared data.
Template MatchTemplates::PlayerCar(int i) {
  const json c = Data()["player"][static_cast<size_t>(i)];
  return {c.value("name", std::string("Car")), [c, i](Transform* p) { return BuildPlayerCar(p, c, i); }};
}

Template MatchTemplates::AICar(int i) {
  const json c = Data()["ai"][static_cast<size_t>(i)];
  return {c.value("name", std::string("AI")), [c, i](Transform* p) { return BuildAICar(p, c, i); }};
}

// The same index range rule applies, against LoadCount(). The index is also passed on to the
// model, so the order of loads in the file affects their look.
Template MatchTemplates::Load(int i) {
  const json l = Data()["loads"][static_cast<size_t>(i)];
  return {l.value("name", std::string("Load")), [l, i](Transform* p) { return BuildLoad(p, l, i); }};
}

// m must not be null, while gm may be: the steps here that use it directly test it first. The
// function appends to the manager's lists, so it is meant to run once per manager.
void MatchTemplates::Build(TractionFightManager* m, GameManager* gm) {
  GameObject* root = m->gameObject();
  MatchLayers::SetupCollisions();
  // Templates.
  for (int i = 0; i < PlayerCarCount(); ++i) m->allPlayerTractionCars.push_back(PlayerCar(i));
  for (int i = 0; i < AICarCount(); ++i) m->allAITractionCars.push_back(AICar(i));
  for (int i = 0; i < LoadCount(); ++i) {
    m->allPulledVehicles.push_back(Load(i));
    // Both lists are filled in the same order, so an index means the same load in each.
    m->allOriginalPulledVehicles.push_back(Load(i));
  }
  m->chainTypes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  m->additionalsToTypes = {100, 101, 102, 103, 104, 105, 106, 107};
  m->tractionCarsParent = Make("tractionCarsParent", root);

  // The road.
  GameObject* road = Make("road", root, {0.f, -0.5f, 0.f}, true, MatchLayers::Ground);
  // The box is 1 high and centred at y -0.5, which puts the road's surface at y 0.
  BoxCollider::Add(road, {40.f, 1.f, 400.f});
  m->tractionEnvironmentLines = Make("tractionEnvironmentLines", root);
  RoadVisuals::BuildRoad(m->tractionEnvironmentLines.get());

  // The loads, coupled in the middle: one rigid body (on the player's load) carries both, so both
  // chains pull the same mass within every rope substep.
  GameObject* pp = PulledBody(root, "playerPulledRB", {0.f, 0.7f, kLoadZ}, MatchLayers::Player_Pulled, 1.8f, true);
  // The position is local to the player's load: -4 from z 2 gives -2 in the world. With their
  // offsets the hooks end up at 3.8 and -3.8, so the chains run outwards from the pair.
  GameObject* ap = PulledBody(pp, "AIPulledRB", {0.f, 0.f, -2.f * kLoadZ}, MatchLayers::AI_Pulled, -1.8f, false);
  m->playerPulledRB = pp;
  pp->SetTag(TAGS::PlayerPulled);
  // The sensor is a separate object with its own collider, so it needs the tag as well as the
  // body.
  pp->transform()->GetChild(0)->gameObject()->SetTag(TAGS::PlayerPulled);
  m->AIPulledRB = ap;
  m->_playerPulledRB = pp->GetComponent<Rigidbody>();
  // Both fields name the same body, so a force or a speed set through one also applies to the
  // other.
  m->_AIPulledRB = m->_playerPulledRB;
  auto relay = [](GameObject* body) {
    return body->transform()->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  };
  // Both loads report to the same method, which gets the sensor's CollidableObject to work with.
  // Testing Instance inside the handler covers an event that arrives when no manager exists.
  relay(pp)->triggerEnterEvent.push_back([](CollidableObject* co) {
    if (TractionFightManager::Instance) TractionFightManager::Instance->OnPassFinish(co);
  });
  relay(ap)->triggerEnterEvent.push_back([](CollidableObject* co) {
    if (TractionFightManager::Instance) TractionFightManager::Instance->OnPassFinish(co);
  });

  // The chains: three player chains (the first one shown), the chest chain and the AI chain.
  GameObject* chains = Make("chains", root);
  GameObject* playerHook = pp->transform()->Find("hook")->gameObject();
  for (int i = 0; i < 3; ++i) {
    ChainRope* c = Chain(chains, "allPlayerLinks[" + std::to_string(i) + "]", playerHook, i == 0, MatchLayers::Default);
    // Keeps the car end of each chain. One is added per pass, so allPlayerLinks[i] belongs to
    // chain i.
    for (ChainAttachment* a : c->gameObject()->GetComponents<ChainAttachment>())
      if (a->atEnd) m->allPlayerLinks.emplace_back(a);
  }
  // Relies on the loop above having filled the list. The tear and smoke handlers below are
  // attached to this first chain and not to the other two.
  m->playerConPoint = m->allPlayerLinks[0];
  m->playerGeneralLink = m->allPlayerLinks[0]->rope();
  ChainRope* main = m->playerGeneralLink.get();
  main->tearEvent().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->OnPlayerConnectionTeared();
  });
  main->forceEventMax().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->SetPlayerVehicleSmoke(true);
  });
  main->forceEventMin().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->SetPlayerVehicleSmoke(false);
  });
  // Must come before the chest chain, which is hooked to the object stored here.
  m->chestCon = ChestLevelBuilder::Build(m, gm, root);
  // The chest chain never tears: it only stretches under the pulls that crack the rocks.
  ChainRope* chest = Chain(chains, "playerChestLink", m->chestCon.get(), false, MatchLayers::NoTear);
  // Runs after Chain has applied the shared settings, so the chest values replace them.
  ChestLevelBuilder::TuneChain(chest);
  m->playerChestLink = chest->gameObject();
  for (ChainAttachment* a : chest->gameObject()->GetComponents<ChainAttachment>())
    if (a->atEnd) m->chestLinkCarPoint = a;
  chest->chestEventMax().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->SetPlayerVehicleSmokeForChest(true);
  });
  chest->chestEventMin().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->SetPlayerVehicleSmokeForChest(false);
  });
  // Like the chest chain it is on the NoTear layer and gets no tear handler, so a tear is reported
  // for the player's chain alone. Its tension still drives the opponent's smoke.
  ChainRope* aiChain = Chain(chains, "AIChain", ap->transform()->Find("hook")->gameObject(), true, MatchLayers::NoTear);
  m->AIChain = aiChain;
  for (ChainAttachment* a : aiChain->gameObject()->GetComponents<ChainAttachment>())
    if (a->atEnd) m->AI_ConPoint = a;
  aiChain->forceEventMax().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->SetAIVehicleSmoke(true);
  });
  aiChain->forceEventMin().push_back([] {
    if (TractionFightManager::Instance) TractionFightManager::Instance->SetAIVehicleSmoke(false);
  });
  m->ropeSolver = Make("ropeSolver", root);

  // Finish lines: the player's (the game manager places it), the opponent's mirror and the
  // bonus lines after the finish, named by their multiplier.
  GameObject* finish =
      gm && gm->tractionFinishLine ? gm->tractionFinishLine.get() : Make("tractionFinishLine", root, {0.f, 0.f, 34.f});
  // A line the game manager already holds is reused where it stands; z 34 applies to one made
  // here. The finish area and the bonus lines below are its children, so they move along when it
  // is placed elsewhere.
  FinishTrigger(finish);
  RoadVisuals::DressFinishLine(finish, true);
  m->finishObj = finish;
  m->AIFinishObj = FinishTrigger(Make("AIFinishLine", root, {0.f, 0.f, -34.f}));
  RoadVisuals::DressFinishLine(m->AIFinishObj.get(), false);
  // The finish area, just before the line: the player's load entering it starts the post-finish
  // bonus (on the levels that have it) before the line itself could end the level.
  GameObject* area = Make("finishArea", finish, {0.f, 0.f, -0.9f}, true, MatchLayers::FinishArea);
  // The area covers z -1.0 to -0.8 and the line's own trigger starts at -0.3, which leaves a gap
  // of 0.5 between the two.
  BoxCollider::Add(area, {30.f, 6.f, 0.2f}, {0.f, 1.f, 0.f}, true);
  area->AddComponent<CollidableObject>()->triggerEnterEvent.push_back([](CollidableObject* co) {
    GameObject* other = co->CollidedObject.get();
    // Other things cross this area too, the player's car among them; the layer test lets just the
    // player's load start the bonus.
    if (other && other->layer() == MatchLayers::Player_Pulled && TractionFightManager::Instance)
      TractionFightManager::Instance->OnPlayerLoadInFinishArea();
  });
  const int multipliers[5] = {2, 3, 4, 5, 10};
  const float spacing = Num(Data(), "bonusLineSpacing", 4.f);
  for (int i = 0; i < 5; ++i) {
    // Counting from i + 1 keeps the first bonus line off the finish itself: with the default
    // spacing of 4 they stand 4, 8, 12, 16 and 20 beyond it, the last being "10".
    GameObject* b = Make(std::to_string(multipliers[i]), finish, {0.f, 0.f, spacing * static_cast<float>(i + 1)}, true,
                         MatchLayers::BonusLine);
    BoxCollider::Add(b, {30.f, 6.f, 0.6f}, {0.f, 1.f, 0.f}, true);
    Make("passed", b, {}, false);
    RoadVisuals::DressBonusLine(b, multipliers[i]);
  }
  m->finishFirstLevelTr = Make("finishFirstLevelTr", root, {0.f, 0.f, Num(Data(), "firstLevelFinishZ", 16.f)});

  // Signs and hints.
  m->exclamationMark = Make("exclamationMark", root, {0.f, 3.f, kPlayerCarZ}, false);
  // Starts at zero size as well as hidden, so activating it alone does not make the sign visible;
  // its scale has to be raised too.
  m->exclamationMark->transform()->SetLocalScale(Vector3::zero());
  m->markTargetScale = Make("markTargetScale", root, {}, false);
  // This object gets no look here; what it carries is its scale of 1.2.
  m->markTargetScale->transform()->SetLocalScale(Vector3::one() * 1.2f);
  GameObject* finger = Make("tutFingerAnimator", root, {}, false);
  m->tutFingerAnimator = finger->AddComponent<Animator>();
  m->tapTutorialText = Make("tapTutorialText", root, {}, false);
  RoadVisuals::DressWarningIcon(m->exclamationMark.get());
  RoadVisuals::DressFinger(finger);
  RoadVisuals::DressTapHint(m->tapTutorialText.get());

  // Level variants.
  GameObject* wb = Make("wreckingBallSystem", root, {}, false);
  auto* wbc = wb->AddComponent<WreckingBallSystemController>();
  for (int i = 0; i < 3; ++i) {
    // The rigs stand at z 20, 40 and 60, 8 above the road.
    GameObject* rig =
        Make("wreckingBalls[" + std::to_string(i) + "]", wb, {0.f, 8.f, 20.f + 20.f * static_cast<float>(i)});
    GameObject* pivot = Make("pivot", rig);
    // These two hold the end poses of the swing, 60 degrees to each side. The ball hangs 6 below
    // the pivot, so turning the pivot swings it from height 2 at the bottom to height 5 at either
    // end.
    Make("forth", rig)->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 60.f));
    Make("back", rig)->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, -60.f));
    Make("warning", rig);
    GameObject* ball = Make("ball", pivot, {0.f, -6.f, 0.f}, true, MatchLayers::Hazard);
    SphereCollider::Add(ball, 1.2f, {}, true);
    auto* co = ball->AddComponent<CollidableObject>();
    // A Ref goes into the handler in place of the raw pointer, so a hit after the controller is
    // gone is ignored.
    Ref<WreckingBallSystemController> owner = wbc;
    co->triggerEnterEvent.push_back([owner](CollidableObject* c) {
      if (owner) owner->OnBallHit(c);
    });
    wbc->wreckingBalls.emplace_back(rig);
  }
  m->wreckingBallSystem = wb;
  m->levelEndGameManager = Make("levelEndGameManager", root, {}, false);
  // Without a tracker gameCam is left as it was, so its users have to test it, as MatchFeedback
  // does before shaking the camera.
  if (gm && gm->tractionTracker) m->gameCam = gm->tractionTracker;
}
