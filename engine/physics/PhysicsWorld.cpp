/*
 * Runs a Bullet world in fixed steps and turns its contact manifolds into enter, stay and exit
 * events for pairs of shapes. Bullet objects are traced back to shapes or bodies through their
 * user index and user pointer, which the pair filters, contact gathering and ray casts rely on. A
 * step runs pre-step hooks, body preparation, trigger placement, the simulation, body follow-up,
 * contact events and post-step hooks, in that order. Bodies, shapes and joints are owned here, and
 * teardown goes from joints to shapes to bodies because each refers to the next.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Bullet also keeps manifold points that are still slightly apart, with a positive distance for a
// gap and a negative one for overlap. A gap of 0.005 counts as touching, while 0.015 does not.
constexpr float kTouchDistance = 0.01f;  // contact points closer than this count as touching

// Broadphase filter that drops a pair before Bullet creates a manifold for it. Bullet caches the
// pairs it accepts, so a later change of layers must refresh the proxies, as setLayerCollision
// does.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const PhysicsWorld* w) : w_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!w_->shapeCollidable(a) || !w_->shapeCollidable(b)) return false;
    if (!w_->layersCollide(w_->objectLayer(a), w_->objectLayer(b))) return false;
    PhysicsBody* ba = w_->ownerBody(a);
    PhysicsBody* bb = w_->ownerBody(b);
    if (ba && ba == bb) return false;  // a body's trigger never meets its own body
    return true;
  }

 private:
  const PhysicsWorld* w_;
};

// Lets triggers meet static and kinematic objects (Bullet skips such pairs), as long as one side
// belongs to a body; two objects without bodies never meet.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, const PhysicsWorld* w) : btCollisionDispatcher(c), w_(w) {}
  // For trigger pairs this replaces Bullet's test instead of extending it. Once the case of two
  // missing owners is out, equal owners can only mean the same body.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (w_->isTriggerObject(a) || w_->isTriggerObject(b)) {
      PhysicsBody* ba = w_->ownerBody(a);
      PhysicsBody* bb = w_->ownerBody(b);
      if (!ba && !bb) return false;
      if (ba == bb) return false;
      return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
    return btCollisionDispatcher::needsCollision(a, b);
  }
  // Trigger pairs keep their manifold, so gatherContacts can report them, but the solver gets no
  // contact to push them apart.
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    if (w_->isTriggerObject(a) || w_->isTriggerObject(b)) return false;
    return btCollisionDispatcher::needsResponse(a, b);
  }

 private:
  const PhysicsWorld* w_;
};

// An object made for a single shape names it directly. A body's object stands for several shapes,
// so the child index of the contact or ray hit picks one. The result may be null, and callers
// check for it.
PhysicsShape* shapeOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == PhysicsWorld::kShapeObject) return static_cast<PhysicsShape*>(o->getUserPointer());
  if (o->getUserIndex() == PhysicsWorld::kBodyObject)
    return static_cast<PhysicsBody*>(o->getUserPointer())->shapeForChild(childIndex);
  return nullptr;
}

// A shape without a body counts as standing still.
btVector3 velocityAt(PhysicsShape* s, const btVector3& p) {
  return s && s->body() ? s->body()->pointVelocity(p) : btVector3(0, 0, 0);
}

}  // namespace

// The dispatcher and the filter get this pointer while the world is still being built, which works
// because their constructors just store it. The dispatcher, broadphase, solver and configuration
// must exist before the Bullet world that is handed raw pointers to them.
PhysicsWorld::PhysicsWorld(const btVector3& gravity) : gravity_(gravity) {
  // Each set bit lets one pair of layers collide, so all pairs start switched on.
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<LayerFilter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(gravity_);
  world_->getSolverInfo().m_numIterations = 10;
  // A random constraint order would make equal runs drift apart, so the solver keeps its fixed
  // order.
  world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Bounding boxes are refreshed for inactive objects too, so one that was moved by hand is found
  // at its new place.
  world_->setForceUpdateAllAabbs(true);
}

// Joints go first since their constraints refer to the bodies, and destroyJoint still needs the
// Bullet world to remove them.
PhysicsWorld::~PhysicsWorld() {
  listener_ = nullptr;
  while (!joints_.empty()) destroyJoint(joints_.back().get());
  shapes_.clear();
  bodies_.clear();
  // The Bullet world holds raw pointers to the dispatcher, broadphase, solver and filter, so it
  // must go before those members.
  world_.reset();
}

void PhysicsWorld::setGravity(const btVector3& g) {
  gravity_ = g;
  world_->setGravity(g);
  // Bullet hands the new gravity to bodies without knowing their useGravity flag, so each body's
  // own setting is applied again afterwards.
  for (auto& [id, b] : bodies_) b->setUseGravity(b->useGravity());
}

// Layers wrap to 0-31, so 33 means layer 1. Both directions are written to keep the matrix
// symmetric: switching off 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  a &= 31;
  b &= 31;
  if (collide) {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  } else {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  }
  // Pairs already found must be filtered again.
  for (auto& [id, body] : bodies_)
    if (body->inWorld_) world_->refreshBroadphaseProxy(body->bullet());
  for (auto& [id, s] : shapes_)
    if (s->inWorld_ && s->object_ && s->object_->getBroadphaseHandle())
      world_->refreshBroadphaseProxy(s->object_.get());
}

bool PhysicsWorld::layersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }

// An object with neither user index is unknown to this layer and is filtered out of collisions and
// ray casts alike.
bool PhysicsWorld::shapeCollidable(const btCollisionObject* o) const {
  if (o->getUserIndex() == kShapeObject) return static_cast<const PhysicsShape*>(o->getUserPointer())->enabled();
  return o->getUserIndex() == kBodyObject;
}

int PhysicsWorld::objectLayer(const btCollisionObject* o) const {
  if (o->getUserIndex() == kShapeObject) return static_cast<const PhysicsShape*>(o->getUserPointer())->layer();
  if (o->getUserIndex() == kBodyObject) return static_cast<const PhysicsBody*>(o->getUserPointer())->layer();
  return 0;
}

PhysicsBody* PhysicsWorld::ownerBody(const btCollisionObject* o) const {
  if (o->getUserIndex() == kShapeObject) return static_cast<const PhysicsShape*>(o->getUserPointer())->body();
  if (o->getUserIndex() == kBodyObject) return static_cast<PhysicsBody*>(o->getUserPointer());
  return nullptr;
}

// Just a shape's own object can be a trigger. A body's object always counts as solid here.
bool PhysicsWorld::isTriggerObject(const btCollisionObject* o) const {
  return o->getUserIndex() == kShapeObject && static_cast<const PhysicsShape*>(o->getUserPointer())->isTrigger();
}

// Keeps the list sorted by order, and upper_bound puts a new hook behind those of equal order.
// With orders 0, 0, 5 a new 0 lands at index 2, so equal hooks run in the order they were added.
// Ids start at 1 and are shared with the post-step list, so removeHook needs no hint about which
// list to search.
uint64_t PhysicsWorld::addPreStepHook(std::function<void(float)> fn, int order) {
  Hook h{nextHook_++, order, std::move(fn)};
  auto it =
      std::upper_bound(preHooks_.begin(), preHooks_.end(), order, [](int o, const Hook& x) { return o < x.order; });
  preHooks_.insert(it, std::move(h));
  return nextHook_ - 1;
}

uint64_t PhysicsWorld::addPostStepHook(std::function<void(float)> fn, int order) {
  Hook h{nextHook_++, order, std::move(fn)};
  auto it =
      std::upper_bound(postHooks_.begin(), postHooks_.end(), order, [](int o, const Hook& x) { return o < x.order; });
  postHooks_.insert(it, std::move(h));
  return nextHook_ - 1;
}

// Clearing the function keeps the entry in place, so a hook can remove itself or another one while
// runHooks walks the list. An unknown id changes nothing.
void PhysicsWorld::removeHook(uint64_t id) {
  for (auto* v : {&preHooks_, &postHooks_})
    for (auto& h : *v)
      if (h.id == id) h.fn = nullptr;  // erased after the current run
}

void PhysicsWorld::runHooks(std::vector<Hook>& hooks, float dt) {
  // Indices are used because a hook that adds another may reallocate the vector, which would
  // invalidate iterators.
  for (size_t i = 0; i < hooks.size(); ++i)
    if (hooks[i].fn) {
      auto fn = hooks[i].fn;  // a hook may add or remove hooks
      fn(dt);
    }
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Hook& h) { return !h.fn; }), hooks.end());
}

void PhysicsWorld::step(float dt) {
  // Written as a negation so that NaN is rejected along with zero and negative values.
  if (!(dt > 0.0f)) return;
  lastDt_ = dt;
  runHooks(preHooks_, dt);
  for (auto& [id, b] : bodies_) b->beforeStep(dt);
  // A body's triggers are separate Bullet objects that the simulation does not carry along. They
  // are placed by hand after beforeStep and before collision detection.
  for (auto& [id, s] : shapes_)
    if (s->body_ && s->trigger_ && s->inWorld_) s->object_->setWorldTransform(s->worldTransform());
  // With zero substeps Bullet advances exactly once by dt, instead of collecting time and
  // interpolating.
  world_->stepSimulation(dt, 0, dt);
  for (auto& [id, b] : bodies_) b->afterStep();
  // Must come before gatherContacts, which tells current pairs from ended ones by this number.
  ++steps_;
  gatherContacts();
  runHooks(postHooks_, dt);
}

// Builds the set of pairs touching now, compares it with pairs_ from earlier steps and sends the
// differences. The map is keyed by shape ids, so the order of events does not depend on the order
// of Bullet's manifolds.
void PhysicsWorld::gatherContacts() {
  std::map<std::pair<uint32_t, uint32_t>, ContactEvent> now;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    const bool trigger = isTriggerObject(oa) || isTriggerObject(ob);
    int first = -1, count = 0;
    float impulse = 0.0f;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kTouchDistance) continue;
      if (first < 0) first = k;
      ++count;
      impulse += p.getAppliedImpulse();
    }
    // Manifolds can outlive the touch itself, so one without a close enough point counts as no
    // contact.
    if (first < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(first);
    // The shapes of the first touching point stand for the whole manifold.
    PhysicsShape* sa = shapeOf(oa, p.m_index0);
    PhysicsShape* sb = shapeOf(ob, p.m_index1);
    if (!sa || !sb || sa == sb) continue;
    // The lower id always comes first, so a pair has one key whichever way round Bullet stores it.
    // The objects are swapped too, which lets the next line detect the change.
    if (sa->id() > sb->id()) std::swap(sa, sb), std::swap(oa, ob);
    const bool swapped = oa != m->getBody0();
    auto key = std::make_pair(sa->id(), sb->id());
    ContactEvent& e = now[key];
    // A zero count marks a fresh entry. Further manifolds of the same pair just add to the totals:
    // 4 points and then 3 give a contactCount of 7, with the point and normal still from the
    // first.
    if (e.contactCount == 0) {
      e.a = sa;
      e.b = sb;
      e.trigger = trigger;
      // Bullet's normal points from its second body to its first, so it is negated after a swap to
      // keep pointing from b towards a. The point is taken on the surface of b in both cases.
      e.point = swapped ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
      e.normal = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
      e.relativeVelocity = velocityAt(sa, e.point) - velocityAt(sb, e.point);
    }
    e.contactCount += count;
    e.impulse += impulse;
  }

  std::vector<ContactEvent> events;
  // Queued exits go first, so a pair that was cut and touches again reports Exit before its new
  // Enter.
  events.swap(pendingExits_);
  for (auto& [key, e] : now) {
    auto it = pairs_.find(key);
    e.phase = it == pairs_.end() ? ContactPhase::Enter : ContactPhase::Stay;
    PairState& st = pairs_[key];
    st.last = e;
    st.seenStep = steps_;
    events.push_back(e);
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    // A pair last seen in step 7 and missing in step 8 ends here. The Exit event repeats the last
    // known point, normal and velocity, with the count and impulse set to zero.
    if (it->second.seenStep != steps_) {
      ContactEvent e = it->second.last;
      e.phase = ContactPhase::Exit;
      e.contactCount = 0;
      e.impulse = 0.0f;
      events.push_back(e);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Pair states are updated even without a listener. One attached later gets Stay, not Enter, for
  // contacts that are already running.
  if (!listener_) return;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent& e = events[i];
    // A handler may have destroyed one of the shapes of a later event.
    if (!shapes_.count(e.a->id()) || !shapes_.count(e.b->id())) continue;
    listener_->onContact(e);
  }
}

// Forgets the pairs of a shape. With deliverExit their Exit events wait for the next
// gatherContacts. Without it nothing is sent, and exits already queued for the shape are dropped
// because they hold its pointer.
void PhysicsWorld::shapeGoingAway(PhysicsShape* s, bool deliverExit) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first == s->id() || it->first.second == s->id()) {
      if (deliverExit) {
        ContactEvent e = it->second.last;
        e.phase = ContactPhase::Exit;
        e.contactCount = 0;
        e.impulse = 0.0f;
        pendingExits_.push_back(e);
      }
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  if (!deliverExit)
    pendingExits_.erase(std::remove_if(pendingExits_.begin(), pendingExits_.end(),
                                       [s](const ContactEvent& e) { return e.a == s || e.b == s; }),
                        pendingExits_.end());
}

// Bodies and shapes draw ids from the same counter, and bodies_ takes ownership at once. Callers
// get a plain pointer that is valid until destroyBody.
PhysicsBody* PhysicsWorld::createBody(float mass, const btTransform& pose, int layer) {
  const uint32_t id = nextId_++;
  auto* b = new PhysicsBody(this, id, mass, pose, layer);
  bodies_[id].reset(b);
  return b;
}

void PhysicsWorld::destroyBody(PhysicsBody* body) {
  if (!body) return;
  // Counting down keeps the index valid while destroyJoint erases entries. Joints must go before
  // the body their constraints refer to.
  for (size_t i = joints_.size(); i-- > 0;)
    if (joints_[i]->a_ == body || joints_[i]->b_ == body) destroyJoint(joints_[i].get());
  while (!body->shapes_.empty()) destroyShape(body->shapes_.back());
  bodies_.erase(body->id());
}

PhysicsShape* PhysicsWorld::createShape(const ShapeDesc& desc, PhysicsBody* body, const btTransform& pose, int layer,
                                        bool trigger) {
  const uint32_t id = nextId_++;
  auto* s = new PhysicsShape(this, id, desc, body, pose, layer & 31);
  s->trigger_ = trigger;
  // The constructor ran before the trigger flag was set, so a mesh is built again now that the
  // flag is known, and before it is attached.
  if (trigger && desc.type == ShapeType::Mesh) s->buildShape();
  shapes_[id].reset(s);
  if (body) body->shapes_.push_back(s);
  s->attach();
  return s;
}

void PhysicsWorld::destroyShape(PhysicsShape* s) {
  if (!s) return;
  // The shape is about to be freed, so its contacts end without an Exit event.
  shapeGoingAway(s, false);
  s->detach();
  if (PhysicsBody* b = s->body_) {
    b->shapes_.erase(std::remove(b->shapes_.begin(), b->shapes_.end(), s), b->shapes_.end());
    b->rebuildShape();
  }
  shapes_.erase(s->id());
}

// Locks the two bodies in their present relative pose. The joint frame sits at a's origin, and
// frameB is that same pose seen from b: with a at x = 5 and b at x = 2, both unrotated, its origin
// is x = 3. A null b ties a to the world, which makes frameB a's world pose.
PhysicsJoint* PhysicsWorld::createFixedJoint(PhysicsBody* a, PhysicsBody* b) {
  if (!a) return nullptr;
  btRigidBody& ra = *a->bullet();
  btRigidBody& rb = b ? *b->bullet() : btTypedConstraint::getFixedBody();
  const btTransform frameA = btTransform::getIdentity();
  const btTransform bPose = b ? b->transform() : btTransform::getIdentity();
  const btTransform frameB = bPose.inverse() * a->transform();
  auto c = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
  auto* j = new PhysicsJoint(a, b, std::move(c));
  joints_.emplace_back(j);
  // The true flag stops the joined bodies from colliding with each other.
  world_->addConstraint(j->bullet(), true);
  return j;
}

// Like createFixedJoint, but the frame sits at the anchor in a's space and each axis gets its own
// limit. The pose at creation is the zero point of those limits.
PhysicsJoint* PhysicsWorld::createConfigurableJoint(PhysicsBody* a, PhysicsBody* b, const JointDesc& d) {
  if (!a) return nullptr;
  btRigidBody& ra = *a->bullet();
  btRigidBody& rb = b ? *b->bullet() : btTypedConstraint::getFixedBody();
  btTransform frameA = btTransform::getIdentity();
  frameA.setOrigin(d.anchor);
  const btTransform bPose = b ? b->transform() : btTransform::getIdentity();
  const btTransform frameB = bPose.inverse() * (a->transform() * frameA);
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, frameA, frameB);
  for (int i = 0; i < 3; ++i) {
    float lo = 0.0f, hi = 0.0f;
    // Bullet reads a lower limit above the upper one as free and equal limits as locked. Free
    // therefore gives 1 and -1, a limit of 0.5 gives -0.5 to 0.5, and other motions keep 0 and 0.
    if (d.linear[i] == JointMotion::Free) lo = 1.0f, hi = -1.0f;
    else if (d.linear[i] == JointMotion::Limited) lo = -d.linearLimit[i], hi = d.linearLimit[i];
    c->setLimit(i, lo, hi);
    lo = hi = 0.0f;
    if (d.angular[i] == JointMotion::Free) lo = 1.0f, hi = -1.0f;
    else if (d.angular[i] == JointMotion::Limited) lo = -d.angularLimit[i], hi = d.angularLimit[i];
    // Bullet numbers the linear axes 0-2 and the angular ones 3-5, with angles in radians.
    c->setLimit(i + 3, lo, hi);
  }
  auto* j = new PhysicsJoint(a, b, std::move(c));
  joints_.emplace_back(j);
  world_->addConstraint(j->bullet(), !d.enableCollision);
  return j;
}

// Compares addresses without reading through the pointer, so destroyJoint can check a joint that
// may already be gone.
bool PhysicsWorld::ownsJoint(const PhysicsJoint* j) const {
  for (const auto& p : joints_)
    if (p.get() == j) return true;
  return false;
}

void PhysicsWorld::destroyJoint(PhysicsJoint* j) {
  if (!j || !ownsJoint(j)) return;
  // The constraint must leave the Bullet world before the erase below frees the joint.
  world_->removeConstraint(j->bullet());
  joints_.erase(std::remove_if(joints_.begin(), joints_.end(),
                               [j](const std::unique_ptr<PhysicsJoint>& p) { return p.get() == j; }),
                joints_.end());
}

PhysicsJoint::~PhysicsJoint() = default;

namespace {

// Collects the closest hit from two sources. Shapes with their own object that are boxes are
// tested by boxTest during the broadphase filter, and the rest go through Bullet's narrow phase to
// addSingleResult. The raycast method then compares both fractions.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld* w, uint32_t mask, bool triggers,
              const PhysicsBody* ignore)
      : ClosestRayResultCallback(from, to), w(w), mask(mask), triggers(triggers), ignore(ignore) {}
  // Bullet calls this const method for each candidate object. The box results are mutable because
  // the hit is recorded here, and returning false then keeps Bullet from testing the box again.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!w->shapeCollidable(o)) return false;
    if (ignore && w->ownerBody(o) == ignore) return false;
    if (!triggers && w->isTriggerObject(o)) return false;
    if (o->getUserIndex() == PhysicsWorld::kShapeObject) {
      auto* s = static_cast<PhysicsShape*>(o->getUserPointer());
      if (!((mask >> s->layer()) & 1u)) return false;
      if (s->desc().type == ShapeType::Box) {
        boxTest(s, o);  // Bullet's convex ray test is imprecise on long boxes (roads)
        return false;
      }
    }
    return true;  // bodies: checked per child below
  }
  // Slab test in the box's frame; hits from inside the box do not count (as for Bullet's shapes).
  void boxTest(PhysicsShape* s, const btCollisionObject* o) const {
    const btBoxShape* box = static_cast<const btBoxShape*>(o->getCollisionShape());
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btTransform inv = o->getWorldTransform().inverse();
    const btVector3 org = inv * m_rayFromWorld;
    const btVector3 dir = inv.getBasis() * (m_rayToWorld - m_rayFromWorld);
    float tEnter = -1e30f, tExit = 1e30f;
    int axis = -1;
    float sign = 1.0f;
    // Narrows the part of the ray that lies inside all three slabs. For half extent 1, origin x =
    // -5 and a ray of 10 along x, t1 is 0.4 and t2 is 0.6, so it enters at 0.4 through the -x
    // face. A ray from the other side swaps the two and gets the +x normal.
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to this slab would divide by nearly zero. It misses if it starts outside
      // the slab, otherwise this axis sets no bound.
      if (std::fabs(dir[i]) < 1e-12f) {
        if (org[i] < -h[i] || org[i] > h[i]) return;
        continue;
      }
      float t1 = (-h[i] - org[i]) / dir[i], t2 = (h[i] - org[i]) / dir[i];
      float sgn = -1.0f;
      if (t1 > t2) std::swap(t1, t2), sgn = 1.0f;
      if (t1 > tEnter) {
        tEnter = t1;
        axis = i;
        sign = sgn;
      }
      tExit = std::min(tExit, t2);
    }
    // A negative entry means the ray starts inside the box or the box lies behind it, and above 1
    // it is beyond the ray's end.
    if (axis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > 1.0f) return;
    if (tEnter >= m_closestHitFraction || tEnter >= boxFraction) return;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    boxFraction = tEnter;
    boxShape = s;
    boxNormal = o->getWorldTransform().getBasis() * n;
  }
  // Valid fractions end at 1, so 2 means no box was hit yet.
  mutable float boxFraction = 2.0f;
  mutable PhysicsShape* boxShape = nullptr;
  mutable btVector3 boxNormal{0, 1, 0};
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* o = r.m_collisionObject;
    int child = -1, tri = -1;
    if (r.m_localShapeInfo) {
      tri = r.m_localShapeInfo->m_triangleIndex;
      // For a body's compound shape Bullet reports the child index in the triangle field, so it
      // selects the shape and is not passed on as a triangle.
      if (o->getUserIndex() == PhysicsWorld::kBodyObject) child = tri, tri = -1;
    }
    PhysicsShape* s = shapeOf(o, child);
    // Returning the unchanged fraction ignores this hit and lets the search go on at full reach.
    if (!s || !((mask >> s->layer()) & 1u)) return m_closestHitFraction;  // ignored
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    shape = s;
    triangle = tri;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const PhysicsWorld* w;
  uint32_t mask;
  bool triggers;
  const PhysicsBody* ignore;
  PhysicsShape* shape = nullptr;
  int triangle = -1;
};

}  // namespace

// Finds the closest hit of the ray. The direction need not be unit length, but a near-zero one or
// a distance that is not positive gives false. The hit may be null when just the yes or no
// matters, and it is left untouched on a miss.
bool PhysicsWorld::raycast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, bool hitTriggers, const PhysicsBody* ignoreBody) const {
  const float len = dir.length();
  if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
  // Keeps the end point finite when the caller passes infinity.
  if (maxDistance > 1e6f) maxDistance = 1e6f;
  const btVector3 to = from + dir / len * maxDistance;
  RayCallback cb(from, to, this, layerMask, hitTriggers, ignoreBody);
  world_->rayTest(from, to, cb);
  // The box hit wins if Bullet found nothing or something farther away. On equal fractions
  // Bullet's hit stays.
  if (cb.boxShape && (!cb.hasHit() || !cb.shape || cb.boxFraction < cb.m_closestHitFraction)) {
    cb.shape = cb.boxShape;
    cb.triangle = -1;
    cb.m_closestHitFraction = cb.boxFraction;
    cb.m_hitPointWorld = from.lerp(to, cb.boxFraction);
    cb.m_hitNormalWorld = cb.boxNormal;
  } else if (!cb.hasHit() || !cb.shape) {
    return false;
  }
  if (hit) {
    hit->point = cb.m_hitPointWorld;
    hit->normal = cb.m_hitNormalWorld.normalized();
    // The fraction runs along the whole ray, so 0.25 of a 40 m ray is 10 m.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->shape = cb.shape;
    hit->triangleIndex = cb.triangle;
    hit->textureCoord = btVector3(0, 0, 0);
    const MeshData* mesh = cb.shape->desc().mesh.get();
    // Texture coordinates need one uv per vertex and a triangle index that stays inside the index
    // list. Otherwise the zero vector set above remains.
    if (cb.shape->desc().type == ShapeType::Mesh && mesh && cb.triangle >= 0 &&
        mesh->uvs.size() == mesh->vertices.size() && static_cast<size_t>(cb.triangle * 3 + 2) < mesh->indices.size()) {
      // Barycentric coordinates of the hit in the triangle, in the shape's frame.
      const btTransform inv = cb.shape->worldTransform().inverse();
      // The mesh vertices are unscaled, so the hit loses the shape's pose first and then its
      // scale.
      const btVector3 p = inv * cb.m_hitPointWorld / cb.shape->desc().scale;
      const int i0 = mesh->indices[cb.triangle * 3], i1 = mesh->indices[cb.triangle * 3 + 1],
                i2 = mesh->indices[cb.triangle * 3 + 2];
      const btVector3 a = mesh->vertices[i0], b = mesh->vertices[i1], c = mesh->vertices[i2];
      const btVector3 v0 = b - a, v1 = c - a, v2 = p - a;
      const float d00 = v0.dot(v0), d01 = v0.dot(v1), d11 = v1.dot(v1), d20 = v2.dot(v0), d21 = v2.dot(v1);
      const float den = d00 * d11 - d01 * d01;
      // A triangle with almost no area has no usable weights, so its coordinates stay zero.
      if (std::fabs(den) > 1e-12f) {
        // The weights add up to 1. A hit exactly on corner b gives v = 1 and u = w = 0, which
        // returns the uv of i1.
        const float v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den, u = 1.0f - v - w;
        hit->textureCoord = mesh->uvs[i0] * u + mesh->uvs[i1] * v + mesh->uvs[i2] * w;
      }
    }
  }
  return true;
}

}  // namespace engine
