// Cost of the preference store in the frame loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

std::filesystem::path TempDir() {
  char tmpl[] = "/tmp/ct_prefs_bench_XXXXXX";
  return mkdtemp(tmpl) ? std::filesystem::path(tmpl) : std::filesystem::path("/tmp/ct_prefs_bench");
}

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("upgrade" + std::to_string(i) + "_level");
  return keys;
}

// A frame that writes 10 keys (ints, a float, a text) and commits them at its end.
void BM_FrameWrite10Commit(benchmark::State& state) {
  const auto dir = TempDir();
  PlayerPrefs::Open(dir);
  const auto keys = Keys(10);
  std::int32_t v = 0;
  for (auto _ : state) {
    ++v;
    for (int i = 0; i < 8; ++i) PlayerPrefs::SetInt(keys[i], v + i);
    PlayerPrefs::SetFloat(keys[8], static_cast<float>(v) * 0.5f);
    PlayerPrefs::SetString(keys[9], std::to_string(v));
    PlayerPrefs::EndFrame();
  }
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWrite10Commit)->Unit(benchmark::kMicrosecond);

// A frame that writes nothing: the end-of-frame hook must cost next to nothing.
void BM_FrameWithoutWrites(benchmark::State& state) {
  const auto dir = TempDir();
  PlayerPrefs::Open(dir);
  for (auto _ : state) PlayerPrefs::EndFrame();
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWithoutWrites);

// Reads as the game does them, from a store of a few hundred keys.
void BM_GetInt(benchmark::State& state) {
  PlayerPrefs::OpenInMemory();
  const auto keys = Keys(300);
  for (size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[i], 1));
    i = (i + 1) % keys.size();
  }
  PlayerPrefs::Close();
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
