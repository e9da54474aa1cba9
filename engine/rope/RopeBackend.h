#pragma once
// The constraint kernels of the rope solver: one batch of distance constraints (no particle shared
// inside a batch), solved by a scalar loop or by a vectorised loop (SSE, four elements at a time,
// structure of arrays). Both do the same float operations in the same order.
#include <cstddef>
#include <cstdint>

namespace engine {

enum class RopeBackend { Scalar, Simd };

struct RopeKernelArgs {
  float* x;
  float* y;
  float* z;
  const float* w;
  const int32_t* a;
  const int32_t* b;
  const float* rest;
  float* lambda;
  float alphaTilde;  // compliance / h^2
  bool tensionOnly;
};

void ropeSolveBatchScalar(const RopeKernelArgs& k, size_t begin, size_t end);
void ropeSolveBatchSimd(const RopeKernelArgs& k, size_t count);
// True when the vectorised kernel really uses vector instructions on this build.
bool ropeSimdAvailable();

}  // namespace engine
