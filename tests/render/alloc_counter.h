#pragma once
// Counts operator new calls made by this thread while a scope is open, to check that steady
// frames do not allocate.
#include <cstdint>

namespace test_alloc {

int64_t count();

class Scope {
 public:
  Scope();
  ~Scope();
  int64_t allocations() const;

 private:
  int64_t start_;
};

}  // namespace test_alloc
