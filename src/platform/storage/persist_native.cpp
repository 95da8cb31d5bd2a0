// Native files are on the disk once written and renamed; nothing more to copy anywhere.
#include "platform/storage/persist.h"

namespace eng::storage {

void mountPersistent(const std::filesystem::path&) {}
bool persistentReady() { return true; }
void onFileCommitted(const std::filesystem::path&) {}
void flushPersistent() {}
int persistentFlushesDone() { return 0; }

}  // namespace eng::storage
