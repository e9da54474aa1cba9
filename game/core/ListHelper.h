#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

// Small helpers over lists used all over the game.
class ListHelper {
 public:
  // How many elements equal `item`.
  template <class T, class U>
  static int CountTimes(const std::vector<T>& list, const U& item) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const T& e) { return e == item; }));
  }

  // In-place shuffle: for i from the count down to 2, swap element i - 1 with a uniformly
  // chosen j in [0, i). Uses the engine's generator so a seeded session reproduces.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()); i > 1; --i) {
      int j = engine::Random::Range(0, i);
      std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(i - 1)]);
    }
  }

  // A uniformly chosen element; an empty list is an error.
  template <class T>
  static const T& RandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }

  // Removes and returns a uniformly chosen element; an empty list is an error.
  template <class T>
  static T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
    T item = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
  }

  // Destroys every scene object in the list, then clears it.
  template <class T>
  static void ListDestroyAndClear(std::vector<T>& list) {
    for (auto& e : list) DestroyObject(e);
    list.clear();
  }

  // Destroys the object at `index` and removes it. An index outside the list changes nothing.
  template <class T>
  static void IndexDestroyAndRemove(std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
      engine::Debug::LogWarning("IndexDestroyAndRemove: index " + std::to_string(index) + " is outside a list of " +
                                std::to_string(list.size()));
      return;
    }
    DestroyObject(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
  }

  // The same for the first position of `item`; false when it is not in the list.
  template <class T, class U, class = std::enable_if_t<!std::is_integral_v<U>>>
  static bool IndexDestroyAndRemove(std::vector<T>& list, const U& item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e == item; });
    if (it == list.end()) return false;
    DestroyObject(*it);
    list.erase(it);
    return true;
  }

 private:
  // A component in the list stands for its scene object.
  template <class T>
  static void DestroyObject(T* p) {
    if (!p) return;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      if (p->alive() && p->gameObject()) engine::Destroy(p->gameObject());
    } else {
      if (p->alive()) engine::Destroy(p);
    }
  }
  template <class T>
  static void DestroyObject(const engine::Ref<T>& r) {
    DestroyObject(r.get());
  }
};
