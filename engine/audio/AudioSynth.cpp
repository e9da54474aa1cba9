/*
 * Builds sounds as sample buffers by adding decaying tones, filtered noise and hand-written
 * waveforms, then turns them into mono clips. A one-shot effect sizes a Buffer in seconds, mixes
 * its layers into it and calls Done, which scales the peak, fades the tail and moves the samples
 * out. The two loops bypass Done, since its fade would leave a dip at the seam, and scale
 * themselves instead. Noise depends only on a sample index and a seed, so no state passes between
 * calls and repeated renders match.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
// This double serves Buffer; inside AudioSynth's own methods the name kRate finds the class's int
// constant first.
constexpr double kRate = AudioSynth::kRate;

// Repeatable white noise in [-1, 1] from a sample index.
float Noise(uint32_t i, uint32_t seed = 0) {
  // The unsigned arithmetic wraps by design, scattering neighbouring indices over the whole 32-bit
  // range. The last step maps 0 to -1 and 4294967295 to 1.
  uint32_t x = i * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x27D4EB2Fu);
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return static_cast<float>(x) / 2147483647.5f - 1.f;
}

struct Buffer {
  std::vector<float> s;
  explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.f) {}
  size_t n() const { return s.size(); }
  static double T(size_t i) { return static_cast<double>(i) / kRate; }
  // Adds a tone (sine with a few harmonics) from `at` for `len` seconds with an attack/decay envelope.
  void Tone(double at, double len, double hz, float gain, double decay = 8.0, int harmonics = 1) {
    const size_t a = static_cast<size_t>(at * kRate);
    // The end is cut to the buffer, so a tone may be asked to run past it; Done's fade then
    // softens the cut.
    const size_t b = std::min(n(), static_cast<size_t>((at + len) * kRate));
    for (size_t i = a; i < b; ++i) {
      const double t = T(i - a);
      // The level climbs over 4 ms to avoid a click at the start, while the decay already runs
      // from t = 0.
      const double env = std::min(1.0, t / 0.004) * std::exp(-decay * t);
      double v = 0;
      // Harmonic h is weakened by h squared, so three harmonics have strengths 1, 1/4 and 1/9.
      for (int h = 1; h <= harmonics; ++h) v += std::sin(2 * kPi * hz * h * t) / (h * h);
      s[i] += static_cast<float>(gain * env * v);
    }
  }
  // Adds low-passed noise (one-pole, `cutoff` in Hz) with an exponential decay.
  void NoiseBurst(double at, double len, float gain, double cutoff, double decay, uint32_t seed) {
    const size_t a = static_cast<size_t>(at * kRate);
    const size_t b = std::min(n(), static_cast<size_t>((at + len) * kRate));
    // The share of the gap to the new noise value that the filter closes per sample: about 0.18 at
    // 700 Hz and 0.82 at 6000 Hz, so a low cutoff sounds duller.
    const double k = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    double y = 0;
    for (size_t i = a; i < b; ++i) {
      const double t = T(i - a);
      y += k * (Noise(static_cast<uint32_t>(i), seed) - y);
      s[i] += static_cast<float>(gain * std::min(1.0, t / 0.002) * std::exp(-decay * t) * y);
    }
  }
  // Finishes the buffer and moves its samples into the clip, so the Buffer must not be used
  // afterwards. Scaling to `peak` means the gains given to the layers set only their balance, not
  // the final loudness.
  AudioClipPtr Done(const char* name, float peak = 0.9f) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (m > 0) {
      const float g = peak / m;
      for (float& v : s) v *= g;
    }
    // A short fade at the end so no clip stops on a click.
    const size_t fade = std::min(n(), static_cast<size_t>(0.005 * kRate));
    // Runs backwards from the last sample, which becomes exactly 0; 5 ms is 110 samples at this
    // rate.
    for (size_t i = 0; i < fade; ++i) s[n() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return AudioClip::FromSamples(name, std::move(s), AudioSynth::kRate, 1);
  }
};

// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz and Note(-12) is 220
// Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
}  // namespace

AudioClipPtr AudioSynth::Tap() {
  Buffer b(0.05);
  // The decay rates fit the short buffer: after 0.05 s the tone is down to about 1% and the noise
  // to about 0.25%.
  b.NoiseBurst(0, 0.05, 0.6f, 6000, 120, 1);
  b.Tone(0, 0.05, 1800, 0.8f, 90);
  return b.Done("tap", 0.7f);
}

AudioClipPtr AudioSynth::UnlockCar() {
  Buffer b(0.6);
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  // Each note starts 0.08 s after the last but is shortened by the same amount, so all four ring
  // on and end together at 0.6 s.
  for (int i = 0; i < 4; ++i) b.Tone(i * 0.08, 0.6 - i * 0.08, Note(notes[i]), 0.5f, 6, 3);
  return b.Done("unlock_car");
}

AudioClipPtr AudioSynth::WinJingle() {
  Buffer b(1.0);
  const int notes[] = {3, 7, 10};
  for (int i = 0; i < 3; ++i) b.Tone(i * 0.12, 0.2, Note(notes[i]), 0.5f, 10, 3);
  // 0.36 s is where a fourth note would fall in the 0.12 s rhythm, so the held note continues the
  // run.
  const size_t a = static_cast<size_t>(0.36 * kRate);
  for (size_t i = a; i < b.n(); ++i) {  // the held top note with a little vibrato
    const double t = Buffer::T(i - a);
    const double hz = Note(15) * (1.0 + 0.006 * std::sin(2 * kPi * 5.5 * t));
    const double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t);
    b.s[i] += static_cast<float>(0.6 * env * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)));
  }
  return b.Done("success");
}

AudioClipPtr AudioSynth::SpecialOffer() {
  Buffer b(0.7);
  const int notes[] = {22, 27, 31, 34, 39};
  for (int i = 0; i < 5; ++i) b.Tone(i * 0.06, 0.4, Note(notes[i]), 0.35f, 9);
  return b.Done("special_offer", 0.8f);
}

AudioClipPtr AudioSynth::RocksBreak() {
  Buffer b(0.6);
  b.NoiseBurst(0, 0.6, 1.f, 700, 7, 2);
  b.Tone(0, 0.4, 70, 0.8f, 9, 2);
  // Noise is indexed by position in the buffer, so overlapping bursts with one seed would add
  // identical samples; a seed per burst keeps them independent.
  for (int i = 1; i < 5; ++i) b.NoiseBurst(i * 0.07, 0.15, 0.5f, 1500, 30, 10 + i);
  return b.Done("rocks_break");
}

AudioClipPtr AudioSynth::OpenChest() {
  Buffer b(0.8);
  const size_t creak = static_cast<size_t>(0.35 * kRate);
  double phase = 0;
  for (size_t i = 0; i < creak; ++i) {  // a rubbing sawtooth sweeping up
    const double t = Buffer::T(i);
    // Phase is summed in cycles, sample by sample, so the pitch can glide from 180 to 320 Hz over
    // 0.35 s without jumps in the wave.
    phase += (180 + 400 * t) / kRate;
    // The fraction of the current cycle, stretched from [0, 1) to [-1, 1), gives the sawtooth.
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    b.s[i] += static_cast<float>(0.3 * saw * (0.6 + 0.4 * std::sin(2 * kPi * 23 * t)) * std::min(1.0, t / 0.02));
  }
  b.Tone(0.33, 0.47, Note(27), 0.6f, 5, 2);
  b.Tone(0.36, 0.44, Note(31), 0.4f, 5, 2);
  return b.Done("open_chest");
}

AudioClipPtr AudioSynth::Coin() {
  Buffer b(0.3);
  b.Tone(0, 0.08, 1568, 0.6f, 20);
  b.Tone(0.06, 0.24, 2093, 0.7f, 12);
  return b.Done("coin");
}

AudioClipPtr AudioSynth::ChainSnap() {
  Buffer b(0.5);
  b.NoiseBurst(0, 0.08, 1.f, 9000, 60, 3);
  const double partials[] = {1210, 1870, 2630, 3410};  // inharmonic: metal
  // Higher partials decay faster, at rates from 9 to 15, and each starts 5 ms after the one
  // before.
  for (int i = 0; i < 4; ++i) b.Tone(0.005 * i, 0.45, partials[i], 0.3f, 9 + i * 2);
  for (int i = 0; i < 6; ++i) b.NoiseBurst(0.08 + i * 0.05, 0.05, 0.25f, 5000, 80, 20 + i);
  return b.Done("chain");
}

AudioClipPtr AudioSynth::EngineRev() {
  Buffer b(0.8);
  double phase = 0;
  for (size_t i = 0; i < b.n(); ++i) {
    const double t = Buffer::T(i);
    // Half a sine arch over the clip: 55 Hz at the start, 145 Hz at 0.4 s and back to 55 Hz at the
    // end.
    const double hz = 55 + 90 * std::sin(kPi * std::min(1.0, t / 0.8));
    phase += hz / kRate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    // Full level from 0.03 s to 0.65 s, then a straight fall to zero at 0.8 s.
    const double env = std::min(1.0, t / 0.03) * (t > 0.65 ? std::max(0.0, (0.8 - t) / 0.15) : 1.0);
    b.s[i] += static_cast<float>(env * (0.6 * saw + 0.15 * Noise(static_cast<uint32_t>(i), 4)));
  }
  return b.Done("engine", 0.75f);
}

AudioClipPtr AudioSynth::KeyCollect() {
  Buffer b(0.35);
  double phase = 0;
  for (size_t i = 0; i < b.n(); ++i) {
    const double t = Buffer::T(i);
    // Rises one octave, from 880 to 1760 Hz, in 0.2 s and then stays there; the tone added below
    // enters as the glide ends.
    phase += (880 * std::pow(2.0, std::min(1.0, t / 0.2))) / kRate;
    const double env = std::min(1.0, t / 0.005) * std::exp(-6 * t);
    b.s[i] += static_cast<float>(env * std::sin(2 * kPi * phase));
  }
  b.Tone(0.2, 0.15, 1760 * 1.5, 0.3f, 15);
  return b.Done("key_collect", 0.8f);
}

AudioClipPtr AudioSynth::Crash() {
  Buffer b(0.9);
  b.Tone(0, 0.3, 50, 1.f, 12, 2);
  b.NoiseBurst(0, 0.9, 0.9f, 3000, 5, 5);
  b.NoiseBurst(0.05, 0.3, 0.4f, 8000, 15, 6);
  return b.Done("crash");
}

AudioClipPtr AudioSynth::WoodBreak() {
  Buffer b(0.6);
  for (int i = 0; i < 4; ++i) {
    b.Tone(i * 0.06, 0.2, 280 + 40 * i, 0.5f, 25, 2);
    b.NoiseBurst(i * 0.06, 0.2, 0.6f, 2500, 25, 30 + i);
  }
  b.NoiseBurst(0.25, 0.35, 0.3f, 4000, 10, 40);
  return b.Done("woods_destroy");
}

AudioClipPtr AudioSynth::Whoosh() {
  Buffer b(0.5);
  double y = 0;
  for (size_t i = 0; i < b.n(); ++i) {
    const double t = Buffer::T(i);
    const double cutoff = 300 + 3000 * std::sin(kPi * t / 0.5);
    // The filter is written out here because its cutoff moves with each sample, from 300 Hz up to
    // 3300 Hz and back, whereas NoiseBurst takes a fixed one.
    const double k = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    y += k * (Noise(static_cast<uint32_t>(i), 7) - y);
    // The same half sine shapes the loudness, so the rush is strongest when it is brightest.
    b.s[i] += static_cast<float>(std::sin(kPi * t / 0.5) * y);
  }
  return b.Done("whoosh", 0.7f);
}

AudioClipPtr AudioSynth::FailTone() {
  Buffer b(0.8);
  b.Tone(0, 0.35, Note(0), 0.6f, 3, 3);
  // The lower note enters 0.05 s before the first one ends, so there is no gap between them.
  b.Tone(0.3, 0.5, Note(-5), 0.6f, 3, 3);
  return b.Done("fail");
}

AudioClipPtr AudioSynth::CountdownBeep() {
  Buffer b(0.16);
  for (size_t i = 0; i < b.n(); ++i) {
    const double t = Buffer::T(i);
    // The sign of a sine gives the square wave; the tone added afterwards doubles its frequency.
    const double sq = std::sin(2 * kPi * 660 * t) > 0 ? 1.0 : -1.0;
    b.s[i] += static_cast<float>(0.5 * sq * std::min(1.0, t / 0.003) * std::exp(-9 * t));
  }
  b.Tone(0, 0.16, 1320, 0.2f, 14);
  return b.Done("countdown", 0.6f);
}

AudioClipPtr AudioSynth::GoBeep() {
  Buffer b(0.45);
  for (size_t i = 0; i < b.n(); ++i) {
    const double t = Buffer::T(i);
    const double sq = std::sin(2 * kPi * 990 * t) > 0 ? 1.0 : -1.0;
    b.s[i] += static_cast<float>(0.45 * sq * std::min(1.0, t / 0.003) * std::exp(-4 * t));
  }
  b.Tone(0, 0.45, 1980, 0.25f, 6);
  return b.Done("go", 0.7f);
}

AudioClipPtr AudioSynth::CoinTick() {
  Buffer b(0.06);
  b.Tone(0, 0.06, 2637, 0.7f, 60);
  b.Tone(0, 0.06, 3951, 0.3f, 80);
  return b.Done("coin_tick", 0.45f);
}

AudioClipPtr AudioSynth::VerdictSting(int level) {
  // Keeps the index into kNames and the step count in range: -1 is treated as 0 and 7 as 2.
  level = std::clamp(level, 0, 2);
  static const char* const kNames[] = {"verdict_best", "verdict_good", "verdict_ok"};
  const int steps = 4 - level;  // the better the verdict, the higher the run climbs
  // The clip grows with the run: four steps take 0.46 s and two take 0.32 s. The last note is cut
  // by the buffer's end.
  Buffer b(0.18 + 0.07 * steps);
  const int notes[] = {3, 7, 10, 15};
  for (int i = 0; i < steps; ++i) b.Tone(i * 0.07, 0.3, Note(notes[i] + 12), 0.45f, 9, 2);
  return b.Done(kNames[level], 0.75f);
}

AudioClipPtr AudioSynth::ChainStrainLoop() {
  // Partials with whole cycles in half a second; the creak is a rubbing pulse at 12 Hz (6 cycles).
  Buffer b(0.5);
  const size_t n = b.n();
  for (size_t i = 0; i < n; ++i) {
    const double t = Buffer::T(i);
    // In 0.5 s these partials make 310, 467 and 733 cycles, so each ends where it began. A changed
    // frequency must stay a multiple of 2 Hz to keep the seam.
    const double whine = 0.5 * std::sin(2 * kPi * 620 * t) + 0.3 * std::sin(2 * kPi * 934 * t + 0.7) +
                         0.15 * std::sin(2 * kPi * 1466 * t + 1.3);
    // Cubing narrows the peaks, so the creak comes as short pulses with quiet between them.
    const double pulse = std::pow(0.5 + 0.5 * std::sin(2 * kPi * 12 * t), 3.0);
    const double grit = Noise(static_cast<uint32_t>(i % 1102), 9) * 0.35 * pulse;
    b.s[i] = static_cast<float>((0.55 + 0.45 * pulse) * whine + grit);
  }
  float m = 0;
  for (float v : b.s) m = std::max(m, std::fabs(v));
  for (float& v : b.s) v *= 0.7f / m;
  return AudioClip::FromSamples("chain_strain", std::move(b.s), kRate, 1);
}

AudioClipPtr AudioSynth::EngineLoop() {
  // Every partial completes whole cycles in one second, and the rumble repeats with the loop.
  Buffer b(1.0);
  const size_t n = b.n();
  for (size_t i = 0; i < n; ++i) {
    const double t = Buffer::T(i);
    double v = 0.6 * std::sin(2 * kPi * 55 * t) + 0.35 * std::sin(2 * kPi * 110 * t + 0.5) +
               0.2 * std::sin(2 * kPi * 165 * t + 1.1) + 0.1 * std::sin(2 * kPi * 220 * t + 2.0);
    v *= 0.8 + 0.2 * std::sin(2 * kPi * 11 * t);  // firing pulses
    // The noise repeats every 2205 samples, exactly ten times in the 22050-sample loop, so it also
    // joins at the seam.
    v += 0.05 * Noise(static_cast<uint32_t>(i % 2205), 8);
    b.s[i] = static_cast<float>(v);
  }
  float m = 0;
  for (float v : b.s) m = std::max(m, std::fabs(v));
  for (float& v : b.s) v *= 0.8f / m;
  return AudioClip::FromSamples("engine_loop", std::move(b.s), kRate, 1);
}

float AudioSynth::EnginePitch(float rpm, float idleRpm, float maxPitch) {
  if (idleRpm <= 0.f) return 1.f;
  // 1800 rpm over an idle of 900 gives pitch 2, and a stalled engine gives 0.5. maxPitch must be
  // at least 0.5, because std::clamp needs ordered bounds.
  return std::clamp(rpm / idleRpm, 0.5f, maxPitch);
}

std::vector<AudioClipPtr> AudioSynth::GameEffects() {
  return {Tap(),  UnlockCar(), WinJingle(), SpecialOffer(), RocksBreak(), OpenChest(),
          Coin(), ChainSnap(), EngineRev(), KeyCollect(),   Crash(),      WoodBreak()};
}

}  // namespace engine
