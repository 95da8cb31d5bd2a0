#pragma once
// Readable full type names ("Kelu.Profile") for logs and object names.
#include <string>
#include <typeinfo>

namespace eng {

std::string demangle(const char* mangled);

// "ns::Type" becomes "ns.Type", as the game names its service objects.
std::string dottedTypeName(const std::type_info& type);

template <class T>
const std::string& typeName() {
  static const std::string name = dottedTypeName(typeid(T));
  return name;
}

}  // namespace eng
