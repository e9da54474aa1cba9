/*
 * Builds the road obstacles out of simple shapes and reads the layouts that place them.
 * BuildObstacles makes a node for an id with Piece, fills it through the shared helpers or inline,
 * and returns the nodes hidden, in a vector indexed by id. LoadLayouts turns obstacles.json into
 * lists of ids with a position, rotation and scale. The two halves share nothing but the id, and
 * kObstacleCount bounds it in both. Measures are local to the piece: x runs across the road from
 * its middle, z along it, and y = 0 is the road surface.
 */
#include "game/scene/ObstacleBuilder.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/core/RemoteConfigManager.h"
#include "engine/physics/Collider.h"
#include "game/match/MatchLayers.h"
#include "game/match/road/MovingRamp.h"
#include "game/match/road/MovingTexture.h"
#include "game/match/road/MovingWall.h"
#include "game/match/road/PatrolableObject.h"
#include "game/match/road/RotateSystem.h"
#include "game/scene/ConveyorScroll.h"
#include "game/scene/VisualKit.h"

using namespace engine;
using Shape = VisualKit::Shape;
using nlohmann::json;

namespace {

Color C(int r, int g, int b) { return Color::FromRGBA8(r, g, b); }
// Half of this, 4.5, is the road's edge in x; the offsets in the pieces below are chosen against
// it, so they need another look when it changes.
constexpr float kRoadWidth = 9.f;

// The root of one obstacle, named after its id and tagged with its kind. It sits at the parent's
// origin, so a layout can place the whole piece by moving this node.
GameObject* Piece(GameObject* parent, int id, const std::string& kind) {
  GameObject* g = VisualKit::Node(parent, "levelObstacles[" + std::to_string(id) + "]");
  g->SetLayer(MatchLayers::Hazard);
  g->SetTag(kind);
  return g;
}

// A solid part: its look and a box of the same size that the cars and loads meet.
GameObject* Solid(GameObject* parent, const std::string& name, Shape s, const Vector3& pos, const Vector3& size,
                  Color c, const Vector3& euler = {}) {
  GameObject* g = VisualKit::Part(parent, name, s, pos, size, VisualKit::Mat(c, 0.3f), euler);
  g->SetLayer(MatchLayers::Hazard);
  BoxCollider::Add(g, size);  // shapes take world sizes: the object's scale does not reach them
  return g;
}

// A hump across the road both ways: two slabs leaning together, so a load climbs it from either side.
void Hump(GameObject* g, float height, float length, Color a, Color b) {
  // Each slab is the long side of a right triangle with half the length as base. For height 0.28
  // and length 3, half is 1.5, the angle about 10.6 degrees and the slab about 1.53 long.
  const float half = 0.5f * length;
  const float angle = std::atan2(height, half) * 57.2958f;
  const float slab = std::sqrt(height * height + half * half);
  // The slab's middle lies halfway up the slope, lowered by 0.12, half its thickness, so that its
  // top face and not its core follows the slope. The angle takes the sign of the side, which makes
  // the high ends meet at z = 0.
  for (float side : {-1.f, 1.f}) {
    Solid(g, side < 0 ? "up" : "down", Shape::Box, {0, 0.5f * height - 0.12f, side * 0.5f * half},
          {kRoadWidth, 0.24f, slab}, side < 0 ? a : b, {side * angle, 0, 0});
  }
  // Five stripes along the crest, at x = -4, -2, 0, 2 and 4. They are looks without a box, so what
  // a car meets here is the two slabs.
  for (float x = -4.f; x <= 4.f; x += 2.f)
    VisualKit::Part(g, "stripe", Shape::Box, {x, height + 0.005f, 0}, {0.9f, 0.03f, 0.35f},
                    VisualKit::Mat(C(250, 220, 40), 0.3f), {}, false);
}

// A row of blocks along the road at one x, starting with its first centre at z0, red first and
// then white in turn. Blocks are 2 long and set 2.1 apart, which leaves gaps of 0.1. With z0 = -3
// and four blocks the centres are -3, -0.9, 1.2 and 3.3. The wider foot has no box, so it does not
// narrow the way further.
void Barrier(GameObject* g, float x, float z0, int count) {
  for (int i = 0; i < count; ++i) {
    const Color c = i % 2 ? C(240, 240, 240) : C(220, 40, 40);
    Solid(g, "block", Shape::Box, {x, 0.45f, z0 + 2.1f * static_cast<float>(i)}, {0.8f, 0.9f, 2.f}, c);
    VisualKit::Part(g, "foot", Shape::Box, {x, 0.12f, z0 + 2.1f * static_cast<float>(i)}, {1.1f, 0.24f, 2.f},
                    VisualKit::Mat(c, 0.3f), {}, false);
  }
}

void RisingWall(GameObject* g) {
  // Sunk into a slot in the road; it rises to block the way and sinks again.
  GameObject* wall = VisualKit::Node(g, "wall", {0, -1.3f, 0});
  // The panel's foot is at this node's origin. With the node at -1.3 and the panel 1.5 high, the
  // top edge stands 0.2 above the road while the wall is down.
  wall->SetLayer(MatchLayers::Hazard);
  Solid(wall, "panel", Shape::Box, {0, 0.75f, 0}, {kRoadWidth, 1.5f, 0.5f}, C(70, 75, 85));
  // At z = -0.27 the chevrons stick out 0.005 beyond the panel's front face, which is at -0.25;
  // set level with it, the two faces would flicker.
  for (float x = -4.f; x <= 4.f; x += 1.f)
    VisualKit::Part(wall, "chevron", Shape::Box, {x, 0.95f, -0.27f}, {0.45f, 0.45f, 0.03f},
                    VisualKit::Glow(C(250, 200, 30)), {0, 0, 45}, false);
  // The mover is on the wall node, so panel and chevrons travel together while the slot, a child
  // of the piece, stays in the road. The distance equals the depth the node is sunk by; change
  // both together.
  auto* m = wall->AddComponent<MovingWall>();
  m->_moveDistance = 1.3f;
  m->_movingSpeed = 3.f;
  m->_delay = 1.5f;
  VisualKit::Part(g, "slot", Shape::Box, {0, 0.004f, 0}, {kRoadWidth + 0.4f, 0.01f, 0.9f},
                  VisualKit::Mat(C(30, 30, 34), 0.2f), {}, false);
}

// A steeper Hump, 0.5 high over a length of 5, with a flag on either side at x = 4.9, just beyond
// the road's edge at 4.5.
void Ramps(GameObject* g) {
  Hump(g, 0.5f, 5.f, C(250, 200, 40), C(40, 40, 44));
  for (float side : {-1.f, 1.f})
    VisualKit::Part(g, "flag", Shape::Cone, {side * 4.9f, 0.5f, 0}, {0.5f, 1.f, 0.5f},
                    VisualKit::Mat(C(255, 120, 20), 0.3f), {}, false);
}

}  // namespace

std::vector<Ref<GameObject>> ObstacleBuilder::BuildObstacles(GameObject* parent) {
  // Sized up front because the pieces are stored by index. A new piece needs kObstacleCount raised
  // first, or its slot would lie past the end.
  std::vector<Ref<GameObject>> out(kObstacleCount);
  // Reused for one piece after another; the number given to Piece and the index in out have to
  // agree, since layouts address pieces by it.
  GameObject* g = nullptr;
  // 0: a hump across the road.
  g = Piece(parent, 0, "Hump");
  Hump(g, 0.28f, 3.f, C(90, 90, 96), C(110, 110, 116));
  out[0] = g;
  // 1: jump ramps.
  g = Piece(parent, 1, "Ramp");
  Ramps(g);
  out[1] = g;
  // 2, 3: barriers narrowing the road on one side.
  g = Piece(parent, 2, "Barrier");
  // The blocks are 0.8 wide around x = -3.3, so they fill -3.7 to -2.9 and leave the road free
  // from there to the far edge. Piece 3 is the mirror image.
  Barrier(g, -3.3f, -3.f, 4);
  out[2] = g;
  g = Piece(parent, 3, "Barrier");
  Barrier(g, 3.3f, -3.f, 4);
  out[3] = g;
  // 4: a wall that rises out of the road and sinks again.
  g = Piece(parent, 4, "MovingWall");
  RisingWall(g);
  out[4] = g;
  // 5: a plank across the road that tilts up and down.
  g = Piece(parent, 5, "MovingRamp");
  {
    // A node of its own for the tilting, so that MovingRamp turns deck and slats about the plank's
    // middle and leaves the piece's own rotation to the layout.
    GameObject* plank = VisualKit::Node(g, "plank", {0, 0.f, 0});
    plank->SetLayer(MatchLayers::Hazard);
    Solid(plank, "deck", Shape::Box, {0, 0.f, 0}, {kRoadWidth, 0.3f, 4.f}, C(160, 110, 60));
    for (float z = -1.5f; z <= 1.5f; z += 1.f)
      VisualKit::Part(plank, "slat", Shape::Box, {0, 0.16f, z}, {kRoadWidth, 0.03f, 0.12f},
                      VisualKit::Mat(C(120, 80, 45), 0.2f), {}, false);
    auto* ramp = plank->AddComponent<MovingRamp>();
    ramp->_angle = 8.f;
    ramp->_speed = 4.f;
  }
  out[5] = g;
  // 6: rows of cones along both edges.
  g = Piece(parent, 6, "Cones");
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < 6; ++i) {
      // Cones and bands get a look but no box here, unlike the tyre stacks and barrels further
      // down.
      VisualKit::Part(g, "cone", Shape::Cone, {side * 3.9f, 0.35f, -5.f + 2.f * static_cast<float>(i)},
                      {0.5f, 0.7f, 0.5f}, VisualKit::Mat(C(255, 120, 20), 0.3f));
      VisualKit::Part(g, "band", Shape::Cylinder, {side * 3.9f, 0.38f, -5.f + 2.f * static_cast<float>(i)},
                      {0.3f, 0.08f, 0.3f}, VisualKit::Mat(C(245, 245, 245), 0.3f), {}, false);
    }
  out[6] = g;
  // 7: tyre stacks at the edges.
  g = Piece(parent, 7, "Tyres");
  for (float side : {-1.f, 1.f})
    for (int k = 0; k < 3; ++k) {
      // This node stands on the ground, so the box for the stack is raised by half its height,
      // 0.45. One box covers the three tyres instead of one for each.
      GameObject* stack = VisualKit::Node(g, "stack", {side * 3.6f, 0, -2.f + 2.f * static_cast<float>(k)});
      for (int i = 0; i < 3; ++i)
        VisualKit::Part(stack, "tyre", Shape::Torus, {0, 0.15f + 0.28f * static_cast<float>(i), 0}, {1.6f, 1.6f, 1.6f},
                        VisualKit::Mat(i == 1 ? C(230, 40, 40) : C(30, 30, 32), 0.2f));
      stack->SetLayer(MatchLayers::Hazard);
      BoxCollider::Add(stack, {0.9f, 0.9f, 0.9f}, {0, 0.45f, 0});
    }
  out[7] = g;
  // 8: a cart patrolling along the verge (moving scenery).
  g = Piece(parent, 8, "Patrol");
  {
    // At x = 6.3 the 1.4 wide body reaches in to 5.6, which keeps the cart off the road.
    GameObject* cart = VisualKit::Node(g, "cart", {6.3f, 0, -10.f});
    VisualKit::Part(cart, "body", Shape::RoundedBox, {0, 0.7f, 0}, {1.4f, 0.9f, 2.4f},
                    VisualKit::Mat(C(250, 180, 30), 0.4f));
    VisualKit::Part(cart, "cab", Shape::Box, {0, 1.5f, -0.3f}, {1.2f, 0.8f, 1.f}, VisualKit::Mat(C(60, 80, 100), 0.6f));
    VisualKit::Part(cart, "lamp", Shape::Sphere, {0, 2.05f, -0.3f}, {0.3f, 0.3f, 0.3f},
                    VisualKit::Glow(C(255, 140, 20)), {}, false);
    for (float dx : {-0.7f, 0.7f})
      for (float dz : {-0.8f, 0.8f})
        VisualKit::Part(cart, "wheel", Shape::Cylinder, {dx, 0.3f, dz}, {0.6f, 0.2f, 0.6f},
                        VisualKit::Mat(C(25, 25, 25), 0.2f), {0, 0, 90}, false);
    // The target hangs on the piece and not on the cart; as a child of the cart it would move
    // along with it and could not be reached.
    GameObject* target = VisualKit::Node(g, "patrolTarget", {6.3f, 0, 22.f});
    auto* p = cart->AddComponent<PatrolableObject>();
    p->patrolTarget = target;
    p->patrolTime = 9.f;
  }
  out[8] = g;
  // 9: a conveyor strip across the road whose arrows scroll (moving texture).
  g = Piece(parent, 9, "Conveyor");
  {
    VisualKit::Part(g, "belt", Shape::Box, {0, 0.01f, 0}, {kRoadWidth, 0.02f, 6.f}, VisualKit::Mat(C(45, 48, 56), 0.5f),
                    {}, false);
    // The scrolling is split between two components: MovingTexture on the piece holds the speed,
    // and ConveyorScroll on the marks gets a pointer to it.
    auto* tex = g->AddComponent<MovingTexture>();
    tex->_speedY = 0.6f;
    GameObject* marks = VisualKit::Node(g, "marks");
    auto* scroll = marks->AddComponent<ConveyorScroll>();
    scroll->strip = tex;
    // The order of these loops matters: both halves of one arrow are made one after the other, and
    // the pairing below relies on it.
    for (int i = 0; i < 4; ++i)
      for (float side : {-1.f, 1.f})
        VisualKit::Part(marks, "arrow", Shape::Box, {side * 0.55f, 0.03f, 0}, {1.4f, 0.02f, 0.3f},
                        VisualKit::Glow(C(80, 220, 250)), {0, side * 35.f, 0}, false);
    // Pair the arrow halves: the children go in pairs at one depth.
    for (int i = 0; i < marks->transform()->childCount(); ++i) {
      Transform* c = marks->transform()->GetChild(i);
      Vector3 p = c->localPosition();
      // Integer division gives children 0 and 1 row 0, children 2 and 3 row 1, and so on, so the
      // rows lie at z = -3, -1.5, 0 and 1.5.
      p.z = -3.f + 1.5f * static_cast<float>(i / 2);
      c->SetLocalPosition(p);
    }
    // The spacing is half the distance between rows, as there are two children to a row: eight
    // children times 0.75 make the strip's length of 6. Change the number of arrows and these
    // values together.
    scroll->spacing = 0.75f;
    scroll->length = 6.f;
  }
  out[9] = g;
  // 10: a windmill by the road, its sails turning.
  g = Piece(parent, 10, "Windmill");
  {
    VisualKit::Part(g, "tower", Shape::Cone, {-8.f, 3.5f, 0}, {3.f, 7.f, 3.f}, VisualKit::Mat(C(240, 235, 225), 0.2f));
    GameObject* sails = VisualKit::Node(g, "sails", {-8.f, 6.2f, -1.2f});
    // Each sail is a 7 long bar through the hub, so four bars turned by 0, 45, 90 and 135 degrees
    // show as eight arms.
    for (int k = 0; k < 4; ++k)
      VisualKit::Part(sails, "sail", Shape::Box, {0, 0, 0}, {0.6f, 7.f, 0.08f}, VisualKit::Mat(C(180, 60, 50), 0.2f),
                      {0, 0, 45.f * k}, false);
    auto* rot = sails->AddComponent<RotateSystem>();
    // The axis is z, at right angles to the flat sails, so they turn within their own plane in
    // front of the tower.
    rot->rotateDirection = {0, 0, 1};
    rot->rotateSpeed = 40.f;
  }
  out[10] = g;
  // 11: oil barrels at the edges.
  g = Piece(parent, 11, "Barrels");
  for (float side : {-1.f, 1.f})
    for (int i = 0; i < 3; ++i) {
      // The barrels drift outwards as they go: x is 3.4, 3.55 and 3.7 at z = -1.5, -0.1 and 1.3.
      // The node is at the drum's centre, 0.5 up, so the box needs no offset.
      GameObject* b = VisualKit::Node(
          g, "barrel", {side * (3.4f + 0.15f * static_cast<float>(i)), 0.5f, -1.5f + 1.4f * static_cast<float>(i)});
      b->SetLayer(MatchLayers::Hazard);
      BoxCollider::Add(b, {0.9f, 1.f, 0.9f});
      VisualKit::Part(b, "drum", Shape::Cylinder, {}, {0.9f, 1.f, 0.9f},
                      VisualKit::Mat(i % 2 ? C(40, 110, 200) : C(220, 60, 40), 0.5f));
      VisualKit::Part(b, "ring", Shape::Cylinder, {}, {0.93f, 0.08f, 0.93f}, VisualKit::Mat(C(230, 230, 230), 0.5f), {},
                      false);
    }
  out[11] = g;
  // 12: a wrecking ball on a gantry over the road, swinging across the cars' way.
  g = Piece(parent, 12, "WreckingBall");
  {
    for (float side : {-1.f, 1.f})
      VisualKit::Part(g, "post", Shape::Box, {side * 5.8f, 4.f, 0}, {0.5f, 8.f, 0.5f},
                      VisualKit::Mat(C(240, 190, 30), 0.4f));
    VisualKit::Part(g, "beam", Shape::Box, {0, 8.f, 0}, {12.f, 0.5f, 0.5f}, VisualKit::Mat(C(240, 190, 30), 0.4f));
    // The hinge holds a fixed tilt of 35 degrees, half the 70 set on the swing below. It is a
    // separate parent because MovingRamp works on the pivot, whose rotation then adds to the tilt
    // instead of replacing it.
    GameObject* hinge = VisualKit::Node(g, "hinge", {0, 8.f, 0}, {35.f, 0, 0});
    GameObject* pivot = VisualKit::Node(hinge, "pivot");
    VisualKit::Part(pivot, "cable", Shape::Box, {0, -3.f, 0}, {0.06f, 6.f, 0.06f}, VisualKit::Mat(C(40, 40, 40), 0.2f),
                    {}, false);
    // Hanging straight down, the centre is 8 - 6.4 = 1.6 above the road and the ball's underside
    // 0.7. The collider's radius of 0.9 is half the drawn size; keep them in step.
    GameObject* ball = VisualKit::Part(pivot, "ball", Shape::Sphere, {0, -6.4f, 0}, {1.8f, 1.8f, 1.8f},
                                       VisualKit::Mat(C(50, 50, 56), 0.6f));
    ball->SetLayer(MatchLayers::Hazard);
    SphereCollider::Add(ball, 0.9f);
    auto* swing = pivot->AddComponent<MovingRamp>();
    swing->_angle = 70.f;
    swing->_speed = 5.f;
    swing->_delay = 0.2f;
  }
  out[12] = g;
  // 13-16: the far-road pieces.
  g = Piece(parent, 13, "Hump");
  // The far pieces are objects of their own, as one id stands for one object: a layout that wants
  // two humps names both 0 and 13.
  Hump(g, 0.32f, 3.4f, C(90, 90, 96), C(250, 200, 40));
  out[13] = g;
  g = Piece(parent, 14, "MovingWall");
  RisingWall(g);
  out[14] = g;
  g = Piece(parent, 15, "Barrier");
  // Two short rows facing each other form a gate with 5.8 free between the blocks, from x = -2.9
  // to 2.9.
  Barrier(g, -3.3f, -2.f, 2);
  Barrier(g, 3.3f, -2.f, 2);
  out[15] = g;
  g = Piece(parent, 16, "Ramp");
  Ramps(g);
  out[16] = g;
  // This runs last and goes through every slot, so a slot left unfilled above would be an empty
  // reference here.
  for (auto& o : out) o->SetActive(false);
  return out;
}

// Reads the layouts for each map. Bad entries are dropped one at a time and the rest kept; a map
// with no usable layout gets no key in the result.
std::map<std::string, std::vector<std::shared_ptr<LevelObstacleData>>> ObstacleBuilder::LoadLayouts() {
  std::map<std::string, std::vector<std::shared_ptr<LevelObstacleData>>> out;
  const auto file = RemoteConfigManager::DataDir() / "obstacles.json";
  std::ifstream in(file);
  // Parsing is told not to throw and to accept comments in the file. Broken text gives a discarded
  // value and a missing file a null one; neither is an object, so both end in the warning below.
  const json j = in ? json::parse(in, nullptr, false, true) : json();
  if (!j.is_object() || !j.contains("maps") || !j["maps"].is_object()) {
    Debug::LogWarning("obstacle layouts not found or malformed at " + file.string() + "; the maps have no obstacles");
    return out;
  }
  // Reads three numbers, or gives the default when the value is absent, has another length or
  // holds something else. The callers pass null for a missing key, which takes the same way out.
  auto vec = [](const json& v, Vector3 def) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) return def;
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  };
  for (const auto& [map, layouts] : j["maps"].items()) {
    if (!layouts.is_array()) continue;
    for (const json& l : layouts) {
      if (!l.is_object() || !l.contains("obstacles") || !l["obstacles"].is_array()) continue;
      auto d = std::make_shared<LevelObstacleData>();
      // An unnamed layout is numbered by the layouts already kept for the map: the first for City
      // becomes City_Obstacles_1. Skipped layouts do not count.
      d->name = l.value("name", map + "_Obstacles_" + std::to_string(out[map].size() + 1));
      for (const json& o : l["obstacles"]) {
        if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) continue;
        const int id = o["id"].get<int>();
        // The id later serves as an index into the vector from BuildObstacles, so 0 to 16 pass and
        // 17 is left out.
        if (id < 0 || id >= kObstacleCount) {
          Debug::LogWarning("obstacle layout " + d->name + " names obstacle " + std::to_string(id) + "; left out");
          continue;
        }
        // The four lists run in parallel: entry k of each describes the same obstacle. The checks
        // that skip an entry all come before the first push, which keeps the lists equally long.
        d->_enabledObstaclesID.push_back(id);
        d->_obstaclePositions.push_back(vec(o.value("position", json()), {}));
        d->_obstacleRotations.push_back(vec(o.value("rotation", json()), {}));
        d->_obstacleScales.push_back(vec(o.value("scale", json()), Vector3::one()));
      }
      // Added even when none of its obstacles passed, so such a layout counts as one with an empty
      // road.
      out[map].push_back(d);
    }
  }
  return out;
}
