/*
 * Turns compiler-mangled type names into readable ones and swaps each "::" for a dot; when
 * demangling fails, the mangled text itself goes through the same swap.
 */
#include "platform/base/type_name.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace eng {

std::string demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string dottedTypeName(const std::type_info& type) {
  std::string name = demangle(type.name());
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

}  // namespace eng
