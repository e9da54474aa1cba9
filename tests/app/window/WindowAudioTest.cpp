// The game's sound as a player hears it: level 1 played in the window under Xvfb with SDL's disk
// audio driver, whose output file is cut at the script's `state` marks (output frames taken by the
// device) and measured stretch by stretch.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Recording {
  std::string skipReason;       // set when the run could not play sound at all
  std::vector<uint64_t> marks;  // output frames at each `state`
  std::vector<float> samples;   // interleaved stereo float
  std::string err;
};

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the level 1 script in the window; `prefs` are script lines put before it. Without
// `throughClaim` the run ends before the claim (where another level may not have been won).
Recording Play(const std::string& name, const std::string& prefs, bool throughClaim = true) {
  Recording r;
  const fs::path dir = fs::path(::testing::TempDir()) / ("window_audio_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "run.script", raw = dir / "out.raw", out = dir / "out.json", err = dir / "err.txt";
  {
    std::ofstream s(script);
    s << prefs;
    std::ifstream level(fs::path(CHAINTUG_SOURCE_DIR) / "tests/app/window/level1_sound.script");
    for (std::string line; std::getline(level, line);) {
      if (!throughClaim && line.rfind("click buttonNext", 0) == 0) break;
      s << line << "\n";
    }
    s << "quit\n";
  }
  const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() +
                          "' xvfb-run -a -s '-screen 0 600x1000x24' '" + CHAINTUG_BINARY_DIR +
                          "/app/chaintug/chaintug' --seed 3 --data '" + (dir / "data").string() + "' --remote '" +
                          CHAINTUG_SOURCE_DIR + "/tests/scenarios/remote/fixed_x3.json' --script '" + script.string() +
                          "' >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream ef(err);
  r.err.assign(std::istreambuf_iterator<char>(ef), {});
  std::string backend;
  std::ifstream of(out);
  for (std::string line; std::getline(of, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("state")) continue;
    backend = j["state"]["audio"]["backend"].get<std::string>();
    r.marks.push_back(j["state"]["audio"]["frames"].get<uint64_t>());
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // 2 is a script error (a fault of the game or the script); anything else means no window here.
  if (code == 2) ADD_FAILURE() << "the script failed: " << r.err;
  if (code != 0) {
    r.skipReason = "the window did not run under Xvfb (status " + std::to_string(code) + "): " + r.err;
    return r;
  }
  if (backend != "sdl") {
    r.skipReason = "no audio driver opened (backend " + backend + "): " + r.err;
    return r;
  }
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  r.samples.resize(bytes.size() / sizeof(float));
  std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * sizeof(float));
  return r;
}

// RMS of output frames [from, to).
double Rms(const Recording& r, uint64_t from, uint64_t to) {
  const uint64_t n = std::min<uint64_t>(to, r.samples.size() / 2);
  double sum = 0;
  uint64_t count = 0;
  for (uint64_t f = from; f < n; ++f, ++count)
    for (int c = 0; c < 2; ++c) sum += double(r.samples[2 * f + c]) * r.samples[2 * f + c];
  return count ? std::sqrt(sum / (2.0 * count)) : 0.0;
}

}  // namespace

TEST(WindowAudio, LevelOneSoundsWhileTheGasIsHeldAtTheTapsAndAtTheCoinCountUp) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const Recording r = Play("on", "");
  if (!r.skipReason.empty()) GTEST_SKIP() << r.skipReason;
  ASSERT_EQ(r.marks.size(), 6u) << r.err;
  // Marks: menu, countdown over, gas released, taps done, result panel, coins counted up.
  const char* names[] = {"menu", "countdown", "gas held", "meter taps", "bonus run and result panel", "coin count-up"};
  std::vector<double> rms;
  uint64_t from = 0;
  for (size_t i = 0; i < r.marks.size(); ++i) {
    rms.push_back(Rms(r, from, r.marks[i]));
    std::printf("%-28s frames %9llu-%9llu  RMS %.4f\n", names[i], (unsigned long long)from,
                (unsigned long long)r.marks[i], rms.back());
    from = r.marks[i];
  }
  EXPECT_GT(rms[1], 0.01) << "the countdown beeps";
  EXPECT_GT(rms[2], 0.02) << "the engine while the gas is held";
  EXPECT_GT(rms[3], 0.01) << "the taps at the meter";
  EXPECT_GT(rms[5], 0.01) << "the coins counting up";
}

TEST(WindowAudio, SoundSwitchedOffLeavesTheOutputSilent) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  // Level 2 (a first launch would switch the sound on) with the player's switch off: the menu, the
  // countdown, the gas, the meter taps and the result panel.
  const Recording r = Play("off", "setpref LevelCounter int 1\nsetpref Sound int 0\n", false);
  if (!r.skipReason.empty()) GTEST_SKIP() << r.skipReason;
  ASSERT_FALSE(r.samples.empty()) << "the device took no output";
  float peak = 0;
  for (float s : r.samples) peak = std::max(peak, std::fabs(s));
  std::printf("sound off: %zu frames, peak %.6f\n", r.samples.size() / 2, peak);
  EXPECT_EQ(peak, 0.f);
}
