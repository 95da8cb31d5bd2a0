#pragma once
// The cross-promotion's configuration: {"items": [ ... ]}, each item an object with the string
// keys "id", "packageName", "storeUrl", "file", "url", "title", "incentiveText" and the integer
// keys "version" and "priority". Absent keys (or values of another type) leave the field empty
// or 0; other keys are ignored.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/mini_xpromo_item.h"

namespace Kelu {

struct MiniXPromoList {
  std::vector<std::shared_ptr<MiniXPromoItem>> items;

  // Nothing when the text is not a JSON object.
  static std::optional<MiniXPromoList> Parse(std::string_view json);
  std::string ToJson() const;
};

}  // namespace Kelu
