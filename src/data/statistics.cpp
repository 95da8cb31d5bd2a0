/*
 * Mirrors two preference values in memory: waking reads both, and each setter updates the field
 * and the store together.
 */
#include "data/statistics.h"

#include "platform/storage/key_value_store.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"

namespace Kelu {
namespace {

eng::storage::KeyValueStore& Store() { return eng::Runtime::current().services().preferences(); }

}  // namespace

void Statistics::awake() {
  // The flag is stored as an integer; a missing key reads as 0, meaning not shown.
  ratingRequestShown = Store().getInt(RATING_REQUEST_SHOWN, 0) > 0;
  playCount = Store().getInt(PLAY_COUNT, 0);
}

void Statistics::SetPlayCount(int32_t value) {
  playCount = value;
  Store().setInt(PLAY_COUNT, value);
}

void Statistics::SetRatingRequestShown(bool shown) {
  ratingRequestShown = shown;
  Store().setInt(RATING_REQUEST_SHOWN, shown ? 1 : 0);
}

}  // namespace Kelu
