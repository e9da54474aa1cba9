/*
 * Owns the scene objects and drives their lives from creation to freeing. One process-wide State
 * holds everything: all owns the objects, while roots and the three update lists only point at
 * them. Activation changes go through Lifecycle, which compares the wanted state with the one
 * already delivered and sends Awake, OnEnable and OnDisable. OnEnable leads to a queued Start,
 * FlushStarts delivers it, and the Run passes call only components that have started. Destroy
 * queues work for ProcessDestroyQueue, and DestroyImmediate does the freeing. Callbacks may
 * re-enter this code, which is why many loops use copies, indices or Refs.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct State {
  std::vector<std::unique_ptr<GameObject>> all;
  std::vector<GameObject*> roots;
  // Each component remembers its index in the lists it belongs to. A removed one leaves a null
  // behind until the next Compact, so readers must test for null.
  std::vector<Component*> fixed, update, late;
  bool fixedDirty = false, updateDirty = false, lateDirty = false;
  std::vector<Ref<Component>> pendingStart;
  std::vector<Ref<GameObject>> pendingWake;
  std::vector<Ref<Object>> destroyQueue;
  struct Delayed {
    Ref<Object> target;
    double due;
  };
  std::vector<Delayed> delayed;
  int buildDepth = 0;
  int activeScene = 0;
};

State& S() {
  static State s;
  return s;
}

// Blanks the entry instead of erasing it, because a pass may be walking the list by index and an
// erase would shift the components after it. Slot -1 means not listed, so a repeated call changes
// nothing.
void RemoveSlot(std::vector<Component*>& list, int32_t& slot, bool& dirty) {
  if (slot >= 0 && static_cast<size_t>(slot) < list.size()) {
    list[static_cast<size_t>(slot)] = nullptr;
    dirty = true;
  }
  slot = -1;
}

// Closes the gaps while keeping the order, and rewrites the stored slots. From [A, null, C], C
// moves from index 2 to 1, its slot becomes 1 and the size drops to 2. It must not run while the
// same list is being walked.
template <class Get>
void Compact(std::vector<Component*>& list, bool& dirty, Get slotOf) {
  if (!dirty) return;
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    slotOf(list[w]) = static_cast<int32_t>(w);
    ++w;
  }
  list.resize(w);
  dirty = false;
}

void ForSubtree(GameObject* go, const std::function<void(GameObject*)>& fn) {
  fn(go);
  auto children = go->transform()->children();  // copy: callbacks may change the hierarchy
  for (Transform* c : children)
    if (c->gameObject()->alive()) ForSubtree(c->gameObject(), fn);
}

}  // namespace

// Lifecycle helpers with access to the private state of objects and components.
struct Lifecycle {
  // Awake is delivered once, even when enabled_ is false. It may destroy the component or
  // deactivate its object, hence the check before going on. enabledState_ records what was
  // delivered, so repeated calls do not send OnEnable twice.
  static void Enable(Component* c) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!c->alive() || !c->go_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledState_) {
      c->enabledState_ = true;
      c->OnEnable();
      if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        S().pendingStart.emplace_back(c);
      }
    }
  }
  static void Disable(Component* c, bool deactivation) {
    if (c->enabledState_) {
      c->enabledState_ = false;
      c->OnDisable();
    }
    // A plain disable leaves coroutines running; deactivating the object or destroying the
    // component stops them.
    if (deactivation) c->StopAllCoroutines();
  }
  static void WakeObject(GameObject* go) {
    // Index loop: Awake may add components.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      // An earlier Awake or OnEnable may have switched the object off. Components not reached yet
      // are woken when it becomes active again.
      if (!go->alive() || !go->activeInHierarchy_) return;
      Component* c = go->components_[i].get();
      if (c->alive()) Enable(c);
    }
  }
  // Recomputes activeInHierarchy under go and delivers the resulting lifecycle calls.
  static void Propagate(GameObject* go) {
    GameObject* parent = go->transform_.parent_ ? go->transform_.parent_->owner_ : nullptr;
    bool now = go->activeSelf_ && (!parent || parent->activeInHierarchy_);
    bool was = go->activeInHierarchy_;
    go->activeInHierarchy_ = now;
    // During a build the flag still changes, but callbacks for objects made in that build are held
    // back: EndBuild wakes them once the hierarchy is complete.
    if (was != now && !(go->createdInBuild_ && S().buildDepth > 0)) {
      if (now) WakeObject(go);
      else
        for (auto& c : go->components_)
          if (c->alive()) Disable(c.get(), true);
    }
    if (!go->alive()) return;
    auto children = go->transform_.children_;
    for (Transform* ch : children)
      if (ch->owner_->alive()) Propagate(ch->owner_);
  }
};

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
  auto& s = S();
  auto* go = new GameObject(name);
  // The index into all lets DestroyImmediate find the owning entry without a search.
  go->slot_ = s.all.size();
  s.all.emplace_back(go);
  go->scene_ = parent ? parent->scene_ : s.activeScene;
  if (parent) {
    go->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&go->transform_);
    go->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    s.roots.push_back(go);
  }
  if (s.buildDepth > 0) {
    go->createdInBuild_ = true;
    s.pendingWake.emplace_back(go);
  }
  return go;
}

// Moves go to the end of its new siblings, gives the whole subtree the new parent's scene and then
// recomputes activation. An object that becomes a root keeps the scene it had. newParent must lie
// outside go's own subtree, or the recursion in setScene would not end.
void World::Reparent(GameObject* go, GameObject* newParent) {
  auto& s = S();
  Transform& t = go->transform_;
  if (t.parent_) {
    auto& c = t.parent_->children_;
    c.erase(std::find(c.begin(), c.end(), &t));
  } else {
    s.roots.erase(std::remove(s.roots.begin(), s.roots.end(), go), s.roots.end());
  }
  t.parent_ = newParent ? &newParent->transform_ : nullptr;
  if (newParent) {
    newParent->transform_.children_.push_back(&t);
    std::function<void(GameObject*)> setScene = [&](GameObject* g) {
      g->scene_ = newParent->scene_;
      for (Transform* ch : g->transform_.children_) setScene(ch->owner_);
    };
    setScene(go);
  } else {
    s.roots.push_back(go);
  }
  Lifecycle::Propagate(go);
}

// Gives the number of roots when go is not a root, so with three roots the result is 3.
int World::RootIndex(const GameObject* go) {
  auto& r = S().roots;
  return static_cast<int>(std::find(r.begin(), r.end(), go) - r.begin());
}

void World::SetRootIndex(GameObject* go, int i) {
  auto& r = S().roots;
  r.erase(std::remove(r.begin(), r.end(), go), r.end());
  // Clamped after go was taken out: with four roots, index 9 becomes 3, which is the last place.
  i = std::clamp(i, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + i, go);
}

const std::vector<GameObject*>& World::Roots() { return S().roots; }
size_t World::ObjectCount() { return S().all.size(); }

void World::SetActive(GameObject* go, bool on) {
  if (go->activeSelf_ == on) return;
  // The object's own flag is stored even under an inactive parent. Propagate then finds no
  // effective change, and the flag counts once the parent is activated.
  go->activeSelf_ = on;
  Lifecycle::Propagate(go);
}

// Joins the update lists even when the object is inactive, since the passes check state
// themselves. Components run in the order in which they were added.
void World::ComponentAdded(Component* c) {
  auto& s = S();
  if (c->hasFixedUpdate_) {
    c->fixedSlot_ = static_cast<int32_t>(s.fixed.size());
    s.fixed.push_back(c);
  }
  if (c->hasUpdate_) {
    c->updateSlot_ = static_cast<int32_t>(s.update.size());
    s.update.push_back(c);
  }
  if (c->hasLateUpdate_) {
    c->lateSlot_ = static_cast<int32_t>(s.late.size());
    s.late.push_back(c);
  }
  GameObject* go = c->go_;
  if (go->activeInHierarchy_ && !(go->createdInBuild_ && s.buildDepth > 0)) Lifecycle::Enable(c);
}

void World::SetEnabled(Component* c, bool on) {
  if (c->enabled_ == on) return;
  c->enabled_ = on;
  GameObject* go = c->go_;
  // Storing the flag is enough in these two cases, because the later wake-up reads enabled_.
  if (go->createdInBuild_ && S().buildDepth > 0) return;
  if (!go->activeInHierarchy_) return;
  if (on) Lifecycle::Enable(c);
  else Lifecycle::Disable(c, false);
}

void World::BeginBuild() { ++S().buildDepth; }

void World::EndBuild() {
  auto& s = S();
  // Closing a nested build only lowers the depth; the outermost one does the waking.
  if (--s.buildDepth > 0) return;
  // Wake in creation order; waking may create more objects (handled by the growing list).
  for (size_t i = 0; i < s.pendingWake.size(); ++i) {
    GameObject* go = s.pendingWake[i].get();
    if (!go) continue;
    // Cleared for the whole batch before the first Awake runs, so a callback that activates or
    // extends another object of the batch takes effect at once.
    go->createdInBuild_ = false;
  }
  std::vector<Ref<GameObject>> list;
  // The batch moves to a local list so that an Awake can open and close a build of its own without
  // touching the entries being walked.
  list.swap(s.pendingWake);
  for (auto& r : list) {
    GameObject* go = r.get();
    if (go && go->activeInHierarchy_) Lifecycle::WakeObject(go);
  }
}

bool World::Building() { return S().buildDepth > 0; }

void World::Destroy(Object* o, float delay) {
  if (!o || !o->alive()) return;
  // The due time is absolute: at time 10, a delay of 2.5 gives 12.5. Without a delay the object
  // lives on until the next ProcessDestroyQueue.
  if (delay > 0.f) S().delayed.push_back({Ref<Object>(o), Time::time + delay});
  else S().destroyQueue.emplace_back(o);
}

void World::DestroyImmediate(Object* o) {
  if (!o || !o->alive()) return;
  auto& s = S();
  if (auto* c = dynamic_cast<Component*>(o)) {
    GameObject* go = c->go_;
    Lifecycle::Disable(c, true);
    // A component that never had Awake gets no OnDestroy either.
    if (c->awoken_) c->OnDestroy();
    c->CancelInvoke();
    RemoveSlot(s.fixed, c->fixedSlot_, s.fixedDirty);
    RemoveSlot(s.update, c->updateSlot_, s.updateDirty);
    RemoveSlot(s.late, c->lateSlot_, s.lateDirty);
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);  // frees c
    return;
  }
  auto* go = dynamic_cast<GameObject*>(o);
  if (!go || go->destroying_) return;
  std::vector<GameObject*> subtree;
  ForSubtree(go, [&](GameObject* g) {
    // The mark makes a nested DestroyImmediate on any object of this subtree return early.
    g->destroying_ = true;
    subtree.push_back(g);
  });
  // 1. disable, 2. destroy callbacks, 3. free.
  for (GameObject* g : subtree)
    for (auto& c : g->components_)
      if (c->alive()) Lifecycle::Disable(c.get(), true);
  // Every OnDisable has run by now and nothing in the subtree is freed yet, so these callbacks can
  // still reach one another. The index loop allows for components added by OnDestroy.
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) c->OnDestroy();
    }
  // Detach the subtree root from its parent or from the roots.
  Transform& t = go->transform_;
  if (t.parent_) {
    auto& ch = t.parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &t), ch.end());
    t.parent_ = nullptr;
  } else {
    s.roots.erase(std::remove(s.roots.begin(), s.roots.end(), go), s.roots.end());
  }
  // Invokes, coroutines and update slots are dropped before any memory is freed, so a pass in
  // progress meets a null instead of a dangling pointer.
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      c->CancelInvoke();
      c->StopAllCoroutines();
      RemoveSlot(s.fixed, c->fixedSlot_, s.fixedDirty);
      RemoveSlot(s.update, c->updateSlot_, s.updateDirty);
      RemoveSlot(s.late, c->lateSlot_, s.lateDirty);
    }
  }
  // Free children first (deepest last in pre-order, so walk backwards).
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    size_t slot = g->slot_;
    auto& all = s.all;
    if (slot < all.size() && all[slot].get() == g) {
      // The last object fills the gap. With five objects and g in slot 1, the one from slot 4
      // moves to 1 and gets the new slot_, then the tail is freed. The order of all is therefore
      // not the creation order.
      std::swap(all[slot], all.back());
      all[slot]->slot_ = slot;
      all.pop_back();  // frees g and its components
    }
  }
}

// Marks the whole tree from its root, because UnloadScene looks at roots only. Children created
// later inherit the -1 from their parent.
void World::MarkPersistent(GameObject* go) {
  GameObject* root = go->transform_.root()->owner_;
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->scene_ = -1;
    for (Transform* ch : g->transform_.children_) mark(ch->owner_);
  };
  mark(root);
}

int World::activeScene() { return S().activeScene; }
void World::SetActiveScene(int index) { S().activeScene = index; }

void World::UnloadScene(int index) {
  auto roots = S().roots;  // copy
  for (GameObject* g : roots)
    if (g->alive() && g->scene_ == index) DestroyImmediate(g);
}

void World::FlushStarts() {
  auto& s = S();
  // Repeats until the queue stays empty, so a component enabled by another's Start gets its own
  // Start in the same call.
  while (!s.pendingStart.empty()) {
    std::vector<Ref<Component>> list;
    list.swap(s.pendingStart);
    for (auto& r : list) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again on its next OnEnable
      // Set before the call, so that switching off and on inside Start does not queue it again.
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunFixedUpdate() {
  auto& s = S();
  // The count is fixed up front: components added during the pass wait for the next one.
  // Compacting comes after the loop because it changes indices.
  const size_t n = s.fixed.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = s.fixed[i];
    if (c && c->started_ && c->enabledState_) c->FixedUpdate();
  }
  Compact(s.fixed, s.fixedDirty, [](Component* c) -> int32_t& { return c->fixedSlot_; });
}

void World::RunUpdate() {
  auto& s = S();
  const size_t n = s.update.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = s.update[i];
    if (c && c->started_ && c->enabledState_) c->Update();
  }
  Compact(s.update, s.updateDirty, [](Component* c) -> int32_t& { return c->updateSlot_; });
}

void World::RunLateUpdate() {
  auto& s = S();
  const size_t n = s.late.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = s.late[i];
    if (c && c->started_ && c->enabledState_) c->LateUpdate();
  }
  Compact(s.late, s.lateDirty, [](Component* c) -> int32_t& { return c->lateSlot_; });
}

void World::ProcessDestroyQueue() {
  auto& s = S();
  // The index stays put after an erase, since the next entry has moved into its place. Entries
  // that are due go through the normal queue and are destroyed in this same call.
  for (size_t i = 0; i < s.delayed.size();) {
    if (!s.delayed[i].target) {
      s.delayed.erase(s.delayed.begin() + static_cast<long>(i));
    } else if (Time::time >= s.delayed[i].due) {
      s.destroyQueue.push_back(s.delayed[i].target);
      s.delayed.erase(s.delayed.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Objects that OnDestroy queues without a delay are handled here too, in another round.
  while (!s.destroyQueue.empty()) {
    std::vector<Ref<Object>> q;
    q.swap(s.destroyQueue);
    for (auto& r : q)
      if (Object* o = r.get()) DestroyImmediate(o);
  }
}

namespace {
template <class Fn>
void ForAllComponents(Fn fn) {
  // Collected as Refs first, because a callback may create or destroy objects. Components added
  // meanwhile are not visited.
  std::vector<Ref<Component>> list;
  for (auto& g : S().all)
    for (auto& c : g->components()) list.emplace_back(c.get());
  for (auto& r : list)
    if (Component* c = r.get()) fn(c);
}
}  // namespace

void World::BroadcastQuit() {
  ForAllComponents([](Component* c) {
    if (c->isActiveAndEnabled()) c->OnApplicationQuit();
  });
}
void World::BroadcastFocus(bool focus) {
  ForAllComponents([&](Component* c) {
    if (c->isActiveAndEnabled()) c->OnApplicationFocus(focus);
  });
}
void World::BroadcastPause(bool paused) {
  ForAllComponents([&](Component* c) {
    if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  });
}

void World::Clear() {
  auto& s = S();
  auto roots = s.roots;
  for (GameObject* g : roots)
    if (g->alive()) DestroyImmediate(g);
  // Drops what the OnDestroy callbacks may have created or queued during the loop above.
  s.all.clear();
  s.roots.clear();
  s.fixed.clear();
  s.update.clear();
  s.late.clear();
  s.fixedDirty = s.updateDirty = s.lateDirty = false;
  s.pendingStart.clear();
  s.pendingWake.clear();
  s.destroyQueue.clear();
  s.delayed.clear();
  s.buildDepth = 0;
  s.activeScene = 0;
}

// Lists parents before their children, in root and sibling order. Without includeInactive, an
// inactive object hides its whole branch.
void detail::CollectAll(std::vector<GameObject*>& out, bool includeInactive) {
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!includeInactive && !g->activeInHierarchy()) return;
    out.push_back(g);
    for (Transform* c : g->transform()->children()) walk(c->gameObject());
  };
  for (GameObject* r : S().roots) walk(r);
}

}  // namespace engine
