#include "engine/physics/Physics.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct QueuedContact {
  ContactEvent e;
  Ref<Collider> a, b;
};

class Listener : public PhysicsContactListener {
 public:
  std::vector<QueuedContact> queue;
  void onContact(const ContactEvent& e) override {
    auto* ca = e.a ? static_cast<Collider*>(e.a->userData) : nullptr;
    auto* cb = e.b ? static_cast<Collider*>(e.b->userData) : nullptr;
    if (!ca || !cb) return;
    queue.push_back({e, ca, cb});
  }
};

struct PhysicsState {
  std::unique_ptr<PhysicsWorld> world;
  Listener listener;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  uint64_t hook = 0;
  uint64_t resetSub = 0;
};

PhysicsState& P() {
  static PhysicsState s;
  return s;
}

// Receivers of a contact on one side: the collider's object and, if different, its body's object.
std::vector<GameObject*> Receivers(Collider* c) {
  std::vector<GameObject*> out{c->gameObject()};
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) out.push_back(rb->gameObject());
  return out;
}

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
    col.relativeVelocity = aSide ? rv : -rv;
    Vector3 n = FromBt(q.e.normal);
    col.contacts.push_back({FromBt(q.e.point), aSide ? n : -n});
    col.impulse = n * q.e.impulse;
  }
  for (GameObject* go : Receivers(self)) {
    Ref<GameObject> rgo = go;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& rc : comps) {
      Component* c = rc.get();
      if (!c || !rgo || !rgo->activeInHierarchy()) continue;
      if (!q.a || !q.b) return;  // a callback destroyed one side
      if (q.e.trigger) {
        switch (q.e.phase) {
          case ContactPhase::Enter: c->OnTriggerEnter(other); break;
          case ContactPhase::Stay: c->OnTriggerStay(other); break;
          case ContactPhase::Exit: c->OnTriggerExit(other); break;
        }
      } else {
        switch (q.e.phase) {
          case ContactPhase::Enter: c->OnCollisionEnter(col); break;
          case ContactPhase::Stay: c->OnCollisionStay(col); break;
          case ContactPhase::Exit: c->OnCollisionExit(col); break;
        }
      }
    }
  }
}

void EnsureHooks() {
  auto& s = P();
  if (s.hook) return;
  s.hook = Engine::AddHook(LoopPhase::FixedStep, [] { Physics::Step(Time::fixedDeltaTime); }, 100);
  s.resetSub = Engine::onReset.Add([] { Physics::Reset(); });
}

}  // namespace

PhysicsWorld& Physics::World() {
  auto& s = P();
  if (!s.world) {
    s.world = std::make_unique<PhysicsWorld>();
    s.world->setContactListener(&s.listener);
    EnsureHooks();
  }
  return *s.world;
}

void Physics::SetGravity(const Vector3& g) { World().setGravity(ToBt(g)); }
Vector3 Physics::gravity() { return FromBt(World().gravity()); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().setLayerCollision(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !World().layersCollide(a, b); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHitInfo* hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
  RaycastHit h;
  Vector3 d = direction.normalized();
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
  auto& s = P();
  PhysicsWorld& w = World();
  // Transforms to bodies: teleports and kinematic targets, then moved static colliders.
  for (size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->PushTransform();
  for (size_t i = 0; i < s.colliders.size(); ++i) s.colliders[i]->SyncStatic();
  s.listener.queue.clear();
  w.step(dt);
  for (size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->PullTransform();
  std::vector<QueuedContact> q;
  q.swap(s.listener.queue);
  for (auto& c : q) {
    Deliver(c, true);
    Deliver(c, false);
  }
}

void Physics::Reset() {
  auto& s = P();
  s.bodies.clear();
  s.colliders.clear();
  s.listener.queue.clear();
  s.world.reset();
}

void Physics::Register(Rigidbody* rb) { P().bodies.push_back(rb); }
void Physics::Unregister(Rigidbody* rb) {
  auto& v = P().bodies;
  v.erase(std::remove(v.begin(), v.end(), rb), v.end());
}
void Physics::Register(Collider* c) { P().colliders.push_back(c); }
void Physics::Unregister(Collider* c) {
  auto& v = P().colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace engine
