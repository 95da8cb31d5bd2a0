/*
 * Turns lists of command-line words into options and checks both outcomes: a filled-in value for
 * good input, or no value and an error text for bad input. Each call to the parser stands alone,
 * so the tests need no fixture or order. Good cases print the error if they fail, and the options
 * are read only after an ASSERT has shown that they exist.
 */
#include <gtest/gtest.h>

#include "options.h"

namespace {

TEST(Options, ParsesValuesInBothForms) {
  // Values come as the next word, as in "--frames 120", or after an equals sign, as in
  // "--dt=0.02".
  auto r =
      zandor::parseOptions({"--headless", "--frames", "120", "--dt=0.02", "--seed", "9", "--touch-script", "t.txt"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 120);
  EXPECT_FLOAT_EQ(r.options->dt, 0.02f);
  EXPECT_EQ(r.options->seed, 9u);
  EXPECT_EQ(r.options->touchScript, "t.txt");
  EXPECT_FALSE(r.options->developer);
  EXPECT_TRUE(zandor::parseOptions({"--developer"}).options->developer);
  // A switch takes no value, not even one that seems to agree with it.
  EXPECT_FALSE(zandor::parseOptions({"--developer=1"}).options);
  EXPECT_TRUE(zandor::parseOptions({"--draw"}).options->draw);
  EXPECT_FALSE(zandor::parseOptions({}).options->draw);
}

TEST(Options, RejectsUnknownOptionsAndBadValues) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly' (see --help)"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames needs a whole number of at least 1, got '0'"},
      {{"--frames", "12x"}, "--frames needs a whole number of at least 1, got '12x'"},
      {{"--dt", "-1"}, "--dt needs seconds in (0, 1], got '-1'"},
      {{"--dt", "nan"}, "--dt needs seconds in (0, 1], got 'nan'"},
      {{"--seed", "-3"}, "--seed needs a whole number >= 0, got '-3'"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  // "12x" shows that the whole word must be a number, not just its start; "nan" reads as a number
  // but lies in no range.
  for (const Case& c : cases) {
    auto r = zandor::parseOptions(c.args);
    EXPECT_FALSE(r.options) << c.args[0];
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace

namespace {
TEST(Options, ScreenshotsRepeatAndNeedFrameAndFile) {
  auto r = zandor::parseOptions({"--screenshot", "10:a.png", "--screenshot=20:/tmp/b.png"});
  ASSERT_TRUE(r.options) << r.error;
  ASSERT_EQ(r.options->screenshots.size(), 2u);
  // Split at the colon: 20 is the frame and the rest is the file. The order given is kept.
  EXPECT_EQ(r.options->screenshots[1], (std::pair<long, std::string>{20, "/tmp/b.png"}));
  // In turn: no colon, a frame that is no number, no file name, a negative frame.
  for (const char* bad : {"10", "x:a.png", "10:", "-1:a.png"})
    EXPECT_FALSE(zandor::parseOptions({"--screenshot", bad}).options) << bad;
}
}  // namespace

namespace {
TEST(Options, DataFolderAndRemoteSettings) {
  auto r = zandor::parseOptions({"--data-dir", "/tmp/z", "--remote-config", "http://127.0.0.1:9/c.json"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->dataDir, "/tmp/z");
  EXPECT_EQ(r.options->remoteConfig, "http://127.0.0.1:9/c.json");
  // A file address is refused although it is well formed; so is an empty folder name.
  EXPECT_FALSE(zandor::parseOptions({"--remote-config", "file:///etc/passwd"}).options);
  EXPECT_FALSE(zandor::parseOptions({"--data-dir", ""}).options);
}
}  // namespace

namespace {
TEST(Options, AdBehaviourIsCheckedUpFront) {
  auto ok = zandor::parseOptions({"--ads", "fill=0.5,fail-show"});
  ASSERT_TRUE(ok.options) << ok.error;
  // The text is checked here but kept as it was typed.
  EXPECT_EQ(ok.options->ads, "fill=0.5,fail-show");
  auto bad = zandor::parseOptions({"--ads", "sometimes"});
  EXPECT_FALSE(bad.options);
  // Only the start is compared: the message must name the option, whatever follows.
  EXPECT_EQ(bad.error.rfind("--ads: ", 0), 0u);
}
}  // namespace

namespace {
TEST(Options, WindowSizeAndFrameCap) {
  auto r = zandor::parseOptions({"--window", "720x1280", "--fps=0"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->windowWidth, 720);
  EXPECT_EQ(r.options->windowHeight, 1280);
  // 0 is a value of its own and must not be mixed up with the default of -1.
  EXPECT_EQ(r.options->fps, 0);
  auto plain = zandor::parseOptions({});
  ASSERT_TRUE(plain.options);
  EXPECT_EQ(plain.options->windowWidth, 0);
  EXPECT_EQ(plain.options->fps, -1) << "the game's own frame rate by default";
  // Both sizes must be positive, joined by one small x, with nothing after them.
  for (const char* bad : {"720", "720x", "x1280", "0x1280", "720x-1", "720X1280", "720x1280x2"})
    EXPECT_FALSE(zandor::parseOptions({"--window", bad}).options) << bad;
  // -1 stands for "not given" inside the options, yet it can't be typed.
  for (const char* bad : {"-1", "60.5", "fast", "1001"})
    EXPECT_FALSE(zandor::parseOptions({"--fps", bad}).options) << bad;
}
}  // namespace
