#pragma once
// Wall-clock local date and time, to the second, as the save file keeps it. The text form is
// "YYYY-MM-DDThh:mm:ss" with no zone: the value is what the player's clock showed.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Kelu {

using LocalTime = std::chrono::local_seconds;

LocalTime LocalNow();
std::string FormatLocalTime(LocalTime time);
// Nothing unless the text is a valid date and time in the form above, optionally followed by
// fractional seconds (".123") and a zone ("Z", "+02:00", "-0530"), as other writers put it. The
// fraction is dropped and so is the zone: the clock time is kept as the text shows it.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

}  // namespace Kelu
