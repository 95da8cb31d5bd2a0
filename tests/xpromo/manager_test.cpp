// The cross-promotion manager switched on: where the configuration comes from, which cached
// videos are used, downloaded again or deleted, the order of the search, and the preparation of
// the chosen video.
#include "promo_fixture.h"

#include <map>

#include "platform/video/video_player.h"
#include "support/log_capture.h"

namespace promotest {
namespace {

// Runs the manager against a local HTTP server and a data folder that starts empty. A test stages
// what the manager will find, such as served files, cached files, a stored version or installed
// apps, then calls Init and lets Settle run frames until no routine or search is left. It then
// checks three sides: what the server was asked for, what lies on disk and which item can be
// shown. The tables call Fresh for each case, which empties the folder but keeps the server and
// its routes.
TEST_F(PromoTest, SwitchedOffNothingIsRequestedWrittenOrShown) {
  const std::string url = Serve({{"a", "a.mp4", "/a.mp4"}});
  server.route("/a.mp4", {200, "video"});
  manager->forceEnabled = false;
  manager->Init(url, 5);
  manager->PrepareVideo();
  // Resuming is a second way into a search, besides Init, so the switch has to hold there too.
  rt().setPaused(true);
  rt().setPaused(false);
  RunFor(1.0);
  EXPECT_FALSE(fs::exists(Cache()));
  EXPECT_EQ(server.requests("/config"), 0);
  EXPECT_EQ(manager->Web().RequestsSent(), 0);
  // The optional is empty only when the key is absent, so a stored 0 would fail here as well.
  EXPECT_FALSE(StoredVersion());

  // Even a search that found an item shows nothing once the switch is off.
  manager->forceEnabled = true;
  manager->Init(url, 5);
  Settle();
  ASSERT_EQ(Showable(), "a");
  // Switching off does not have to clear the item found above: ShowableOne and PrepareVideo answer
  // to the switch at the time of the call.
  manager->forceEnabled = false;
  EXPECT_EQ(manager->ShowableOne(), nullptr);
  manager->PrepareVideo();
  EXPECT_EQ(manager->videoState, VideoState::None);
  EXPECT_EQ(manager->ShowingOne(), nullptr);
}

TEST_F(PromoTest, ItemsWithoutAPositivePriorityAreDroppedAndStartNoSearch) {
  server.route("/a.mp4", {200, "video"});
  server.route("/b.mp4", {200, "video"});
  // The last two numbers of an entry are version and priority, so these items have priorities 0
  // and -3. Both are dropped from the list, which itself still exists, and no search begins.
  manager->Init(Serve({{"a", "a.mp4", "/a.mp4", 1, 0}, {"b", "b.mp4", "/b.mp4", 1, -3}}), 2);
  Settle();
  ASSERT_NE(manager->xpromoList, nullptr);
  EXPECT_TRUE(manager->xpromoList->items.empty());
  EXPECT_EQ(manager->state, State::None);
  EXPECT_EQ(server.requests("/a.mp4") + server.requests("/b.mp4"), 0);
  EXPECT_EQ(StoredVersion(), 2);  // the configuration itself was downloaded and kept
}

// The configuration asks for version 4 and the cache holds "old clip" with the case's version
// file. Only a whole number of at least 4 keeps the old clip, with blanks around it allowed: "
// 4\n" passes, "4x" and "4.0" do not. 99999999999 is above 2147483647, so it counts as unreadable
// rather than newer.
TEST_F(PromoTest, ACachedVideoIsUsedAsItIsOnlyInTheConfiguredVersionOrNewer) {
  struct Case {
    const char* name;
    std::optional<std::string> versionFile;  // nothing: no version file
    bool downloaded;
  };
  const Case cases[] = {
      {"older", "3", true},
      {"the same", "4", false},
      {"newer", "5", false},
      {"blanks around the number", " 4\n", false},
      {"no version file", std::nullopt, true},
      {"empty", "", true},
      {"not a number", "four", true},
      {"a number and more", "4x", true},
      {"a fraction", "4.0", true},
      {"beyond 32 bits", "99999999999", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    server.route("/clip.mp4", {200, "new clip"});
    // The server lives through all cases and its count goes on, so each case compares with the
    // count before it.
    const int before = server.requests("/clip.mp4");
    Put(Cache() / "clip.mp4", "old clip");
    if (c.versionFile) Put(Cache() / "clip.mp4.version", *c.versionFile);
    manager->Init(Serve({{"clip", "clip.mp4", "/clip.mp4", 4}}), 2);
    Settle();
    EXPECT_EQ(Showable(), "clip");
    EXPECT_EQ(server.requests("/clip.mp4") - before, c.downloaded ? 1 : 0);
    EXPECT_EQ(Read(Cache() / "clip.mp4"), c.downloaded ? "new clip" : "old clip");
    // A download writes the configured version, here "4". Without one the version file keeps its
    // exact text, so " 4\n" is not tidied to "4".
    EXPECT_EQ(Read(Cache() / "clip.mp4.version"), c.downloaded ? "4" : c.versionFile);
  }
}

TEST_F(PromoTest, WithoutAUsableDownloadAFirstStartTakesTheEmbeddedConfiguration) {
  struct Case {
    const char* name;
    LocalHttpServer::Reply reply;  // at "/config"; status 0: nothing listens
  };
  const Case cases[] = {
      {"nothing listens", {0, ""}},
      {"not found", {404, "missing"}},
      {"server error", {500, "{\"items\": []}"}},
      {"an answer that is no configuration", {200, "<html>maintenance</html>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Fresh empties the whole world folder, the assets in it included, so the embedded
    // configuration is written again for each case.
    Put(UseOwnAssets() / "XPromo/Mini/Config.json", Json({{"orchard", "orchard.mp4", ""}}));
    std::string url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/config";
    if (c.reply.status) {
      server.route("/config", c.reply);
      url = server.url("/config");
    }
    manager->Init(url, 3);
    Settle();
    EXPECT_EQ(Showable(), "orchard");
    EXPECT_EQ(manager->ShowableOne()->file, "XPromo/Mini/orchard.mp4");
    // Only the embedded configuration was written, not orchard.mp4. An embedded item counts as
    // available all the same; a missing file shows up only when the video is prepared.
    EXPECT_TRUE(manager->ShowableOne()->Available());
    EXPECT_TRUE(fs::is_directory(Cache()));
    // A failed download must leave neither file nor version behind. With 3 stored, the next start
    // for version 3 would take the cache as current and not ask the server again.
    EXPECT_FALSE(fs::exists(Cache() / "Config.json"));
    EXPECT_FALSE(StoredVersion());
  }
}

// No case may reach the server: either the stored version is at least the remote one, or there is
// no address, as with stored 2 and remote 9. What remains is the choice between cache and embedded
// configuration, and the embedded one wins when the cache cannot be parsed or its version is no
// newer. The entries have no video address, so no video download mixes in.
TEST_F(PromoTest, TheCachedConfigurationServesWhileItIsCurrentAndNewerThanTheEmbeddedOne) {
  struct Case {
    const char* name;
    int stored;
    int remote;
    bool withUrl;
    std::string cached;  // Config.json in the cache
    const char* shown;
  };
  const std::string cached = Json({{"cached", "cached.mp4", ""}});
  const Case cases[] = {
      {"stored 5, remote 5", 5, 5, true, cached, "cached"},
      {"stored 6, remote 5", 6, 5, true, cached, "cached"},
      {"no address", 2, 9, false, cached, "cached"},
      {"the cache is damaged", 5, 5, true, "{\"items\": [", "embedded"},
      {"the cache is no newer than the embedded one", 1, 1, true, cached, "embedded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Put(UseOwnAssets() / "XPromo/Mini/Config.json", Json({{"embedded", "embedded.mp4", ""}}));
    Put(Cache() / "Config.json", c.cached);
    Store().setInt(MiniXPromoManager::MINI_XPROMO_CONFIG_VERSION, c.stored);
    const int before = server.requests("/config");
    manager->Init(c.withUrl ? Serve({{"remote", "remote.mp4", ""}}) : "", c.remote);
    Settle();
    EXPECT_EQ(server.requests("/config") - before, 0);
    EXPECT_EQ(Showable(), c.shown);
    EXPECT_EQ(StoredVersion(), c.stored);
    // Falling back to the embedded configuration repairs nothing: the damaged text and its stored
    // version stay as they were.
    EXPECT_EQ(Read(Cache() / "Config.json"), c.cached);
  }
}

TEST_F(PromoTest, ANewConfigurationDeletesTheVideosOfTheItemsItNoLongerLists) {
  Put(Cache() / "Config.json", Json({{"a", "a.mp4", "/a.mp4"}, {"b", "b.mp4", "/b.mp4"}, {"e", "e.mp4", ""}}));
  for (const char* name : {"a.mp4", "b.mp4", "e.mp4"}) {
    Put(Cache() / name, std::string("clip ") + name);
    Put(Cache() / (std::string(name) + ".version"), "1");
  }
  // Stored 2 against remote 3 makes the manager download, which is what sets off the clean-up.
  Store().setInt(MiniXPromoManager::MINI_XPROMO_CONFIG_VERSION, 2);
  server.route("/c.mp4", {200, "clip c"});
  const std::string next = Json({{"b", "b.mp4", "/b.mp4", 1, 1}, {"c", "c.mp4", "/c.mp4", 1, 2}});
  server.route("/config", {200, next});
  manager->Init(server.url("/config"), 3);
  Settle();
  EXPECT_FALSE(fs::exists(Cache() / "a.mp4"));
  EXPECT_FALSE(fs::exists(Cache() / "a.mp4.version"));
  EXPECT_EQ(Read(Cache() / "b.mp4"), "clip b.mp4");
  EXPECT_EQ(Read(Cache() / "b.mp4.version"), "1");
  // A video that was embedded is never the cache's to delete.
  EXPECT_TRUE(fs::exists(Cache() / "e.mp4"));
  EXPECT_EQ(Read(Cache() / "Config.json"), next);
  EXPECT_EQ(StoredVersion(), 3);
  EXPECT_EQ(Showable(), "b");
  // b comes first by priority and its cached version 1 is the one asked for, so it needs no
  // download. The search stops there and never gets to c.
  EXPECT_EQ(server.requests("/b.mp4") + server.requests("/c.mp4"), 0);
}

TEST_F(PromoTest, FileNamesThatAreNoPlainNamesNeverReachOutsideTheCache) {
  const fs::path victim = Data() / "victim.txt";
  // Joining a folder with an absolute path yields that absolute path, so victim.string() would
  // leave the cache without any "..". The length 19 keeps the zero byte inside the string, which
  // would otherwise end at "clip". Config.json is a plain name, but it belongs to the cache's own
  // configuration.
  const std::vector<std::string> hostile = {"../victim.txt",
                                            victim.string(),
                                            "a/b",
                                            "..",
                                            ".",
                                            "",
                                            "..\\victim.txt",
                                            "sub/../../victim.txt",
                                            std::string("clip\0/../victim.txt", 19),
                                            "Config.json"};
  // The previous configuration names the same files; its clean-up must not follow them either.
  std::vector<Entry> previous, next;
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    const std::string id = "h" + std::to_string(i);
    previous.push_back({id, hostile[i], "/" + id});
    // The new ids differ from the old ones, so the old items count as no longer listed and come up
    // for deletion. Version 2 is asked for so that a version file with 1 could not pass as
    // current.
    next.push_back({id + "next", hostile[i], "/" + id, 2});
    server.route("/" + id, {200, "hostile bytes"});
  }
  // Priority 5 puts the good item behind the others, which have priority 1, so they are refused by
  // name and not merely outranked.
  next.push_back({"good", "good.mp4", "/good.mp4", 1, 5});
  server.route("/good.mp4", {200, "good clip"});
  const std::string previousText = Json(previous);
  Put(Cache() / "Config.json", previousText);
  Put(victim, "keep me");
  Put(Data() / "victim.txt.version", "keep me too");
  Put(Cache() / "a" / "b", "inside");
  Store().setInt(MiniXPromoManager::MINI_XPROMO_CONFIG_VERSION, 2);
  // Maps each regular file outside the cache to its content, so a file added, deleted or changed
  // makes the two maps differ. prefs.json is left out because the new version is stored there.
  auto Outside = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Data())) {
      const fs::path relative = fs::relative(entry.path(), Data());
      if (entry.is_regular_file() && *relative.begin() != "MiniXPromo" && relative != "prefs.json")
        files[relative.string()] = *Read(entry.path());
    }
    return files;
  };
  const auto before = Outside();

  LogCapture log;
  server.route("/config", {200, Json(next)});
  manager->Init(server.url("/config"), 3);
  Settle();

  EXPECT_EQ(Outside(), before);
  // This file lies inside the cache, which Outside skips, so it needs its own check against the
  // name "a/b".
  EXPECT_EQ(Read(Cache() / "a" / "b"), "inside");
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    const std::string id = "h" + std::to_string(i) + "next";
    EXPECT_EQ(server.requests("/h" + std::to_string(i)), 0) << id;
    int warnings = 0;
    for (const std::string& line : log.lines)
      warnings += line.rfind("warning: ", 0) == 0 && line.find("'" + id + "'") != std::string::npos;
    EXPECT_EQ(warnings, 1) << id;
  }
  ASSERT_EQ(manager->xpromoList->items.size(), 1u);
  EXPECT_EQ(Showable(), "good");
  EXPECT_EQ(Read(Cache() / "good.mp4"), "good clip");
}

TEST_F(PromoTest, TheSearchTriesItemsInPriorityOrderAndDownloadsOnlyForAppsNotInstalled) {
  server.route("/first.mp4", {404, "gone"});
  server.route("/third.mp4", {200, "third clip"});
  // The fixture gives an entry without a package name "com.other." and its id, so this marks the
  // item "second" as installed.
  device->installed = {"com.other.second"};
  manager->Init(Serve({{"third", "third.mp4", "/third.mp4", 1, 3},
                       {"first", "first.mp4", "/first.mp4", 1, 1},
                       {"second", "second.mp4", "/second.mp4", 1, 2}}),
                2);
  Settle();
  EXPECT_EQ(server.requests("/first.mp4"), 1);
  EXPECT_EQ(server.requests("/second.mp4"), 0);
  EXPECT_EQ(server.requests("/third.mp4"), 1);
  EXPECT_EQ(Showable(), "third");
  // The index counts in priority order: "third" is listed first in the configuration but comes
  // last, at 2, after sorting.
  EXPECT_EQ(manager->iActive, 2);
  // The failed download leaves its item unavailable: no video, no version file.
  EXPECT_FALSE(fs::exists(Cache() / "first.mp4.version"));
  EXPECT_EQ(Read(Cache() / "third.mp4.version"), "1");
}

TEST_F(PromoTest, ASearchThatFoundNothingStartsAgainWhenTheAppResumes) {
  server.route("/a.mp4", {503, "busy"});
  manager->Init(Serve({{"a", "a.mp4", "/a.mp4"}}), 2);
  Settle();
  EXPECT_EQ(manager->state, State::None);
  EXPECT_EQ(Showable(), "<none>");
  server.route("/a.mp4", {200, "clip"});
  rt().setPaused(true);
  Frame();
  EXPECT_EQ(server.requests("/a.mp4"), 1) << "a pause alone searches nothing";
  rt().setPaused(false);
  Settle();
  // One request from the failed search and one from the search after resuming.
  EXPECT_EQ(server.requests("/a.mp4"), 2);
  EXPECT_EQ(Showable(), "a");
}

TEST_F(PromoTest, TheChosenVideoIsPreparedOrGivenUpAfterTwoSecondsOfGameTime) {
  const fs::path assets = UseOwnAssets();
  Put(assets / "XPromo/Mini/Config.json", Json({{"orchard", "orchard.mp4", ""}}));
  manager->Init("", 0);
  Settle();
  ASSERT_EQ(Showable(), "orchard");

  // The embedded video is missing.
  manager->PrepareVideo();
  EXPECT_EQ(manager->videoState, VideoState::Preparing);
  RunFor(1.9);
  EXPECT_EQ(manager->ShowingOne(), manager->xpromoList->items[0]);
  // A restart here would move the limit from 2 seconds to 3.9, and the item would still be showing
  // at 2.2, where the next check expects it given up.
  manager->PrepareVideo();  // under way: not started again
  RunFor(0.3);
  EXPECT_EQ(manager->ShowingOne(), nullptr);
  EXPECT_EQ(manager->state, State::None);
  EXPECT_FALSE(manager->VideoPrepared());
  EXPECT_EQ(manager->ShowableOne(), nullptr);

  // There, it is prepared at once, from the app's resources.
  Put(assets / "XPromo/Mini/orchard.mp4", "clip");
  // Giving up left the state at None, so resuming starts a new search, which makes the item
  // showable again.
  rt().setPaused(true);
  rt().setPaused(false);
  Settle();
  manager->PrepareVideo();
  // No frame runs between the call and this check: a video that is there is ready when
  // PrepareVideo returns.
  EXPECT_TRUE(manager->VideoPrepared());
  EXPECT_EQ(manager->VideoPlayer()->source(), assets / "XPromo/Mini/orchard.mp4");
  manager->PlayVideo();
  EXPECT_TRUE(manager->VideoPlayer()->isPlaying());
}

}  // namespace
}  // namespace promotest
