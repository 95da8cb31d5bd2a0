#pragma once
// The one way a test boots the game's engine: the virtual clock, the screen, seed and sound the
// test chooses, and the outside services it describes. What the description leaves empty gets
// the desktop service, and the data directory is a fresh folder of the test's own unless the test
// names another; files are written at once, not on a background thread. Describe (options, services()), then boot();
// nothing is left behind for the next test to reset.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/common/engine.h"
#include "platform/scene/runtime.h"
#include "platform/storage/file_writer.h"
#include "support/temp_folder.h"

class TestWorld {
 public:
  explicit TestWorld(const std::string& name = "zandor-test") : folder_(name) {}
  ~TestWorld() { end(); }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  eng::EngineOptions options;
  eng::ServicesDef& services() { return options.services; }

  // Makes the engine from the description.
  eng::Engine& boot() {
    eng::EngineOptions made = options;
    if (!made.services.dataDirectory) made.services.dataDirectory = folder_.path();
    // Files are on disk when the frame that wrote them ends, unless the test asks for the
    // background writer itself.
    if (!made.services.files)
      made.services.files =
          std::make_shared<eng::storage::FileWriter>(eng::storage::FileWriter::Options{.threaded = false});
    engine_ = std::make_unique<eng::Engine>(std::move(made));
    return *engine_;
  }
  // Ends the engine, as quitting the app does, and boots a new one on the same description and files.
  eng::Engine& restart() {
    end();
    return boot();
  }
  void end() { engine_.reset(); }
  bool booted() const { return engine_ != nullptr; }

  eng::Engine& engine() { return *engine_; }
  eng::Runtime& rt() { return engine_->runtime(); }
  // The folder the engine keeps its files in.
  const std::filesystem::path& dataDir() const {
    return options.services.dataDirectory ? *options.services.dataDirectory : folder_.path();
  }
  // The test's own folder (data files, or assets of its own beside them).
  const TempFolder& folder() const { return folder_; }

  void frame(float dt) { engine_->frame(dt); }
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

 private:
  TempFolder folder_;  // outlives the engine, which writes its last files on the way out
  std::unique_ptr<eng::Engine> engine_;
};
