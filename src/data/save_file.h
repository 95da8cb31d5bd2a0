#pragma once
// The save file: one line, the cipher envelope of the record's JSON under the build's passphrase.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/user_data.h"

namespace Kelu::SaveFile {

// Where an unreadable save file is moved before a new player's file replaces it.
inline constexpr const char* BAD_SUFFIX = ".bad";
// How many unreadable save files are kept: save.dat.bad (the latest), save.dat.bad.1, ...
inline constexpr int BAD_KEPT = 5;

std::string Encode(const UserData& data, std::string_view passphrase);

// The enciphered JSON text; nothing (reason in `error`) when the envelope does not open.
std::optional<std::string> Decipher(std::string_view envelope, std::string_view passphrase,
                                    std::string* error = nullptr);
// The record; nothing (reason in `error`) when the envelope does not open or holds no record.
// Members the record could not use are described in `lost` (see UserData::FromJson).
std::optional<UserData> Decode(std::string_view envelope, std::string_view passphrase, std::string* error = nullptr,
                               std::vector<std::string>* lost = nullptr);

// Replaces the file atomically; false when the write failed (the old file is then untouched).
bool Write(const std::filesystem::path& file, const UserData& data, std::string_view passphrase);

}  // namespace Kelu::SaveFile
