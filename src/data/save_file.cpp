/*
 * Turns a player's record into enciphered text and back. Reading has two stages, deciphering and
 * then parsing, and either can end with no result and a reason in `error`.
 */
#include "data/save_file.h"

#include "core/security.h"
#include "platform/storage/files.h"

namespace Kelu::SaveFile {

std::string Encode(const UserData& data, std::string_view passphrase) {
  return Security::Encrypt(data.ToJson(), passphrase);
}

std::optional<std::string> Decipher(std::string_view envelope, std::string_view passphrase, std::string* error) {
  try {
    return Security::Decrypt(envelope, passphrase);
  } catch (const SecurityError& e) {
    // The exception stops here, so callers see only an empty result; `error` is optional and may
    // be null.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<UserData> Decode(std::string_view envelope, std::string_view passphrase, std::string* error,
                               std::vector<std::string>* lost) {
  auto json = Decipher(envelope, passphrase, error);
  if (!json) return std::nullopt;
  // A wrong passphrase that slips past the padding check lands here as garbage text.
  return UserData::FromJson(*json, error, lost);
}

bool Write(const std::filesystem::path& file, const UserData& data, std::string_view passphrase) {
  // The whole envelope is built in memory before the write begins.
  return eng::storage::writeAtomic(file, Encode(data, passphrase));
}

}  // namespace Kelu::SaveFile
