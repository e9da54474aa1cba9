/*
 * Start takes the wheel list from the car and spawns two ground particles when the theme has a
 * template; Update then casts a ray down from up to four wheels. Hits on tagged ground paint mud
 * and store lastHitPoint, which all wheels share, and a rear wheel's miss hides its particle.
 */
#include "game/match/cars/WheelTrack.h"

#include "engine/physics/Collider.h"
#include "game/match/MatchSeams.h"
#include "game/match/road/MudSystem.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/CarController.h"

using namespace engine;

int WheelTrack::ParticleForTheme(int theme) {
  switch (theme) {
    case 1:
      return 0;
    case 4:
      return 2;
    case 3:
      return 1;
    default:
      return -1;
  }
}

void WheelTrack::Start() {
  // Without a CarController the wheels already set stay in use.
  if (auto* v = GetComponent<CarController>()) wheels = v->wheelObjects;
  const int p = ParticleForTheme(match_seams::ActiveTheme());
  // Two instances of one template, the first for wheel 2 and the second for wheel 3. Theme 4 picks
  // index 2, so a list of two templates spawns nothing.
  if (p >= 0 && p < static_cast<int>(groundParticles.size()) && groundParticles[static_cast<size_t>(p)])
    for (int i = 0; i < 2; ++i) spawnedParticles.emplace_back(Instantiate(groundParticles[static_cast<size_t>(p)]));
}

void WheelTrack::Update() {
  if (!Physics::HasWorld()) return;
  for (size_t i = 0; i < wheels.size() && i < 4; ++i) {
    GameObject* w = wheels[i].get();
    if (!w) continue;
    // Themes without ground particles have no instances: only the rear wheels with one move it.
    GameObject* particle = (i >= 2 && i - 2 < spawnedParticles.size()) ? spawnedParticles[i - 2].get() : nullptr;
    RaycastHitInfo hit;
    const Vector3 from = w->transform()->position();
    if (Physics::Raycast(from, {0.f, -1.f, 0.f}, &hit, 0.5f, groundLayer)) {
      GameObject* ground = hit.collider ? hit.collider->gameObject() : nullptr;
      if (ground && ground->CompareTag("TrackableGround")) {
        if (MudSystem* mud = ground->GetComponent<MudSystem>()) {
          mud->Paint(hit.textureCoord.x, hit.textureCoord.y, _brushStrength, _brushSize);
          ++paints;
        }
        lastHitPoint = hit.point;
        if (particle) {
          particle->transform()->SetPosition(lastHitPoint);
          particle->SetActive(true);
        }
      }
    } else if (particle) {
      particle->transform()->SetPosition(lastHitPoint);
      particle->SetActive(false);
    }
  }
}
