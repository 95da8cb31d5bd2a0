#pragma once
// A fresh directory under the system temp folder for one test, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"

class TempDirTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zandor-storage-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      if (level != eng::log::Level::Info) warnings_.emplace_back(line);
    });
  }
  void TearDown() override {
    eng::log::setSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Names in the directory, to spot temporary files left behind.
  std::vector<std::string> listing(const std::filesystem::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
  std::vector<std::string> warnings_;
};
