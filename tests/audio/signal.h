#pragma once
// Measurements on rendered sound: where it sounds, its pitch and the strength of single tones.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

namespace audiotest {

struct Range {
  std::size_t first = 0;
  std::size_t last = 0;  // one past the last loud sample
  bool empty() const { return last <= first; }
  std::size_t size() const { return empty() ? 0 : last - first; }
};

inline Range soundingRange(std::span<const float> x, float threshold = 0.02f) {
  Range r;
  auto loud = [threshold](float v) { return std::fabs(v) > threshold; };
  auto first = std::find_if(x.begin(), x.end(), loud);
  if (first == x.end()) return r;
  auto last = std::find_if(x.rbegin(), x.rend(), loud);
  r.first = static_cast<std::size_t>(first - x.begin());
  r.last = static_cast<std::size_t>(x.rend() - last);
  return r;
}

inline float peak(std::span<const float> x) {
  float p = 0.f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

inline double rms(std::span<const float> x) {
  if (x.empty()) return 0.0;
  double sum = 0.0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

// Frequency of a single tone from its rising zero crossings, placed between samples.
inline double frequency(std::span<const float> x, int rate) {
  double firstCrossing = -1.0, lastCrossing = -1.0;
  int crossings = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0.f && x[i] >= 0.f) {
      const double at = static_cast<double>(i - 1) + x[i - 1] / static_cast<double>(x[i - 1] - x[i]);
      if (crossings == 0) firstCrossing = at;
      lastCrossing = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * rate / (lastCrossing - firstCrossing);
}

// Amplitude of the sine at `hz` in x (one bin of a discrete Fourier transform). Exact for tones
// that fit a whole number of cycles in the window.
inline double amplitudeAt(std::span<const float> x, double hz, int rate) {
  double re = 0.0, im = 0.0;
  const double w = 2.0 * std::numbers::pi * hz / rate;
  for (std::size_t k = 0; k < x.size(); ++k) {
    re += x[k] * std::cos(w * static_cast<double>(k));
    im -= x[k] * std::sin(w * static_cast<double>(k));
  }
  return 2.0 * std::hypot(re, im) / static_cast<double>(x.size());
}

// Every `stride`-th sample starting at `offset`: one channel of interleaved data.
template <class T>
std::vector<float> channel(std::span<const T> interleaved, int stride, int offset, float scale = 1.f) {
  std::vector<float> out;
  for (std::size_t i = static_cast<std::size_t>(offset); i < interleaved.size(); i += static_cast<std::size_t>(stride))
    out.push_back(static_cast<float>(interleaved[i]) * scale);
  return out;
}

}  // namespace audiotest
