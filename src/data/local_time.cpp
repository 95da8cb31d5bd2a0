/*
 * Converts between local clock time, held as a count of seconds without a zone, and its text form.
 * Formatting and parsing mirror each other for four-digit years, so a time that was written reads
 * back as the same value. Neither applies a zone offset.
 */
#include "data/local_time.h"

#include <cstdio>
#include <ctime>

namespace Kelu {
namespace {

using namespace std::chrono;

// Reads exactly `width` decimal digits at `pos`.
bool digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  // The caller must make sure that pos + width lies within the text, as nothing here checks it.
  // Signs and spaces are refused.
  out = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

LocalTime LocalNow() {
  const std::time_t now = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return LocalTime{seconds{now}};  // UTC at worst
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       static_cast<unsigned>(local.tm_mday)};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string FormatLocalTime(LocalTime time) {
  // Rounding down keeps times before 1970 on the right day: -1 second is 1969-12-31 at 23:59:59,
  // where truncation would give 1970-01-01 and a negative clock.
  const local_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{time - day};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buffer;
}

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
  // 0123456789012345678
  // YYYY-MM-DDThh:mm:ss
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, s;
  if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) || !digits(text, 11, 2, h) ||
      !digits(text, 14, 2, mi) || !digits(text, 17, 2, s))
    return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // The calendar check knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

  std::string_view rest = text.substr(19);
  if (!rest.empty() && rest[0] == '.') {
    std::size_t n = 1;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
    // A dot with no digit after it makes the whole text invalid.
    if (n == 1) return std::nullopt;
    rest.remove_prefix(n);
  }
  if (rest == "Z") {
    rest = {};
  } else if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    // +hh, +hhmm or +hh:mm
    int zh = 0, zm = 0;
    // The length picks the form: 3 for +hh, 5 for +hhmm, 6 for +hh:mm. The minutes start at index
    // 4 after a colon, otherwise at 3, and the length test runs first so that digits stays within
    // bounds.
    const bool colon = rest.size() == 6 && rest[3] == ':';
    if (!(rest.size() == 3 || rest.size() == 5 || colon) || !digits(rest, 1, 2, zh) ||
        (rest.size() > 3 && !digits(rest, colon ? 4 : 3, 2, zm)) || zh > 23 || zm > 59)
      return std::nullopt;
    rest = {};
  }
  if (!rest.empty()) return std::nullopt;
  return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace Kelu
