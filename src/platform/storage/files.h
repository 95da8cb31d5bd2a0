#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::storage {

// The whole file; nothing when it is missing, not a regular file or unreadable.
std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& file);
// As readBytes, as text; a leading UTF-8 byte-order mark is dropped, as text readers do.
std::optional<std::string> readText(const std::filesystem::path& file);

// Replaces `file` with exactly `data`: writes a temporary file in the same directory, flushes
// it to the disk, then renames it over the target. Readers and crashes see the old content or
// the new one, never a mix. The directory must exist. An existing file keeps its permissions.
// False on any failure, which leaves the old file untouched and no temporary file behind.
bool writeAtomic(const std::filesystem::path& file, std::span<const uint8_t> data);
bool writeAtomic(const std::filesystem::path& file, std::string_view text);

// Appends `text` to `file`, creating it. Only ever a regular file at that very path: never
// through a symbolic link, never into a pipe or device. False when nothing was written.
bool appendToFile(const std::filesystem::path& file, std::string_view text);

// Removes the temporary files that writeAtomic leaves in `dir` when its process is killed or
// loses power mid-write: those of processes that no longer run, and this process's own (call it
// when none of its writes is under way). Another running process's are left alone. Returns how
// many were removed.
int removeStaleTemporaries(const std::filesystem::path& dir);

// Moves a damaged `file` out of the way to `file` + `suffix`, for support. The files kept aside
// before move on to `suffix`.1, `suffix`.2, ... so that one damage never overwrites the last:
// at most `keep` are kept, the newest without a number, the oldest dropped. The new name, or
// nothing (the reason in `error`) when the file could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file, std::string_view suffix, int keep,
                                               std::string* error = nullptr);

}  // namespace eng::storage
