// Decoding clips from WAV and Ogg Vorbis bytes, and the clip cache by resource path.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_fixture.h"
#include "audio/signal.h"
#include "platform/audio/audio_clips.h"
#include "storage/temp_dir.h"
#include "support/log_capture.h"

using namespace eng;

namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 1000 becomes E8 03 00 00.
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
// Takes exactly four characters, which is why "fmt " is written with its trailing space.
void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The pad byte keeps the next chunk on an even offset but is not part of the size: a 3-byte body
// declares 3 and takes up 4.
void chunk(Bytes& b, const char* tag, const Bytes& body, uint32_t declared = 0) {
  putTag(b, tag);
  put32(b, declared ? declared : static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

Bytes fmtBody(uint16_t format, int channels, int rate, int bits, int blockAlign = 0) {
  Bytes f;
  // One frame in bytes: two channels of 16 bits give 2 * 16 / 8 = 4. A caller passes its own value
  // to contradict this, or where bits / 8 does not give a usable size, as with 4-bit samples,
  // where it would be 0.
  const int align = blockAlign ? blockAlign : channels * bits / 8;
  put16(f, format);
  put16(f, static_cast<uint32_t>(channels));
  put32(f, static_cast<uint32_t>(rate));
  put32(f, static_cast<uint32_t>(rate * align));
  put16(f, static_cast<uint32_t>(align));
  put16(f, static_cast<uint32_t>(bits));
  return f;
}

// Builds the 40-byte form: the 16 bytes of fmtBody(), then a size field and the 22 bytes it
// announces. The format field holds only the extensible marker, so a reader has to take the real
// format from the sub-format.
Bytes extensibleBody(uint16_t subFormat, int channels, int rate, int bits) {
  Bytes f = fmtBody(0xFFFE, channels, rate, bits);
  put16(f, 22);                           // extension size
  put16(f, static_cast<uint32_t>(bits));  // valid bits
  put32(f, channels == 2 ? 3u : 4u);      // speaker mask
  put16(f, subFormat);                    // sub-format id, the rest a fixed suffix
  const uint8_t suffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  f.insert(f.end(), suffix, suffix + 14);
  return f;
}

// RIFF/WAVE around already encoded chunks.
Bytes riff(const Bytes& chunks, const char* kind = "WAVE") {
  Bytes b;
  putTag(b, "RIFF");
  // The size covers the four-byte kind and the chunks, but not the tag and the size field in front
  // of them.
  put32(b, static_cast<uint32_t>(chunks.size() + 4));
  putTag(b, kind);
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes wav(const Bytes& fmt, const Bytes& data) {
  Bytes chunks;
  chunk(chunks, "fmt ", fmt);
  chunk(chunks, "data", data);
  return riff(chunks);
}

Bytes pcm16(std::initializer_list<int16_t> values) {
  Bytes b;
  // The cast keeps the bit pattern, so -1 is stored as FF FF.
  for (int16_t v : values) put16(b, static_cast<uint16_t>(v));
  return b;
}

Bytes float32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    uint32_t bits;
    // Copies the bits rather than converting the value: 1.f is 0x3F800000 and is stored as 00 00
    // 80 3F.
    std::memcpy(&bits, &v, 4);
    put32(b, bits);
  }
  return b;
}

std::vector<int16_t> samplesOf(const AudioClip& clip) { return {clip.samples().begin(), clip.samples().end()}; }

// One file and what it should decode to. `samples` is interleaved, so its size is the number of
// frames times the channels.
struct DecodeCase {
  const char* name;
  Bytes file;
  int channels;
  int rate;
  std::vector<int16_t> samples;
};

// 8-bit values move by 128 and scale by 256, so 64 becomes -16384. The 24-bit bytes 56 34 12 are
// 0x123456 and keep 0x1234. Floats beyond full scale are clamped, so 2.0 gives 32767.
TEST(WavDecoding, SampleFormatsBecomeSixteenBitSamples) {
  const DecodeCase cases[] = {
      // 8-bit data is unsigned around 128.
      {"pcm8 mono", wav(fmtBody(1, 1, 8000, 8), {0, 128, 255, 129}), 1, 8000, {-32768, 0, 32512, 256}},
      {"pcm8 stereo", wav(fmtBody(1, 2, 11025, 8), {0, 255, 128, 64}), 2, 11025, {-32768, 32512, 0, -16384}},
      {"pcm16 mono",
       wav(fmtBody(1, 1, 44100, 16), pcm16({-32768, -1, 0, 12345, 32767})),
       1,
       44100,
       {-32768, -1, 0, 12345, 32767}},
      {"pcm16 stereo", wav(fmtBody(1, 2, 48000, 16), pcm16({1, -1, 1000, -1000})), 2, 48000, {1, -1, 1000, -1000}},
      // Wider samples keep their top 16 bits.
      {"pcm24 mono", wav(fmtBody(1, 1, 22050, 24), {0x56, 0x34, 0x12, 0xff, 0xff, 0xff}), 1, 22050, {0x1234, -1}},
      {"pcm32 stereo", wav(fmtBody(1, 2, 8000, 32), {0, 0, 0, 0x80, 0xff, 0xff, 0xff, 0x7f}), 2, 8000, {-32768, 32767}},
      {"float32 stereo",
       wav(fmtBody(3, 2, 32000, 32), float32({1.f, -1.f, 0.5f, 2.f})),
       2,
       32000,
       {32767, -32768, 16383, 32767}},
      {"extensible pcm16", wav(extensibleBody(1, 2, 44100, 16), pcm16({7, -7})), 2, 44100, {7, -7}},
  };
  // The traced name tells which row failed, as all rows share these checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClipPtr clip = AudioClip::fromMemory(c.file, c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->frames(), static_cast<int>(c.samples.size()) / c.channels);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->frames()) / static_cast<float>(c.rate));
    EXPECT_EQ(samplesOf(*clip), c.samples);
  }
}

TEST(WavDecoding, FindsItsChunksWhereverTheyAre) {
  const Bytes fmt = fmtBody(1, 1, 16000, 16);
  const Bytes data = pcm16({10, 20, 30});

  Bytes padded;  // an odd-sized chunk is followed by a pad byte
  // Three bytes and a pad. A reader that ignored the pad would look for the next tag one byte too
  // early and miss "fmt ".
  chunk(padded, "LIST", {'a', 'b', 'c'});
  chunk(padded, "fmt ", fmt);
  chunk(padded, "data", data);

  Bytes fmtLast;
  chunk(fmtLast, "data", data);
  // The data comes before its format here, so samples can be decoded only after all the chunks
  // have been looked through.
  chunk(fmtLast, "fmt ", fmt);

  // A data chunk that claims more than the file holds (a recording cut short) keeps its whole
  // frames and drops the half frame at the end.
  Bytes cutShort;
  chunk(cutShort, "fmt ", fmt);
  Bytes partial = data;
  partial.push_back(0x7f);
  // Written by hand, because chunk() would pad the odd 7 bytes to 8, and the stray 0x7f would then
  // form a whole fourth sample. As it stands, 7 bytes hold three 2-byte frames and one byte to
  // drop.
  putTag(cutShort, "data");
  put32(cutShort, 1000);
  cutShort.insert(cutShort.end(), partial.begin(), partial.end());

  for (const auto& [name, file] : {std::pair{"padded chunk", riff(padded)}, std::pair{"fmt after data", riff(fmtLast)},
                                   std::pair{"cut short", riff(cutShort)}}) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = AudioClip::fromMemory(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 16000);
    EXPECT_EQ(samplesOf(*clip), (std::vector<int16_t>{10, 20, 30}));
  }
}

TEST(WavDecoding, RejectsWhatItCannotPlay) {
  const Bytes data = pcm16({1, 2, 3, 4});
  Bytes onlyFmt, onlyData;
  chunk(onlyFmt, "fmt ", fmtBody(1, 1, 8000, 16));
  chunk(onlyData, "data", data);
  Bytes notRiff = wav(fmtBody(1, 1, 8000, 16), data);
  // Only the first four bytes change, so the tag alone is what makes this otherwise valid file
  // fail.
  std::memcpy(notRiff.data(), "RIFX", 4);

  // Each row spoils one thing. The 12-bit row passes a block size of 2 so that the sample width is
  // the reason. The block size row says 4 where mono 16-bit needs 2. The row without a whole frame
  // has 2 bytes where a stereo frame takes 4.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"not RIFF", notRiff},
      {"RIFF but not WAVE", riff(onlyData, "AVI ")},
      {"no data chunk", riff(onlyFmt)},
      {"no fmt chunk", riff(onlyData)},
      {"compressed (ADPCM)", wav(fmtBody(2, 1, 8000, 4, 256), data)},
      {"three channels", wav(fmtBody(1, 3, 8000, 16), pcm16({1, 2, 3}))},
      {"12-bit samples", wav(fmtBody(1, 1, 8000, 12, 2), data)},
      {"64-bit floats", wav(fmtBody(3, 1, 8000, 64), Bytes(16, 0))},
      {"block size not frame size", wav(fmtBody(1, 1, 8000, 16, 4), data)},
      {"zero sample rate", wav(fmtBody(1, 1, 0, 16), data)},
      {"no whole frame", wav(fmtBody(1, 2, 8000, 16), pcm16({1}))},
      {"short fmt chunk", wav(Bytes{1, 0, 1, 0}, data)},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AudioClip::fromMemory(file), nullptr);
  }
}

TEST(ClipFromSamples, ConvertsFloatsAndChecksTheShape) {
  // Values are clamped, scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384, and -1 gives
  // -32767. Float WAV data is expected to differ slightly, with 16383 and -32768 for the same
  // inputs.
  AudioClipPtr clip = AudioClip::fromSamples(std::vector<float>{0.f, 1.f, -1.f, 2.f, -2.f, 0.5f}, 2, 8000, "made");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 3);
  EXPECT_EQ(samplesOf(*clip), (std::vector<int16_t>{0, 32767, -32767, 32767, -32767, 16384}));

  // Three values would be one whole frame of three channels or three of mono, so in those two
  // checks the channel count or the sample rate is the only reason to refuse.
  const std::vector<float> three(3, 0.f);
  EXPECT_EQ(AudioClip::fromSamples(three, 2, 8000), nullptr) << "half a stereo frame";
  EXPECT_EQ(AudioClip::fromSamples(three, 3, 8000), nullptr) << "three channels";
  EXPECT_EQ(AudioClip::fromSamples(three, 0, 8000), nullptr) << "no channels";
  EXPECT_EQ(AudioClip::fromSamples(three, 1, 0), nullptr) << "no sample rate";
  EXPECT_EQ(AudioClip::fromSamples({}, 1, 8000), nullptr) << "no frames";
}

// An absolute path from the build, so the tests find their data whatever the working directory is.
const std::filesystem::path kData = std::filesystem::path(ZANDOR_SOURCE_DIR) / "tests/audio/data";

TEST(OggDecoding, DecodesAStereoVorbisFile) {
  // Made with: sox -n -r 22050 -c 2 tone_stereo.ogg synth 0.25 sine 440 sine 660 vol 0.5
  AudioClipPtr clip = AudioClip::fromFile(kData / "tone_stereo.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 22050);
  // 0.25 s at 22050 Hz is 5512.5 frames. The slack of 64 frames is about 0.003 s, the same margin
  // as for the length below.
  EXPECT_NEAR(clip->frames(), 5512, 64);
  EXPECT_NEAR(clip->length(), 0.25f, 0.003f);
  // Scales the 16-bit samples to -1..1 so that the peak compares with the 0.5 volume. The two
  // channels carry different tones, so swapped or mixed channels would show in the frequencies.
  const auto left = audiotest::channel(clip->samples(), 2, 0, 1.f / 32768.f);
  const auto right = audiotest::channel(clip->samples(), 2, 1, 1.f / 32768.f);
  EXPECT_NEAR(audiotest::frequency(left, 22050), 440.0, 2.0);
  EXPECT_NEAR(audiotest::frequency(right, 22050), 660.0, 2.0);
  EXPECT_NEAR(audiotest::peak(left), 0.5f, 0.05f);
}

TEST(OggDecoding, RejectsAStreamThatIsNotVorbis) {
  std::ifstream in(kData / "tone_stereo.ogg", std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Bytes 28 to 59 are overwritten next, so they must exist. This also stops the test if the file
  // could not be read, since an empty input would be refused for the wrong reason.
  ASSERT_GT(file.size(), 200u);
  // Keep the page magic, spoil the identification header.
  for (std::size_t i = 28; i < 60; ++i) file[i] = 0x55;
  EXPECT_EQ(AudioClip::fromMemory(file), nullptr);
  // The page magic alone, with nothing behind it, must fail cleanly too.
  EXPECT_EQ(AudioClip::fromMemory(Bytes{'O', 'g', 'g', 'S'}), nullptr);
}

// Points the runtime's asset root at a temporary folder, so a test decides which files exist.
// Resource paths such as "Sound/cut" are relative to that folder.
class ClipCacheTest : public TempDirTest {
 protected:
  void SetUp() override {
    // Comes first, because the folder in dir_ is used on the next lines.
    TempDirTest::SetUp();
    rt_.resources().setAssetRoot(dir_);
    std::filesystem::create_directories(dir_ / "Sound");
  }
  // Replaces a file that is already there but makes no folders; SetUp() provides "Sound".
  void write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(dir_ / path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Runtime rt_;
};

TEST_F(ClipCacheTest, LoadsByPathWithOrWithoutExtensionAndSharesTheClip) {
  write("Sound/cut.wav", wav(fmtBody(1, 1, 8000, 16), pcm16({1, 2, 3})));
  std::filesystem::copy_file(kData / "tone_stereo.ogg", dir_ / "Sound/perfect.ogg");

  AudioClipPtr cut = AudioClips::load("Sound/cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->frames(), 3);
  // Comparing the pointers, not the contents, is what proves that the second load did not decode
  // again.
  EXPECT_EQ(AudioClips::load("Sound/cut"), cut) << "decoded once, then shared";
  EXPECT_NE(AudioClips::load("Sound/cut.wav"), nullptr);

  // The same kind of path without an extension finds an .ogg as well as a .wav.
  AudioClipPtr perfect = AudioClips::load("Sound/perfect");
  ASSERT_NE(perfect, nullptr);
  EXPECT_EQ(perfect->channels(), 2);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ClipCacheTest, AMissingFileIsNullAndSilentAnUnreadableOneIsLogged) {
  EXPECT_EQ(AudioClips::load("Sound/none"), nullptr);
  EXPECT_EQ(AudioClips::load("Sound/none.wav"), nullptr);
  EXPECT_TRUE(warnings_.empty()) << "the caller reports missing sounds";

  // A complete header with no chunks after it: the file exists and opens, but there is nothing to
  // decode. That separates this case from a missing file.
  write("Sound/broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_EQ(AudioClips::load("Sound/broken"), nullptr);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("broken.wav"), std::string::npos) << warnings_[0];

  // A file that turns up later is found: failures are not remembered.
  write("Sound/none.wav", wav(fmtBody(1, 1, 8000, 16), pcm16({5})));
  EXPECT_NE(AudioClips::load("Sound/none"), nullptr);
}

TEST_F(ClipCacheTest, FollowsTheAssetRoot) {
  write("Sound/a.wav", wav(fmtBody(1, 1, 8000, 16), pcm16({1})));
  AudioClipPtr first = AudioClips::load("Sound/a");
  ASSERT_NE(first, nullptr);

  const std::filesystem::path other = dir_ / "other";
  std::filesystem::create_directories(other / "Sound");
  {
    // write() works below dir_, so the file for the second root is written by hand. The inner
    // scope closes it, and so flushes it, before it is loaded.
    std::ofstream out(other / "Sound/a.wav", std::ios::binary);
    const Bytes b = wav(fmtBody(1, 1, 8000, 16), pcm16({1, 2}));
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  rt_.resources().setAssetRoot(other);
  AudioClipPtr second = AudioClips::load("Sound/a");
  ASSERT_NE(second, nullptr);
  // Two frames instead of one show that the clip came from the new root and not from the cached
  // entry with the same resource path.
  EXPECT_EQ(second->frames(), 2);
  // The clip from the old root stays cached next to the new one; changing the root does not empty
  // the cache.
  EXPECT_EQ(AudioClips::cachedCount(), 2);

  AudioClips::clear();
  EXPECT_EQ(AudioClips::cachedCount(), 0);
  // `second` still keeps the old clip alive, so its address cannot be reused and a different
  // pointer really means a new clip.
  EXPECT_NE(AudioClips::load("Sound/a"), second) << "decoded afresh after clear()";
}

}  // namespace
