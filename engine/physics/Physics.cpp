/*
 * Owns the physics world and the rope solver, creates them on first use and runs the fixed step. A
 * step pushes transforms into bodies and static shapes, advances ropes and bodies, pulls the new
 * poses back and only then delivers the contacts queued meanwhile. Callbacks thus run outside the
 * simulation and may destroy objects. Gravity and ignored layer pairs are kept apart from the
 * world, so a world created after a scene unload gets them again; Reset restores their defaults.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopeSolver.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The Refs let delivery notice that a collider was destroyed after the contact was queued; the raw
// shape pointers inside the event cannot show that.
struct QueuedContact {
  ContactEvent e;
  Ref<Collider> a, b;
};

class Listener : public PhysicsContactListener {
 public:
  std::vector<QueuedContact> queue;
  // Only records the contact, since game callbacks run here could change the world in the middle
  // of its step.
  void onContact(const ContactEvent& e) override {
    auto* ca = e.a ? static_cast<Collider*>(e.a->userData) : nullptr;
    auto* cb = e.b ? static_cast<Collider*>(e.b->userData) : nullptr;
    if (!ca || !cb) return;
    queue.push_back({e, ca, cb});
  }
};

struct PhysicsState {
  std::unique_ptr<PhysicsWorld> world;
  std::unique_ptr<RopeSolver> ropes;
  Listener listener;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  // Settings that outlive a scene's world.
  btVector3 gravity{0, -9.81f, 0};
  std::vector<std::pair<int, int>> ignoredPairs;
  uint64_t steps = 0;
  uint64_t hook = 0;
  uint64_t resetSub = 0, unloadSub = 0;
};

PhysicsState& P() {
  static PhysicsState s;
  return s;
}

// Receivers of a contact on one side: the collider's object and, if different, its body's object.
std::vector<GameObject*> Receivers(Collider* c) {
  std::vector<GameObject*> out{c->gameObject()};
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
    out.push_back(rb->gameObject());
  return out;
}

// Handles one side of the contact, so Step calls it twice. Trigger callbacks receive just the
// other collider, and col stays empty for them.
void Deliver(const QueuedContact& q, bool aSide) {
  Collider* self = aSide ? q.a.get() : q.b.get();
  Collider* other = aSide ? q.b.get() : q.a.get();
  if (!self || !other) return;
  Collision col;
  if (!q.e.trigger) {
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    Vector3 rv = FromBt(q.e.relativeVelocity);
    // The stored velocity and normal are used as they are for side A and negated for side B, so
    // each side gets them from its own point of view.
    col.relativeVelocity = aSide ? rv : -rv;
    Vector3 n = FromBt(q.e.normal);
    col.contacts.push_back({FromBt(q.e.point), aSide ? n : -n});
    col.impulse = n * q.e.impulse;
  }
  for (GameObject* go : Receivers(self)) {
    Ref<GameObject> rgo = go;
    std::vector<Ref<Component>> comps;
    // Works on a copy of Refs, because a callback may add or remove components and so invalidate a
    // loop over the object's own list.
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& rc : comps) {
      Component* c = rc.get();
      if (!c || !rgo || !rgo->activeInHierarchy()) continue;
      if (!q.a || !q.b) return;  // a callback destroyed one side
      if (q.e.trigger) {
        switch (q.e.phase) {
          case ContactPhase::Enter:
            c->OnTriggerEnter(other);
            break;
          case ContactPhase::Stay:
            c->OnTriggerStay(other);
            break;
          case ContactPhase::Exit:
            c->OnTriggerExit(other);
            break;
        }
      } else {
        switch (q.e.phase) {
          case ContactPhase::Enter:
            c->OnCollisionEnter(col);
            break;
          case ContactPhase::Stay:
            c->OnCollisionStay(col);
            break;
          case ContactPhase::Exit:
            c->OnCollisionExit(col);
            break;
        }
      }
    }
  }
}

// The scene's world goes with the scene's bodies: once an unload leaves none, the next scene
// starts from a fresh world (objects kept across loads keep theirs).
void ReleaseWorldIfEmpty() {
  auto& s = P();
  if (!s.world || !s.bodies.empty() || !s.colliders.empty()) return;
  if (s.ropes && !s.ropes->ropes().empty()) return;
  s.listener.queue.clear();
  s.ropes.reset();
  s.world.reset();
}

void EnsureHooks() {
  auto& s = P();
  // The hook id doubles as the "already installed" mark. Neither Reset nor releasing the world
  // clears it, so a later world does not install a second step.
  if (s.hook) return;
  // Before the physics-step tweens (order 0), which see the poses of this step.
  s.hook = Engine::AddHook(
      LoopPhase::FixedStep, [] { Physics::Step(Time::fixedDeltaTime); }, -50);
  s.resetSub = Engine::onReset.Add([] { Physics::Reset(); });
  s.unloadSub = SceneManager::sceneUnloaded.Add([](int) { ReleaseWorldIfEmpty(); });
}

}  // namespace

PhysicsWorld& Physics::World() {
  auto& s = P();
  if (!s.world) {
    s.world = std::make_unique<PhysicsWorld>(s.gravity);
    s.world->setContactListener(&s.listener);
    // Applies the remembered pairs again, since a new world knows nothing of earlier
    // IgnoreLayerCollision calls.
    for (auto [a, b] : s.ignoredPairs) s.world->setLayerCollision(a, b, false);
    s.ropes = std::make_unique<RopeSolver>();
    s.ropes->gravity = {s.gravity.x(), s.gravity.y(), s.gravity.z()};
    EnsureHooks();
  }
  return *s.world;
}

RopeSolver& Physics::Ropes() {
  // Called for its side effect: it creates the solver together with the world, so the pointer
  // below is not null.
  World();
  return *P().ropes;
}

bool Physics::HasWorld() { return P().world != nullptr; }

void Physics::ForgetAnchor(const RopeAnchor* anchor) {
  // Does not go through World(), so forgetting an anchor never creates a world.
  if (P().ropes) P().ropes->forgetAnchor(anchor);
}

void Physics::SetGravity(const Vector3& g) {
  auto& s = P();
  // Stored before World() is called, so a world created by that call already starts with the new
  // gravity.
  s.gravity = ToBt(g);
  World().setGravity(s.gravity);
  s.ropes->gravity = {g.x, g.y, g.z};
}
Vector3 Physics::gravity() { return FromBt(P().gravity); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  auto& pairs = P().ignoredPairs;
  // Putting the smaller layer first makes (5, 2) and (2, 5) the same entry. Erasing before adding
  // keeps each pair in the list at most once.
  const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
  pairs.erase(std::remove(pairs.begin(), pairs.end(), key), pairs.end());
  if (ignore) pairs.push_back(key);
  World().setLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !World().layersCollide(a, b); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHitInfo* hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
  RaycastHit h;
  Vector3 d = direction.normalized();
  // A direction that normalises to zero gives no ray and counts as a miss; hit is left untouched
  // on a miss.
  if (d.sqrMagnitude() == 0.f) return false;
  if (!World().raycast(ToBt(origin), ToBt(d), maxDistance, layerMask, &h, hitTriggers)) return false;
  if (hit) {
    hit->point = FromBt(h.point);
    hit->normal = FromBt(h.normal);
    hit->distance = h.distance;
    hit->textureCoord = {h.textureCoord.x(), h.textureCoord.y()};
    hit->collider = h.shape ? static_cast<Collider*>(h.shape->userData) : nullptr;
    hit->rigidbody = hit->collider ? hit->collider->attachedRigidbody() : nullptr;
    hit->transform = hit->collider ? hit->collider->transform() : nullptr;
  }
  return true;
}

void Physics::Step(float dt) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.f)) return;
  auto& s = P();
  PhysicsWorld& w = World();
  // Transforms to bodies: teleports and kinematic targets, then moved static colliders.
  for (size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->PushTransform();
  // Both loops go by index and reread the size, because Register appends to these vectors and
  // could invalidate iterators if called from inside.
  for (size_t i = 0; i < s.colliders.size(); ++i) s.colliders[i]->SyncStatic();
  // Drops whatever was queued earlier, so that only contacts from this step are delivered.
  s.listener.queue.clear();
  s.ropes->step(dt);
  w.step(dt);
  ++s.steps;
  // Poses are pulled back before delivery, so callbacks see transforms that match the contacts.
  for (size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->PullTransform();
  std::vector<QueuedContact> q;
  // The queue is moved into a local vector because a callback may reset physics, which clears the
  // listener's queue while this loop is still running.
  q.swap(s.listener.queue);
  for (auto& c : q) {
    Deliver(c, true);
    Deliver(c, false);
  }
}

uint64_t Physics::stepCount() { return P().steps; }

// Empties the lists and drops the world, but leaves the loop hook and subscriptions in place; the
// next call to World() builds a new one with default settings.
void Physics::Reset() {
  auto& s = P();
  s.bodies.clear();
  s.colliders.clear();
  s.listener.queue.clear();
  s.ropes.reset();
  s.world.reset();
  s.gravity = btVector3(0, -9.81f, 0);
  s.ignoredPairs.clear();
  s.steps = 0;
}

void Physics::Register(Rigidbody* rb) { P().bodies.push_back(rb); }
void Physics::Unregister(Rigidbody* rb) {
  auto& v = P().bodies;
  // Removing a pointer that is no longer listed, as after Reset, changes nothing.
  v.erase(std::remove(v.begin(), v.end(), rb), v.end());
}
void Physics::Register(Collider* c) { P().colliders.push_back(c); }
void Physics::Unregister(Collider* c) {
  auto& v = P().colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace engine
