#pragma once
// A fresh directory under the system temp folder for one test, removed afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "support/temp_folder.h"

class TempDirTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      if (level != eng::log::Level::Info) warnings_.emplace_back(line);
    });
  }
  void TearDown() override { eng::log::setSink(nullptr); }

  // Names in the directory, to spot temporary files left behind.
  std::vector<std::string> listing(const std::filesystem::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_{"zandor-storage"};
  const std::filesystem::path& dir_ = folder_.path();
  std::vector<std::string> warnings_;
};
