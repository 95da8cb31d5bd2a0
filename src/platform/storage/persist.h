#pragma once
// Keeping the data directory beyond the process. Natively the files are on the disk once
// written and these do nothing. In a browser the data directory is an in-memory copy of an
// IndexedDB store: it is loaded before the game starts, and every committed write is copied
// back at once, so that closing the tab right after a save loses nothing.
#include <filesystem>
#include <functional>

namespace eng::storage {

// Starts loading the persistent store into `dir` (made if missing). Native: ready at once.
void mountPersistent(const std::filesystem::path& dir);
// Whether the store's files are in `dir` yet (the game must not start before).
bool persistentReady();
// Called by the storage layer after a write replaced `file` completely (an atomic replace, a
// preferences write): a file under the persistent folder is copied to the store now.
void onFileCommitted(const std::filesystem::path& file);
// Lets a test see each commit: called by onFileCommitted, on the thread that wrote the file.
// Empty: nobody watches.
using CommitWatch = std::function<void(const std::filesystem::path&)>;
void watchCommits(CommitWatch watch);
// Copies the whole folder to the store now (the page is being hidden or closed).
void flushPersistent();
// Copies to the store that finished, for tests and the page's own checks.
int persistentFlushesDone();

}  // namespace eng::storage
