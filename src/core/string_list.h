#pragma once
// An authored list of strings on a scene object.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace Kelu {

class StringList : public eng::Component {
 public:
  int Count() const { return static_cast<int>(strings.size()); }
  // An index outside the list is an error that reaches the caller.
  const std::string& operator[](int index) const { return strings.at(static_cast<std::size_t>(index)); }

  std::vector<std::string> strings;
};

}  // namespace Kelu
