#pragma once
// The preferences store: integers and floats by key, kept in one JSON object in a file
// (prefs.json in the data directory), rewritten atomically on every change.
//
// Types are kept apart, as in the mainstream engines: an int is written as 3, a float always
// with a fraction or exponent (3.0, 0.7, 1e+20). getFloat of a key holding an int gives the
// default; getInt of a key holding a float gives it only when the float is not a whole number
// (other writers store 0 as 0.0). Setting a key replaces its value and its type.
// A missing file is an empty store. A damaged one is moved aside (prefs.json.bad, the last few
// kept) and the store keeps every entry that was still whole, written back at once, with a
// warning. Entries that are not numbers, or ints outside 32 bits, are dropped on load with one
// warning.
// Main thread only. Given a FileWriter, the store hands it each change and returns at once.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng::storage {

class FileWriter;

inline constexpr const char* kPrefsFileName = "prefs.json";
// A damaged preferences file is kept as prefs.json.bad, the ones before it as .bad.1 ... .bad.4.
inline constexpr const char* kDamagedSuffix = ".bad";
inline constexpr int kDamagedKept = 5;

class KeyValueStore {
 public:
  using Value = std::variant<int, float>;
  using Entries = std::map<std::string, Value, std::less<>>;

  // Loads `file` at once. Two stores on one file would overwrite each other's keys: the game
  // uses the engine's (Services::preferences()), tests make their own on files of their own.
  // `writer` (optional, outliving the store) writes the changes; without one they are written at once.
  explicit KeyValueStore(std::filesystem::path file, FileWriter* writer = nullptr);

  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  bool hasKey(std::string_view key) const;

  void setInt(std::string_view key, int value);
  // NaN and infinities have no JSON form: they are refused with a warning.
  void setFloat(std::string_view key, float value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes the file now and waits for it (the setters already write); false when the write failed.
  bool save();

  const std::filesystem::path& file() const { return file_; }
  const Entries& entries() const { return entries_; }

  // The text form and back. parse gives nothing when the text is not a JSON object and
  // counts the entries it had to drop in `dropped`.
  static std::string serialize(const Entries& entries);
  static std::optional<Entries> parse(std::string_view text, size_t* dropped = nullptr);
  // The entries of a damaged text that are still whole, each a 32-bit int or a float.
  static Entries salvage(std::string_view text);

 private:
  void changed();

  std::filesystem::path file_;
  FileWriter* writer_;
  Entries entries_;
  bool writeFailureLogged_ = false;
};

}  // namespace eng::storage
