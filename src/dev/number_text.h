#pragma once
// Numbers as the developer tools show them, written into caller buffers so that a panel can
// refresh its texts without touching the heap.
#include <cstddef>
#include <string>

namespace Kelu {

// `value` with at most two decimals and no trailing zeros ("0.##"): 1/3 -> "0.33", 1 -> "1",
// 0.5 -> "0.5". Halves round away from zero. Returns the length written (always terminated).
std::size_t FormatTwoDecimals(char* out, std::size_t size, float value);
std::string TwoDecimals(float value);

// The shortest text that reads back as the same float: 0.7f -> "0.7", 5 -> "5".
std::string ShortestFloat(float value);

}  // namespace Kelu
