// What was heard: OpenAL Soft's wave backend writes the mixed output to a file, which is checked for
// sound of the right length and loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "_src/VORTAN.h"
#include "platform/sound/sound_test_support.h"

using namespace QEL;
using namespace qel_sound_test;
using namespace std::chrono_literals;

namespace {

// OpenAL reads its configuration once per process, before the first device opens; every device
// opened afterwards writes this file anew and completes it when closed.
struct WAVE_OUTPUT {
  qel_test::TempDir dir;
  std::filesystem::path wav = dir.path() / "heard.wav";
  bool ready = false;

  WAVE_OUTPUT() {
    const auto conf = dir.write("alsoft.conf",
                                "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n"
                                "frequency = 44100\n[wave]\nfile = " +
                                    wav.string() + "\n");
    ready = setenv("ALSOFT_CONF", conf.c_str(), 1) == 0 && setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
  }
};
WAVE_OUTPUT& waveOutput() {
  static WAVE_OUTPUT output;
  return output;
}
const bool kWaveDriver = waveOutput().ready;

constexpr int kRate = 44100;
constexpr int kBlock = kRate / 200;  // 5 ms
constexpr int kLoud = 1000;          // of 32767; the tones peak far above it, silence is 0

struct HEARD {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
  double loudSeconds = 0;        // 5 ms blocks holding a sample above kLoud
  int peak = 0;
};

HEARD readWave(const std::filesystem::path& path) {
  HEARD h;
  const std::string bytes = qel_test::readFile(path);
  auto u16 = [&](size_t at) { return static_cast<int>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return h;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = std::min<size_t>(u32(at + 4), bytes.size() - at - 8);
    if (id == "fmt ") {
      h.channels = u16(at + 10);
      h.rate = static_cast<int>(u32(at + 12));
    } else if (id == "data") {
      h.samples.resize(size / 2);
      std::memcpy(h.samples.data(), bytes.data() + at + 8, h.samples.size() * 2);
    }
    at += 8 + size + (size & 1);
  }
  if (h.channels <= 0) return h;
  const size_t blockSamples = static_cast<size_t>(kBlock) * h.channels;
  int loudBlocks = 0;
  for (size_t start = 0; start < h.samples.size(); start += blockSamples) {
    int blockPeak = 0;
    for (size_t i = start; i < std::min(start + blockSamples, h.samples.size()); ++i)
      blockPeak = std::max(blockPeak, std::abs(static_cast<int>(h.samples[i])));
    if (blockPeak > kLoud) ++loudBlocks;
    h.peak = std::max(h.peak, blockPeak);
  }
  h.loudSeconds = loudBlocks * static_cast<double>(kBlock) / kRate;
  return h;
}

class HeardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kWaveDriver);
    sfDt = 1.0f / 60.0f;
    open();
  }
  // A new device, writing the file from its start.
  void open() {
    mixer = std::make_unique<QC_SOUND_MIXER>();
    ASSERT_EQ(mixer->fInitialise(), 1);
  }
  void TearDown() override {
    if (mixer) finish();
  }

  QC_SOUND* make(const FIXTURE& f, bool full) {
    bytes.push_back(std::make_unique<std::vector<uint8_t>>(load(f)));
    QC_SOUND* s = mixer->fGetSound(bytes.back()->data(), static_cast<uint32_t>(bytes.back()->size()), 1, full);
    if (s) made.push_back(s);
    return s;
  }

  // Closes the device, which completes the file, and reads what it holds.
  HEARD finish() {
    for (QC_SOUND* s : made) mixer->fRemoveSound(s);
    made.clear();
    mixer.reset();
    return readWave(waveOutput().wav);
  }

  // Lets the sound thread step the mixer until `s` stops by itself.
  void playOut(QC_SOUND* s) {
    QC_THREAD* thread = QC_THREAD::createThread(updateSnd, nullptr);
    EXPECT_TRUE(stepUntil(nullptr, [&] { return !s->fIsPlaying(); }, 3000ms));
    thread->fStop();
    delete thread;
    // The device writes as it mixes: give it the last few milliseconds.
    stepForMixed(nullptr, 60ms);
  }

  std::unique_ptr<QC_SOUND_MIXER> mixer;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> bytes;
  std::vector<QC_SOUND*> made;
};

TEST_F(HeardTest, FullSoundIsHeardWhole) {
  QC_SOUND* s = make(MONO_QUARTER, true);
  ASSERT_NE(s, nullptr);
  s->fPlay();
  playOut(s);
  const HEARD h = finish();
  ASSERT_EQ(h.channels, 2);
  EXPECT_EQ(h.rate, kRate);
  EXPECT_NEAR(h.loudSeconds, seconds(MONO_QUARTER), 0.015);
  EXPECT_GT(h.peak, 4 * kLoud);
}

TEST_F(HeardTest, StreamedSoundIsHeardToItsLastSample) {
  for (int chunk : {48000, 10024}) {
    SCOPED_TRACE(chunk);
    if (!mixer) open();
    QC_SOUND* s = make(STEREO_LONG, false);
    ASSERT_NE(s, nullptr);
    s->m_chunkSize = chunk;
    s->fPlay();
    playOut(s);
    const HEARD h = finish();
    EXPECT_NEAR(h.loudSeconds, seconds(STEREO_LONG), 0.02);
    EXPECT_GT(h.peak, 4 * kLoud);
  }
}

TEST_F(HeardTest, SoundIsHeardUntilItIsStopped) {
  const struct {
    const char* what;
    const FIXTURE& fixture;
    bool full;
    bool loop;
    std::chrono::milliseconds stopAfter;  // of sound mixed
  } cases[] = {
      {"streamed", STEREO_LONG, false, false, 200ms},
      {"full", STEREO_LONG, true, false, 100ms},
      // 0.25 s, over and over
      {"looping", MONO_QUARTER, true, true, 700ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!mixer) open();
    QC_SOUND* s = make(c.fixture, c.full);
    ASSERT_NE(s, nullptr);
    s->m_loop = c.loop;
    const double started = deviceSeconds();
    s->fPlay();
    stepForMixed(mixer.get(), c.stopAfter);
    s->fStop();
    // The device may have mixed on a little after the wait ended, never more than up to the stop.
    const double mixed = deviceSeconds() - started;
    stepForMixed(mixer.get(), 100ms);
    const HEARD h = finish();
    const double stopAfter = std::chrono::duration<double>(c.stopAfter).count();
    EXPECT_GT(h.loudSeconds, stopAfter - 0.05);
    EXPECT_LT(h.loudSeconds, mixed + 0.05);
    if (!c.loop) {
      EXPECT_LT(h.loudSeconds, seconds(c.fixture) - 0.1) << "stopped well before its end";
    }
  }
}

TEST_F(HeardTest, ReplayIsHeardFromTheStartAgain) {
  QC_SOUND* s = make(MONO_QUARTER, true);
  ASSERT_NE(s, nullptr);
  const double started = deviceSeconds();
  s->fPlay();
  stepForMixed(mixer.get(), 100ms);
  s->fReplay();
  // What was heard before the replay is what the device mixed until then.
  const double before = deviceSeconds() - started;
  playOut(s);
  const HEARD h = finish();
  EXPECT_NEAR(h.loudSeconds, before + seconds(MONO_QUARTER), 0.03);
}

TEST_F(HeardTest, VolumeScalesWhatIsHeard) {
  int peaks[2] = {};
  const float gains[2] = {1.0f, 0.25f};
  for (int i = 0; i < 2; ++i) {
    if (!mixer) open();
    QC_SOUND* s = make(MONO_QUARTER, true);
    ASSERT_NE(s, nullptr);
    s->fPlay();
    s->fSetVolume(gains[i]);
    playOut(s);
    peaks[i] = finish().peak;
  }
  ASSERT_GT(peaks[0], 4 * kLoud);
  EXPECT_NEAR(static_cast<double>(peaks[1]) / peaks[0], 0.25, 0.03);
}

}  // namespace
