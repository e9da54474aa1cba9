/*
 * Builds the showroom as a tree under one stage object and hands its pieces to the garage and the
 * reveal system. The order follows the dependencies: the silhouette material, the car templates
 * that capture it, the platforms that receive those templates, then the camera targets and the
 * camera posed from the first of them. Build itself calls no template; a car's objects are created
 * when a template is run. The garage's blackMatDefaultColor is read here, so it has to be set
 * beforehand.
 */
#include "game/scene/GarageStageBuilder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/economy/CarPlatform.h"
#include "game/economy/GarageCar.h"
#include "game/economy/GarageCatalogue.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/NewCarSystem.h"
#include "game/match/road/RotateSystem.h"
#include "game/scene/CarModels.h"
#include "game/scene/GarageCameraFit.h"
#include "game/scene/MatchTemplates.h"
#include "game/scene/VisualKit.h"

using namespace engine;
using nlohmann::json;
using Shape = VisualKit::Shape;

namespace {

// The garage stands away from the road, in its own small showroom.
const Vector3 kStageOrigin{400.f, 0.f, 0.f};
constexpr float kPlatformTop = 0.3f;

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }

GameObject* Node(const std::string& name, GameObject* parent, Vector3 pos = {}, bool active = true) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->transform()->SetLocalPosition(pos);
  if (!active) g->SetActive(false);
  return g;
}

// Makes `count` empty, inactive objects whose position in the list is the part's index. A count of
// zero gives an empty list.
std::vector<Ref<GameObject>> PartObjects(GameObject* parent, const std::string& kind, int count) {
  std::vector<Ref<GameObject>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(Node(kind + "[" + std::to_string(i) + "]", parent, {}, false));
  return out;
}

// One display car: the model of player car template `model`, standing on the platform, its parts
// hidden until the garage shows them. A silhouette has no parts and one black material.
GameObject* DisplayCar(Transform* parent, int model, float scale, const std::shared_ptr<Material>& silhouette) {
  const json& list = MatchTemplates::Data()["player"];
  // An index outside the player list yields an empty object, so the value() calls below fall back
  // to their defaults: name T100, length 4, width 1.8, height 1.3. The sign is tested before the
  // cast because a negative index would turn into a huge size_t.
  const json c =
      model >= 0 && static_cast<size_t>(model) < list.size() ? list[static_cast<size_t>(model)] : json::object();
  const std::string name = c.value("name", std::string("T100"));
  GameObject* root = GameObject::Create((silhouette ? "blackCar_" : "garageCar_") + name, parent);
  root->transform()->SetLocalScale({scale, scale, scale});
  // Shifts the body so that the model's ground level, kDisplayGroundY, lands on the platform top
  // in the root's own space.
  GameObject* body = Node("body", root, {0.f, kPlatformTop - CarModels::kDisplayGroundY, 0.f});
  auto* car = root->AddComponent<GarageCar>();
  CarModels::PartLists parts;
  if (!silhouette) {
    const GarageCatalogue& cat = GarageCatalogue::Get();
    GarageCars& g = car->garageCars;
    g.carSpoilers = PartObjects(body, "carSpoilers", cat.spoilerParts());
    g.hoodStickers = PartObjects(body, "hoodStickers", cat.hoodStickers);
    g.doorStickers = PartObjects(body, "doorStickers", cat.doorStickers);
    g.frontBumpers = PartObjects(body, "frontBumpers", cat.frontBumpers);
    g.horns = PartObjects(body, "horns", cat.horns);
    g.roofLights = PartObjects(body, "roofLights", cat.roofLights);
    // All the sets are added before any pointer to them is taken further down. A push_back can
    // move the vector's storage, which would leave earlier pointers dangling.
    for (int s = 0; s < cat.wheelSets(); ++s) {
      WheelCosmetic set;
      set.cosmeticName = "wheels" + std::to_string(s);
      set.cosmeticItems = PartObjects(body, "wheelCosmetics[" + std::to_string(s) + "]", 4);
      g.wheelCosmetics.push_back(set);
    }
    // The builder gets pointers to the lists inside the GarageCar component, not copies, so it
    // works on the same part objects the component holds.
    parts.spoilers = &g.carSpoilers;
    parts.hood = &g.hoodStickers;
    parts.door = &g.doorStickers;
    parts.frontBumpers = &g.frontBumpers;
    parts.horns = &g.horns;
    parts.roofLights = &g.roofLights;
    for (auto& set : g.wheelCosmetics) parts.wheelSets.push_back(&set.cosmeticItems);
  }
  // One wheel radius, read from the top level of the template data, serves every model; length,
  // width and height come from the car's own entry.
  const float r = MatchTemplates::Data().value("wheelRadius", 0.35f);
  CarModels::BuildDisplayCar(body, name, model, c.value("length", 4.f), c.value("width", 1.8f), c.value("height", 1.3f),
                             r, parts, silhouette);
  // Replaces the scale set above with one that is one percent larger, so scale 1 becomes 1.01. A
  // silhouette and a display car of the same model at the same spot therefore don't share
  // coincident surfaces.
  if (silhouette) root->transform()->SetLocalScale({scale * 1.01f, scale * 1.01f, scale * 1.01f});
  return root;
}

// The lambda captures by value, so it stays valid after Build returns and its shared_ptr keeps the
// silhouette material alive. The template name is the same for both kinds of car; the created
// object's prefix, blackCar_ or garageCar_, tells them apart.
Template CarTemplate(int model, float scale, std::shared_ptr<Material> silhouette) {
  return Template{"garageCar" + std::to_string(model), [model, scale, silhouette](Transform* parent) {
                    return DisplayCar(parent, model, scale, silhouette);
                  }};
}

// A round platform: a dark base, a lit rim and a top the car stands on.
GameObject* Platform(const std::string& name, GameObject* parent, Vector3 pos) {
  // The three discs overlap in height: base 0 to 0.2, rim 0.17 to 0.23, top 0.2 to 0.3. The rim is
  // 6.0 across against 5.8 for the top, so a thin lit ring stays visible around it.
  GameObject* p = Node(name, parent, pos);
  VisualKit::Part(p, "base", Shape::Cylinder, {0.f, 0.1f, 0.f}, {6.4f, 0.2f, 6.4f},
                  VisualKit::Mat(C(40, 44, 56), 0.6f));
  VisualKit::Part(p, "rim", Shape::Cylinder, {0.f, 0.2f, 0.f}, {6.0f, 0.06f, 6.0f}, VisualKit::Glow(C(60, 180, 255)));
  VisualKit::Part(p, "top", Shape::Cylinder, {0.f, 0.25f, 0.f}, {5.8f, 0.1f, 5.8f},
                  VisualKit::Mat(C(200, 205, 215), 0.8f));
  return p;
}

}  // namespace

void GarageStageBuilder::Build(GarageSystem* garage, GameObject* stageRoot) {
  if (!garage || !stageRoot) return;
  const GarageCatalogue& cat = GarageCatalogue::Get();
  GameObject* stage = Node("garageStage", stageRoot, kStageOrigin);

  // The showroom: floor, back walls and a few light strips.
  VisualKit::Part(stage, "floor", Shape::Cylinder, {0.f, -0.05f, 0.f}, {40.f, 0.1f, 40.f},
                  VisualKit::Mat(C(58, 64, 82), 0.5f), {}, false);
  VisualKit::Part(stage, "wallBack", Shape::Box, {0.f, 6.f, 12.f}, {40.f, 12.f, 0.5f},
                  VisualKit::Mat(C(34, 46, 78), 0.2f), {}, false);
  VisualKit::Part(stage, "wallFront", Shape::Box, {0.f, 6.f, -14.f}, {40.f, 12.f, 0.5f},
                  VisualKit::Mat(C(34, 46, 78), 0.2f), {}, false);
  VisualKit::Part(stage, "wallLeft", Shape::Box, {-12.f, 6.f, 0.f}, {0.5f, 12.f, 40.f},
                  VisualKit::Mat(C(30, 40, 70), 0.2f), {0, 0, 0}, false);
  VisualKit::Part(stage, "wallRight", Shape::Box, {12.f, 6.f, 0.f}, {0.5f, 12.f, 40.f},
                  VisualKit::Mat(C(30, 40, 70), 0.2f), {}, false);
  // Five strips at x = -8, -4, 0, 4 and 8. Each spans z 11.65 to 11.75, which puts its back
  // exactly on the inner face of the back wall (12 minus half of 0.5).
  for (int i = 0; i < 5; ++i)
    VisualKit::Part(stage, "strip", Shape::Box, {-8.f + 4.f * static_cast<float>(i), 9.f, 11.7f}, {0.25f, 5.f, 0.1f},
                    VisualKit::Glow(C(80, 170, 255)), {}, false);

  // The spinning parent with the two platforms of the carousel.
  GameObject* rotateParent = Node("platformRotateParent", stage);
  auto* spin = rotateParent->AddComponent<RotateSystem>();
  spin->rotateDirection = {0.f, 12.f, 0.f};
  spin->rotateSpeed = 2.f;
  garage->platformRotateParent = rotateParent;
  std::vector<Ref<GameObject>> platformTs;
  // These marks hang under the stage rather than under the spinning parent, so its rotation
  // doesn't move them. The active platform starts at the middle mark, the side platform at the
  // last one.
  const float tx[3] = {-14.f, 0.f, 14.f};
  for (int i = 0; i < 3; ++i)
    platformTs.emplace_back(Node("platformTs[" + std::to_string(i) + "]", stage, {tx[i], 0.f, 0.f}));
  garage->platformTs = platformTs;

  // One material instance is shared by the garage, both platforms and every silhouette template,
  // so recolouring it changes all the silhouettes together.
  auto blackMat = Material::Create(garage->blackMatDefaultColor, "garageSilhouette");
  blackMat->smoothness = 0.2f;
  blackMat->rimLight = 0.6f;
  garage->blackMat = blackMat;

  // The lists run in parallel: cars[i] and blackCars[i] are the same model, and so are toys[i] and
  // blackToys[i]. Keep the paired push_backs together or the indices drift apart.
  std::vector<Template> cars, blackCars, toys, blackToys;
  for (int m = 0; m < MatchTemplates::PlayerCarCount(); ++m) {
    cars.push_back(CarTemplate(m, 1.f, nullptr));
    blackCars.push_back(CarTemplate(m, 1.f, blackMat));
  }
  // Toy cars reuse the player car models: toy.model indexes the same player list, and only the
  // scale differs.
  for (const auto& toy : cat.toyCars) {
    toys.push_back(CarTemplate(toy.model, toy.scale, nullptr));
    blackToys.push_back(CarTemplate(toy.model, toy.scale, blackMat));
  }

  // Captures by reference, which is fine because both calls happen inside Build. Both platforms
  // get the same template lists but their own holders, bubble and confetti.
  auto makePlatform = [&](const std::string& name, Vector3 pos) {
    GameObject* p = Platform(name, rotateParent, pos);
    auto* cp = p->AddComponent<CarPlatform>();
    cp->cars = cars;
    cp->blackCars = blackCars;
    cp->_toyCars = toys;
    cp->_blackToyCars = blackToys;
    cp->blackMat = blackMat;
    cp->blackMatDefaultColor = garage->blackMatDefaultColor;
    cp->carT = Node("carT", p);
    cp->blackCarT = Node("blackCarT", p);
    // The toy holders start inactive and the car holders active, so a new platform is set up for
    // full-size cars.
    cp->_toyCarT = Node("_toyCarT", p, {}, false);
    cp->_blackToyCarT = Node("_blackToyCarT", p, {}, false);
    GameObject* bubble = Node("lockedBubble", p, {0.f, 3.2f, 0.f}, false);
    VisualKit::Part(bubble, "bubble", Shape::Sphere, {}, {0.9f, 0.9f, 0.9f}, VisualKit::Glow(C(255, 200, 60)));
    cp->lockedBubble = bubble;
    GameObject* confetti = Node("confetti", p, {0.f, 2.5f, 0.f}, false);
    auto* ps = confetti->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Confetti);
    cp->confetti = confetti;
    return p;
  };
  GameObject* active = makePlatform("activePlatform", {});
  GameObject* side = makePlatform("sidePlatform", {tx[2], 0.f, 0.f});
  garage->activePlatform = active;
  garage->sidePlatform = side;

  // The garage camera and its pose for every tab (looking at the platform from where that tab's
  // parts read best).
  GameObject* cam = Node("garageCamera", stage);
  // The Camera sits on a child, so posing the outer object leaves the lens's own local transform
  // untouched.
  GameObject* lens = Node("garageLens", cam);
  auto* camera = lens->AddComponent<Camera>();
  camera->fieldOfView = 50.f;
  camera->farClipPlane = 120.f;
  camera->depth = 2.f;
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = C(24, 30, 52);
  lens->AddComponent<GarageCameraFit>();
  garage->cameraObject = cam;
  // Both points are in the stage's local space, with the active platform at the origin.
  struct Pose {
    Vector3 pos, look;
  };
  // Each pose faces the side of the car its tab's platform turn brings round.
  const Pose poses[9] = {
      {{5.2f, 4.6f, -8.6f}, {0.f, -0.5f, 0.f}},  // cars (the platform spins)
      {{-8.5f, 5.f, -4.5f}, {0.f, -0.2f, 0.f}},  // spoilers: the back, turned 64 degrees
      {{4.5f, 3.6f, -8.8f}, {0.f, -0.5f, 0.f}},  // wheels: the right side, turned 64 degrees
      {{-3.8f, 7.5f, 7.8f}, {0.f, -0.3f, 0.f}},  // hood stickers: the front from above, turned -25
      {{-5.2f, 3.8f, -9.f}, {0.f, -0.3f, 0.f}},  // door stickers: the left side, turned -60
      {{3.5f, 3.5f, -5.5f}, {0.f, -0.5f, 0.f}},  // toy cars
      {{0.8f, 4.f, 9.5f}, {0.f, -0.2f, 0.f}},    // front bumpers: the front, turned -2
      {{1.f, 6.5f, 8.8f}, {0.f, 0.2f, 0.f}},     // horns: the front from above, turned -2
      {{-4.5f, 8.f, 7.5f}, {0.f, 0.3f, 0.f}},    // roof lights: the front from above, turned -29
  };

  std::vector<Ref<GameObject>> targets;
  for (int i = 0; i < 9; ++i) {
    GameObject* t = Node("cameraTargets[" + std::to_string(i) + "]", stage, poses[i].pos);
    // The view direction is look minus pos; for the first pose that is (-5.2, -5.1, 8.6). It is a
    // local direction used as a world rotation, which holds as long as the stage and its parents
    // are not rotated.
    t->transform()->SetRotation(Quaternion::LookRotation(poses[i].look - poses[i].pos));
    targets.emplace_back(t);
  }
  garage->cameraTargets = targets;
  // Starts the camera on the cars pose, copied in world space from the finished target.
  cam->transform()->SetPosition(targets[0]->transform()->position());
  cam->transform()->SetRotation(targets[0]->transform()->rotation());

  // The reveal stage of newly won cars, in front of the garage camera.
  GameObject* reveal = Node("NewCarSystem", stage);
  // Only the stage objects start hidden. The component goes on the active parent, so it isn't
  // switched off along with them.
  GameObject* revealObjects = Node("stageObjects", reveal, {0.f, 0.f, -2.f}, false);
  GameObject* revealParent = Node("stageParent", revealObjects);
  GameObject* prize = Node("prizePoint", stage, {0.f, 3.f, -9.f});
  // Looks from the prize point to a spot one unit above the reveal stage's origin: direction (0,
  // -2, 7), about 16 degrees downward.
  prize->transform()->SetRotation(Quaternion::LookRotation(Vector3{0.f, 1.f, -2.f} - Vector3{0.f, 3.f, -9.f}));
  auto* ncs = reveal->AddComponent<NewCarSystem>();
  ncs->cameraObject = cam;
  ncs->stageObjects = revealObjects;
  ncs->stageParent = revealParent;
  ncs->prizePoint = prize;
  // Both fields refer to the same object, so moving one point moves the other.
  ncs->eventPoint = prize;
  ncs->cars = cars;
  ncs->toyCars = toys;
  // The list has exactly one entry: the last toy car, or an empty Template when the catalogue has
  // none, since back() on an empty vector is undefined.
  ncs->epicCars = {toys.empty() ? Template{} : toys.back()};
}
