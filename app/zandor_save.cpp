// zandor-save: reads and writes the game's save file, for support and tests.
//   zandor-save decode [--passphrase P] FILE        prints the record's JSON
//   zandor-save encode [--passphrase P] FILE < JSON  writes the record as a save file
// Exit status: 0 done, 1 the file or input could not be used, 2 bad command line.
#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/build_settings.h"
#include "data/save_file.h"
#include "platform/storage/files.h"

namespace {

constexpr const char* kUsage =
    "usage: zandor-save decode [--passphrase P] FILE\n"
    "       zandor-save encode [--passphrase P] FILE < record.json\n"
    "\n"
    "decode  prints the JSON record held in the save file FILE\n"
    "encode  reads a JSON record on standard input and writes it to FILE as a save file,\n"
    "        in the form the game writes (members in order, missing ones at their defaults)\n"
    "--passphrase P  the cipher passphrase (default: this build's)\n";

int Fail(const std::string& message) {
  std::cerr << "zandor-save: " << message << "\n";
  return 1;
}

int Usage(const std::string& message) {
  std::cerr << "zandor-save: " << message << "\n" << kUsage;
  return 2;
}

int Decode(const std::string& file, const std::string& passphrase) {
  auto text = eng::storage::readText(file);
  if (!text) return Fail("cannot read " + file);
  std::string error;
  auto json = Kelu::SaveFile::Decipher(*text, passphrase, &error);
  if (!json)
    return Fail(file + " cannot be deciphered: " + error +
                " (a file from a build with another passphrase needs --passphrase)");
  std::vector<std::string> lost;
  if (!Kelu::UserData::FromJson(*json, &error, &lost))
    return Fail(file + " deciphers, but holds no save record (" + error + "): wrong passphrase or damaged file");
  // The game still loads such a record; say what it does not take from it.
  for (const std::string& what : lost) std::cerr << "zandor-save: note: " << file << ": " << what << "\n";
  std::cout << *json << "\n";
  return std::cout.flush() ? 0 : Fail("cannot write to standard output");
}

int Encode(const std::string& file, const std::string& passphrase) {
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) return Fail("cannot read standard input");
  std::string error;
  std::vector<std::string> lost;
  auto record = Kelu::UserData::FromJson(input, &error, &lost);
  if (!record) return Fail("standard input is not a save record: " + error);
  // Written as it is, such a member would silently become its default.
  if (!lost.empty()) return Fail("standard input holds a member the game cannot use: " + lost.front());
  try {
    if (!Kelu::SaveFile::Write(file, *record, passphrase)) return Fail("cannot write " + file);
  } catch (const std::exception& e) {
    return Fail(std::string("cannot encipher the record: ") + e.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command, file, passphrase = Kelu::BuildSettings::PASSPHASE;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--passphrase") {
      if (++i == argc) return Usage("--passphrase needs a value");
      passphrase = argv[i];
    } else if (arg.starts_with("--passphrase=")) {
      passphrase = std::string(arg.substr(13));
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + std::string(arg));
    } else if (command.empty()) {
      command = arg;
    } else if (file.empty()) {
      file = arg;
    } else {
      return Usage("unexpected argument " + std::string(arg));
    }
  }
  if (command.empty()) return Usage("no command given");
  if (file.empty()) return Usage("no FILE given");
  if (command == "decode") return Decode(file, passphrase);
  if (command == "encode") return Encode(file, passphrase);
  return Usage("unknown command " + command);
}
