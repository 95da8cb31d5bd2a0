/*
 * Turns floats into short text, either rounded to hundredths for display or with just enough
 * digits to read back unchanged.
 */
#include "dev/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Kelu {

std::size_t FormatTwoDecimals(char* out, std::size_t size, float value) {
  if (size == 0) return 0;
  if (!std::isfinite(value)) {
    const int n = std::snprintf(out, size, "%g", static_cast<double>(value));
    return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1);
  }
  // Rounded on the float's own value, so 0.125 shows as 0.13 and 0.7f (0.69999...) as 0.7.
  const double hundredths = std::round(static_cast<double>(value) * 100.0);
  // The sign is taken after rounding, so -0.001 shows as "0" and not "-0".
  const bool negative = hundredths < 0.0;
  const auto magnitude = static_cast<uint64_t>(std::fabs(hundredths));
  const uint64_t whole = magnitude / 100, fraction = magnitude % 100;
  const char* sign = negative ? "-" : "";
  int n = 0;
  // 100 hundredths give "1", 150 give "1.5" and 105 give "1.05", where the padding keeps the zero.
  if (fraction == 0)
    n = std::snprintf(out, size, "%s%llu", sign, static_cast<unsigned long long>(whole));
  else if (fraction % 10 == 0)
    n = std::snprintf(out, size, "%s%llu.%llu", sign, static_cast<unsigned long long>(whole),
                      static_cast<unsigned long long>(fraction / 10));
  else
    n = std::snprintf(out, size, "%s%llu.%02llu", sign, static_cast<unsigned long long>(whole),
                      static_cast<unsigned long long>(fraction));
  // snprintf reports the full length even when the text was cut, so the result is limited to what
  // the buffer holds.
  return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1);
}

std::string TwoDecimals(float value) {
  char buffer[32];
  const std::size_t n = FormatTwoDecimals(buffer, sizeof buffer, value);
  return std::string(buffer, n);
}

std::string ShortestFloat(float value) {
  char buffer[32];
  // Nine significant digits are enough for any float, so the loop ends with a faithful text; NaN
  // never compares equal and simply runs to the last precision.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace Kelu
