// The outside services an engine is made with: each engine has its own, nothing carries over to
// the next, and the game reaches them through the running engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/host/common/engine.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_device.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/key_value_store.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The device is held by the test as well as by the first engine, so it outlives that engine and
// can be asked afterwards what reached it.
TEST(EngineServices, EachEngineRunsWithItsOwnDescriptionAndTheNextStartsAfresh) {
  TempFolder folder("zandor-services");
  auto device = std::make_shared<eng::DesktopDevice>();
  {
    // The block ends the first engine before the second is made, so Runtime::current() means one
    // engine at a time.
    eng::EngineOptions described;
    described.services.device = device;
    described.services.dataDirectory = folder / "first";
    eng::Engine engine(described);
    eng::Services& services = eng::Runtime::current().services();
    EXPECT_EQ(&services.device(), device.get());
    EXPECT_EQ(services.dataDirectory(), folder / "first");
    services.device().vibrate();
    // Written to the first folder; the second engine must not find this key.
    services.preferences().setInt("PlayCount", 3);
  }
  eng::EngineOptions plain;
  plain.services.dataDirectory = folder / "second";
  eng::Engine engine(plain);
  eng::Services& services = eng::Runtime::current().services();
  // Left out of the description: the desktop services, fresh ones.
  EXPECT_NE(&services.device(), device.get());
  EXPECT_NE(dynamic_cast<eng::DesktopDevice*>(&services.device()), nullptr);
  EXPECT_NE(dynamic_cast<eng::DesktopAdNetwork*>(&services.ads()), nullptr);
  EXPECT_EQ(services.dataDirectory(), folder / "second");
  EXPECT_FALSE(services.preferences().hasKey("PlayCount"));
  // Still the one vibration from the first engine.
  EXPECT_EQ(device->vibrations().size(), 1u);
}

// Making the services leaves the disk alone; asking for the directory creates it, with its missing
// parent.
TEST(EngineServices, TheDataDirectoryIsMadeOnFirstUseAndKeepsThePreferences) {
  TempFolder folder("zandor-services");
  const fs::path dir = folder / "nested" / "data";
  eng::ServicesDef def;
  def.dataDirectory = dir;
  eng::Services services(def);
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(services.dataDirectory(), dir);
  EXPECT_TRUE(fs::is_directory(dir));
  services.preferences().setInt("PlayCount", 2);
  // Two calls must give the same store, or values set through one could be missing from the other.
  EXPECT_EQ(&services.preferences(), &services.preferences());
  // The file is read back below by a separate store, which would miss the value if the write were
  // still waiting.
  services.files().flush();  // written off the caller's thread
  EXPECT_EQ(eng::storage::KeyValueStore(dir / eng::storage::kPrefsFileName).getInt("PlayCount"), 2);
}

// The statement runs in a child process, whose error output must match the text.
TEST(EngineServicesDeathTest, ARuntimeMadeOnItsOwnHasNoServicesAndSaysSo) {
  EXPECT_DEATH(
      {
        eng::Runtime runtime;
        runtime.services();
      },
      "This runtime has no outside services");
}

}  // namespace
