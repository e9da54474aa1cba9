#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The enabled instances of one renderer type, so the renderer need not walk the scene.
template <class T>
class RendererRegistry {
 public:
  static std::vector<T*>& All() {
    static std::vector<T*> v;
    return v;
  }
  static void Add(T* t) {
    auto& v = All();
    if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
  }
  static void Remove(T* t) {
    auto& v = All();
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
  }
};

}  // namespace engine
