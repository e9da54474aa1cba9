/*
 * Runs the match physics from a fixed-step hook and passes contacts on to scene objects. Step
 * first brings object poses into the world, then advances ropes and bodies, then writes the
 * results back. Contacts arrive through onContact, which maps shapes to colliders by userData and
 * tells both sides. Bodies and static colliders are held as raw pointers, so they must unregister
 * before they die.
 */
#include "game/match/PhysicsSpace.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/match/ContactReceiver.h"
#include "game/match/MatchCollider.h"
#include "game/match/MatchLayers.h"
#include "game/match/MatchRigidbody.h"

using namespace engine;

namespace {
// Weak, so this static does not keep the space of an unloaded scene alive.
std::weak_ptr<PhysicsSpace>& Slot() {
  static std::weak_ptr<PhysicsSpace> s;
  return s;
}

void Deliver(GameObject* go, const MatchContact& c) {
  if (!go || !go->alive() || !go->activeInHierarchy()) return;
  for (auto& comp : go->components()) {
    if (!comp->alive() || !comp->enabled()) continue;
    if (auto* r = dynamic_cast<ContactReceiver*>(comp.get())) r->OnMatchContact(c);
  }
}

// Tells the collider's own object, then the body's object if it is a different one, so a receiver
// beside both hears the contact once.
void DeliverSide(MatchCollider* self, MatchCollider* other, const ContactEvent& e) {
  if (!self || !self->alive()) return;
  MatchContact c{self, other, e.phase, e.trigger};
  GameObject* own = self->gameObject();
  Deliver(own, c);
  if (MatchRigidbody* rb = self->attachedRigidbody(); rb && rb->alive() && rb->gameObject() != own)
    Deliver(rb->gameObject(), c);
}
}  // namespace

PhysicsSpace::PhysicsSpace() {
  world_.setContactListener(this);
  // Loads do not touch the cars; chains do not collide at all (they are ropes).
  world_.setLayerCollision(MatchLayers::Loads, MatchLayers::Cars, false);
  world_.setLayerCollision(MatchLayers::Player_Pulled, MatchLayers::Cars, false);
  world_.setLayerCollision(MatchLayers::AI_Pulled, MatchLayers::Cars, false);
  world_.setLayerCollision(MatchLayers::Cars, MatchLayers::Cars, false);
  solver_.substeps = 7;
  hook_ = Engine::AddHook(LoopPhase::FixedStep, [this] { Step(Time::fixedDeltaTime); }, -50);
}

PhysicsSpace::~PhysicsSpace() {
  // The hook captures this and must not outlive the space.
  Engine::RemoveHook(hook_);
  world_.setContactListener(nullptr);
}

// The caller must keep the returned pointer: the slot holds no share, and a space nobody holds is
// destroyed at once.
std::shared_ptr<PhysicsSpace> PhysicsSpace::Current() {
  auto s = Slot().lock();
  if (!s) {
    s = std::make_shared<PhysicsSpace>();
    Slot() = s;
  }
  return s;
}

// The raw pointer holds no share, so it is valid only while something else owns the space.
PhysicsSpace* PhysicsSpace::Existing() { return Slot().lock().get(); }

// A second registration is ignored; otherwise a body would be handled twice per step.
void PhysicsSpace::Register(MatchRigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}

void PhysicsSpace::Unregister(MatchRigidbody* b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end()); }

void PhysicsSpace::Register(MatchCollider* c) {
  if (std::find(statics_.begin(), statics_.end(), c) == statics_.end()) statics_.push_back(c);
}

void PhysicsSpace::Unregister(MatchCollider* c) { statics_.erase(std::remove(statics_.begin(), statics_.end(), c), statics_.end()); }

void PhysicsSpace::Step(float dt) {
  if (dt <= 0.f) return;
  for (MatchCollider* c : statics_)
    if (c->enabled() && c->gameObject()->activeInHierarchy()) c->SyncStatic();
  // Iterates over a copy, so registering or unregistering during the loop cannot disturb it.
  std::vector<MatchRigidbody*> bodies = bodies_;
  for (MatchRigidbody* b : bodies) b->BeforeStep();
  solver_.step(dt);
  world_.step(dt);
  ++steps_;
  // Copied again because contact receivers may have destroyed bodies during the world step, which
  // would leave dead pointers in the first copy.
  bodies = bodies_;
  for (MatchRigidbody* b : bodies) b->AfterStep();
}

void PhysicsSpace::onContact(const ContactEvent& e) {
  auto* a = e.a ? static_cast<MatchCollider*>(e.a->userData) : nullptr;
  auto* b = e.b ? static_cast<MatchCollider*>(e.b->userData) : nullptr;
  // Both colliders are needed, so a contact with an unlinked shape reaches neither side.
  if (!a || !b) return;
  DeliverSide(a, b, e);
  DeliverSide(b, a, e);
}
