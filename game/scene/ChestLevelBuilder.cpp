/*
 * Assembles the chest level out of primitive parts and hands the pieces to the gameplay components
 * that run it. Build creates the theme, the chest's physics body with its model, the rocks, the
 * variant scenery and the dust, fills the ChestSystem fields as it goes and leaves theme and
 * set-up switched off. Wire needs Build to have run, since it looks the chest up in the match's
 * list, while TuneChain works on a chain alone. The two key templates are independent of the chest
 * and are made on first use.
 */
#include "game/scene/ChestLevelBuilder.h"

#include <string>

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/TAGS.h"
#include "game/levels/ChestKey.h"
#include "game/levels/ChestSystem.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/MatchLayers.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/TractionFightManager.h"
#include "game/scene/MatchTemplates.h"
#include "game/scene/VisualKit.h"

using namespace engine;
using Shape = VisualKit::Shape;

namespace {

// Each channel must lie in 0 to 255, because the cast to uint8_t wraps: 256 would become 0.
Color C(int r, int g, int b) {
  return Color::FromRGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}
// Scales the three colour channels and keeps alpha. Factors above 1 lighten, and nothing is
// clamped here, so a light colour can pass full brightness.
Color Shade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

const Color kWood = C(150, 88, 42), kWoodDark = C(104, 58, 28), kGold = C(255, 200, 50), kIron = C(70, 72, 80);

// Stone colours per environment variant: city and bridge, desert, mountains, grass mountain.
const Color kStone[4] = {C(128, 130, 138), C(214, 168, 102), C(132, 98, 72), C(112, 128, 96)};
// Uses the same variant index as kStone and kDust, so a new variant needs an entry in all three
// arrays and a higher count in the loops of Build.
const Color kGround[4] = {C(92, 92, 98), C(196, 150, 90), C(104, 78, 58), C(86, 118, 64)};
const Color kDust[4] = {C(190, 190, 196), C(236, 206, 150), C(180, 150, 120), C(176, 190, 150)};

// The chest: base, bands, the lid on a hinge at the back, the lock, the gold inside (hidden until
// it opens) and the camera point of the opening. Front faces +z (towards the car).
GameObject* ChestModel(GameObject* body, Ref<GameObject>& lidOut) {
  // The camera point and the contents are made before any other node of the model, which gives
  // them child indices 0 and 1. New nodes belong after these two.
  GameObject* model = VisualKit::Node(body, "chestModel");
  // Child 0: where the camera looks from when the chest opens.
  const Vector3 camAt{2.9f, 2.9f, 3.6f}, lookAt{0.f, 0.5f, 0.f};
  GameObject* cam = VisualKit::Node(model, "chestCamPoint", camAt);
  // The direction is target minus eye, (-2.9, -2.4, -3.6), set as a local rotation so that the
  // view stays fixed to the chest when the body moves or turns.
  cam->transform()->SetLocalRotation(Quaternion::LookRotation(lookAt - camAt));
  // Child 1: the gold that shows when the chest is open.
  GameObject* contents = VisualKit::Node(model, "chestContents", {0.f, 0.45f, 0.f});
  // Nine coins run from x -0.5 to 0.5 in steps of 0.125, while the remainders by 3 and 4 vary
  // depth and height so that they look heaped. Coin 5, for example, lands at x 0.125, y 0.05, z
  // 0.22.
  for (int i = 0; i < 9; ++i) {
    const float x = -0.5f + 0.125f * static_cast<float>(i), z = (i % 3 - 1) * 0.22f;
    VisualKit::Part(contents, "coin", Shape::Cylinder, {x, 0.05f * static_cast<float>(i % 4), z}, {0.3f, 0.06f, 0.3f},
                    VisualKit::Glow(kGold), {12.f * static_cast<float>(i % 3), 0.f, 18.f});
  }
  VisualKit::Part(contents, "gem", Shape::Sphere, {0.15f, 0.25f, 0.05f}, {0.22f, 0.22f, 0.22f},
                  VisualKit::Glow(C(80, 220, 255)));
  GameObject* glow = VisualKit::Node(contents, "sparkle", {0.f, 0.3f, 0.f});
  auto* ps = glow->AddComponent<ParticleSystem>();
  ps->ApplyPreset(ParticlePreset::Sparkles);
  ps->rateOverTime = 18.f;
  // Coins, gem and sparkle all hang under this node, so one switch hides or shows them together.
  contents->SetActive(false);
  // The box.
  VisualKit::Part(model, "base", Shape::Box, {0.f, 0.f, 0.f}, {1.6f, 0.8f, 1.1f}, kWood);
  VisualKit::Part(model, "baseTrim", Shape::Box, {0.f, -0.36f, 0.f}, {1.66f, 0.1f, 1.16f}, kWoodDark);
  for (float x : {-0.55f, 0.55f})
    VisualKit::Part(model, "band", Shape::Box, {x, 0.f, 0.f}, {0.12f, 0.84f, 1.14f}, kIron);
  // The lid turns about its back edge.
  GameObject* hinge = VisualKit::Node(model, "chestLid", {0.f, 0.4f, -0.55f});
  // The 0.55 offset cancels the hinge's -0.55 and centres the lid over the box. Its underside is
  // at 0.4 + 0.16 - 0.16 = 0.4, exactly the top of the 0.8 high base.
  VisualKit::Part(hinge, "lid", Shape::Box, {0.f, 0.16f, 0.55f}, {1.62f, 0.32f, 1.12f}, kWood);
  // The quarter turn about z lays the cylinder on its side, so its 1.62 length runs across the
  // chest.
  VisualKit::Part(hinge, "lidTop", Shape::Cylinder, {0.f, 0.32f, 0.55f}, {1.1f, 1.62f, 0.5f}, kWoodDark,
                  {0.f, 0.f, 90.f});
  for (float x : {-0.55f, 0.55f})
    VisualKit::Part(hinge, "lidBand", Shape::Box, {x, 0.2f, 0.55f}, {0.12f, 0.42f, 1.16f}, kIron);
  // Hangs on the hinge and so swings up with the lid. In model space it sits at z 1.12 - 0.55 =
  // 0.57, just in front of the base's front face at 0.55.
  VisualKit::Part(hinge, "lock", Shape::Box, {0.f, 0.02f, 1.12f}, {0.26f, 0.3f, 0.08f}, VisualKit::Glow(kGold));
  // The caller gets the hinge and not the lid box, because turning the box would spin it about its
  // own centre.
  lidOut = hinge;
  return model;
}

// A rock of a few boulders.
GameObject* Rock(GameObject* parent, const std::string& name, const Vector3& pos, float size, Color c) {
  // Offsets and sizes of all three parts are multiplied by the same size, so a rock keeps its
  // shape at any scale.
  GameObject* r = VisualKit::Node(parent, name, pos);
  VisualKit::Part(r, "boulder", Shape::Sphere, {}, Vector3{1.2f, 0.8f, 1.f} * size, c, {0.f, 20.f, 10.f});
  VisualKit::Part(r, "boulder", Shape::Sphere, Vector3{0.35f, 0.25f, 0.1f} * size, Vector3{0.7f, 0.6f, 0.7f} * size,
                  Shade(c, 0.9f), {10.f, 40.f, 0.f});
  VisualKit::Part(r, "chip", Shape::Wedge, Vector3{-0.4f, 0.2f, 0.2f} * size, Vector3{0.5f, 0.4f, 0.5f} * size,
                  Shade(c, 1.08f), {0.f, 60.f, 20.f});
  return r;
}

// Makes an emitter in one of two modes: repeated puffs when burst is true, a steady stream
// otherwise. The caller gets the component and reaches the object through it.
ParticleSystem* Dust(GameObject* parent, const std::string& name, Color c, bool burst) {
  GameObject* g = VisualKit::Node(parent, name);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->ApplyPreset(ParticlePreset::Dust);
  ps->startColorA = c;
  ps->startColorB = Shade(c, 0.85f);
  if (burst) {
    // With the steady rate at zero all dust comes from the burst: 40 particles at the start of
    // each 1.5 second loop. Looping has to stay on or there would be a single puff.
    ps->rateOverTime = 0.f;
    ps->bursts = {{0.f, 40}};
    ps->looping = true;
    ps->duration = 1.5f;
  } else {
    ps->rateOverTime = 20.f;
  }
  return ps;
}

}  // namespace

// Both m and root are used unchecked and must not be null. A null gm only leaves out the camera
// anchor.
GameObject* ChestLevelBuilder::Build(TractionFightManager* m, GameManager* gm, GameObject* root) {
  GameObject* theme = VisualKit::Node(root, "chestTheme");
  m->chestTheme = theme;
  GameObject* setup = VisualKit::Node(theme, "allChests[0]");
  // Wire reads index 0 of this list, so the chest is found there only if the list was empty before
  // this call.
  m->allChests.emplace_back(setup);
  auto* chest = setup->AddComponent<ChestSystem>();

  // The chest body: kinematic under its rocks until the release.
  GameObject* body = VisualKit::Node(setup, "chestsParent", {0.f, 0.45f, -1.1f});
  body->SetLayer(MatchLayers::Chest);
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetMass(1500.f);
  rb->SetKinematic(true);
  rb->SetConstraints(2 | 16 | 32 | 64);
  // The body stands at y 0.45, half of the collider's 0.9 height, so the collider's bottom rests
  // at y 0 of the set-up. Change both numbers together.
  BoxCollider::Add(body, {1.6f, 0.9f, 1.1f});
  Ref<GameObject> lid;
  // The returned model is not needed, as it already hangs under the body; only the hinge is kept.
  ChestModel(body, lid);
  chest->chestsParent = body;
  chest->chestLid = lid;
  // The finish relay of the chest (the chest crossing the finish line opens it too).
  GameObject* sensor = VisualKit::Node(body, "chestSensor");
  // A separate child carries the trigger, so it travels with the body while the body's own
  // collider stays solid.
  sensor->SetLayer(MatchLayers::Chest);
  BoxCollider::Add(sensor, {1.4f, 0.8f, 1.f}, {}, true);
  sensor->AddComponent<CollidableObject>()->triggerEnterEvent.push_back([](CollidableObject* co) {
    // The manager is looked up when the trigger fires instead of capturing m, so a crossing
    // without a live manager does nothing.
    if (TractionFightManager::Instance) TractionFightManager::Instance->OnPassFinishFromChest(co);
  });
  // Sits at z 0.6, just ahead of the front face at 0.55, and is a child of the body, so a chain
  // attached to it follows the chest.
  GameObject* hook = VisualKit::Node(body, "chestCon", {0.f, 0.05f, 0.6f});
  VisualKit::Part(hook, "ring", Shape::Torus, {}, {0.35f, 0.35f, 0.35f}, kIron, {0.f, 90.f, 0.f});

  // The two rocks that hold it, on its lid, and the environment variants around it.
  chest->obstacles.emplace_back(Rock(setup, "obstacles[0]", {-0.45f, 1.25f, -0.95f}, 0.75f, kStone[0]));
  // Both holding rocks are built in the stone of variant 0, the second slightly darker to set them
  // apart.
  chest->obstacles.emplace_back(Rock(setup, "obstacles[1]", {0.5f, 1.2f, -1.2f}, 0.7f, Shade(kStone[0], 0.92f)));
  // Each pass adds one entry to the bottom, top and ground lists, so index v means the same
  // environment in all three. None of the four sets is switched off here.
  for (int v = 0; v < 4; ++v) {
    const std::string i = "[" + std::to_string(v) + "]";
    GameObject* bottom = VisualKit::Node(setup, "bottomObstacleTypes" + i);
    for (int k = 0; k < 7; ++k) {
      // Seven rocks spread from x -1.3 to 1.28, odd ones in front of the chest at z -0.35 and even
      // ones behind it at z -1.85. Sizes cycle through 0.45, 0.53 and 0.61.
      const float a = -1.3f + 0.43f * static_cast<float>(k);
      Rock(bottom, "pile", {a, 0.2f, -1.1f + ((k % 2) ? 0.75f : -0.75f)}, 0.45f + 0.08f * static_cast<float>(k % 3),
           kStone[v]);
    }
    // Two larger rocks close the left and right sides, which the two rows leave open.
    Rock(bottom, "pile", {-1.15f, 0.25f, -1.1f}, 0.6f, kStone[v]);
    Rock(bottom, "pile", {1.15f, 0.25f, -1.1f}, 0.6f, kStone[v]);
    chest->bottomObstacleTypes.emplace_back(bottom);
    GameObject* top = VisualKit::Node(setup, "topObstacleTypes" + i);
    Rock(top, "cap", {-1.5f, 0.6f, -1.7f}, 0.9f, Shade(kStone[v], 0.95f));
    Rock(top, "cap", {1.55f, 0.55f, -1.8f}, 0.85f, Shade(kStone[v], 0.95f));
    chest->topObstacleTypes.emplace_back(top);
    GameObject* ground = VisualKit::Node(setup, "groundTypes" + i, {0.f, 0.01f, -1.1f});
    VisualKit::Part(ground, "patch", Shape::Cylinder, {}, {4.2f, 0.02f, 3.4f}, kGround[v]);
    // Four bars crossing at 0, 45, 90 and 135 degrees make a star of cracks, shrinking from 3.6 to
    // 2.1 long. At height 0.02 they rest on the patch, whose top is at 0.01, and stay visible.
    for (int k = 0; k < 4; ++k)
      VisualKit::Part(ground, "crack", Shape::Box, {0.f, 0.02f, 0.f},
                      {3.6f - 0.5f * static_cast<float>(k), 0.02f, 0.06f}, Shade(kGround[v], 0.6f),
                      {0.f, 45.f * static_cast<float>(k), 0.f});
    chest->groundTypes.emplace_back(ground);
  }
  // Dust: shown while a pull lifts the chest; the ground dust that follows it once free.
  GameObject* dust = VisualKit::Node(setup, "dustParticles", {0.f, 0.2f, -1.1f});
  GameObject* trail = VisualKit::Node(setup, "trailDustParticle", {0.f, 0.1f, -1.1f});
  // The emitters follow the same variant order as the scenery lists, so one index picks matching
  // stone and dust.
  for (int v = 0; v < 4; ++v) {
    const std::string i = "[" + std::to_string(v) + "]";
    chest->pulseParticles.emplace_back(Dust(dust, "pulseParticles" + i, kDust[v], true)->gameObject());
    chest->trailParticle.emplace_back(Dust(trail, "trailParticle" + i, kDust[v], false)->gameObject());
  }
  // Only the two parents are switched off. The emitters below stay active in themselves, so
  // switching a parent on shows each one that was not switched off singly.
  dust->SetActive(false);
  trail->SetActive(false);
  chest->dustParticles = dust;
  chest->trailDustParticle = trail;
  // This is a mask with one bit per layer and not a layer number: layer 3 would give 8.
  chest->rayLayer = 1u << MatchLayers::Ground;

  // The chest level's camera: over the car's shoulder, the chest and its rocks in the picture.
  if (gm && gm->tractionTracker) {
    // In the world: the match stands 3 units to the side on a chest level (TractionFightManager).
    const Vector3 from{-3.f, 12.f, -5.5f}, at{-3.f, 0.f, 4.f};
    // Created without a parent, so the theme's position and active state do not touch it.
    GameObject* anchor = GameObject::Create("chestCamTs");
    anchor->transform()->SetPosition(from);
    // The direction is (0, -12, 9.5): no sideways part, so the camera faces straight along the
    // track and looks down by about 52 degrees.
    anchor->transform()->SetRotation(Quaternion::LookRotation(at - from));
    gm->tractionTracker->chestCamTs = anchor;
  }
  // Theme and set-up are switched off separately, so both must be switched on before the chest
  // appears.
  theme->SetActive(false);
  setup->SetActive(false);
  return hook;
}

// Does nothing without a chain, so it can be called when none was made.
void ChestLevelBuilder::TuneChain(ChainRope* chain) {
  if (!chain) return;
  const auto& d = MatchTemplates::Data();
  // The key is tested before it is read, because a const nlohmann object must not be indexed with
  // a missing key. Anything but an object is replaced by an empty one, since value() throws on
  // other types.
  const auto c = d.contains("chestChain") && d["chestChain"].is_object() ? d["chestChain"] : nlohmann::json::object();
  // A higher compliance makes the chain stretch more. A missing entry gives 6e-5, while an entry
  // that is not a number makes value() throw.
  chain->compliance = c.value("compliance", 6e-5f);
}

void ChestLevelBuilder::Wire(TractionFightManager* m, GameObject* gameCamera, GameObject* chestLevelPanel) {
  // Returns quietly when no chest was built or the stored object is gone.
  if (!m || m->allChests.empty() || !m->allChests[0]) return;
  if (auto* chest = m->allChests[0]->GetComponent<ChestSystem>()) {
    chest->gameCamera = gameCamera;
    chest->chestLevelPanel = chestLevelPanel;
  }
}

const Template& ChestLevelBuilder::KeyEffectTemplate() {
  // A function static: the template is made on the first call and the returned reference stays
  // valid until the program ends.
  static const Template t{"ChestKeyEffect", [](Transform* parent) {
                            GameObject* fx = GameObject::Create("ChestKeyEffect", parent);
                            auto* ps = fx->AddComponent<ParticleSystem>();
                            ps->ApplyPreset(ParticlePreset::Sparkles);
                            // Without looping or a steady rate the effect is a single burst of 50
                            // particles at time 0, coloured from gold to white.
                            ps->looping = false;
                            ps->rateOverTime = 0.f;
                            ps->bursts = {{0.f, 50}};
                            ps->startColorA = kGold;
                            ps->startColorB = Color::white();
                            return fx;
                          }};
  return t;
}

// The key: a golden bow, shaft and bit, turning and bobbing over the road.
const Template& ChestLevelBuilder::KeyTemplate() {
  static const Template t{
      "ChestKey", [](Transform* parent) {
        GameObject* key = GameObject::Create("ChestKey", parent);
        key->transform()->SetPosition({0.f, 0.8f, 18.f});
        // The trigger sits on the key itself and not on the turning model, so the area that
        // collects it stays still. At 2.2 wide it reaches well past the 1.2 wide bow.
        BoxCollider::Add(key, {2.2f, 2.f, 1.2f}, {0.f, 0.2f, 0.f}, true);
        auto* k = key->AddComponent<ChestKey>();
        // Asking for the effect here creates its template at the latest with the first key.
        k->particle = KeyEffectTemplate();
        GameObject* spin = VisualKit::Node(key, "keyModel");
        auto gold = VisualKit::Glow(kGold);
        VisualKit::Part(spin, "bow", Shape::Torus, {0.f, 0.55f, 0.f}, {1.2f, 1.2f, 1.2f}, gold, {90.f, 0.f, 0.f});
        VisualKit::Part(spin, "shaft", Shape::Cylinder, {0.f, -0.1f, 0.f}, {0.16f, 0.9f, 0.16f}, gold);
        VisualKit::Part(spin, "bit", Shape::Box, {0.16f, -0.42f, 0.f}, {0.26f, 0.12f, 0.1f}, gold);
        VisualKit::Part(spin, "bit", Shape::Box, {0.14f, -0.24f, 0.f}, {0.2f, 0.1f, 0.1f}, gold);
        // A child of the key and not of the spinning node, so the sparkles neither turn nor bob.
        GameObject* halo = VisualKit::Node(key, "keyGlow");
        auto* ps = halo->AddComponent<ParticleSystem>();
        ps->ApplyPreset(ParticlePreset::Sparkles);
        ps->rateOverTime = 8.f;
        // One full turn takes 2 seconds. Linear easing and incremental loops join the turns
        // without a pause, and FastBeyond360 keeps the 360 degrees from being shortened to no turn
        // at all.
        Tween::LocalRotate(spin->transform(), Vector3{0.f, 360.f, 0.f}, 2.f, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        // Rises 0.25 in 0.8 seconds and returns the same way, a cycle of 1.6 seconds. It changes
        // only the height, so it runs beside the rotation without disturbing it.
        Tween::LocalMoveY(spin->transform(), 0.25f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        return key;
      }};
  return t;
}
