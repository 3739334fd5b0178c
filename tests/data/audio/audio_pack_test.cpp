// Checks the generated sound pack by decoding every file with libvorbisfile: format, length,
// loudness, clipping, and for the music the quiet ends that let one track follow another.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

#ifdef QEL_AUDIO_DIR
const std::optional<fs::path> kAudioDir = fs::path(QEL_AUDIO_DIR);
#else
const std::optional<fs::path> kAudioDir;
#endif

constexpr long kRate = 44100;

struct Pcm {
  int channels = 0;
  long rate = 0;
  std::vector<int16_t> samples;  // interleaved

  size_t frames() const { return channels ? samples.size() / channels : 0; }
  double seconds() const { return rate ? static_cast<double>(frames()) / rate : 0.0; }
  double at(size_t frame, int channel) const { return samples[frame * channels + channel] / 32768.0; }
};

// The whole file, or nothing when libvorbisfile cannot open it, reports damaged data, or the
// decoded length differs from the length the stream declares.
std::optional<Pcm> decode(const fs::path& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return std::nullopt;
  Pcm pcm;
  const vorbis_info* info = ov_info(&vf, -1);
  pcm.channels = info->channels;
  pcm.rate = info->rate;
  const ogg_int64_t declared = ov_pcm_total(&vf, -1);
  char buffer[16384];
  int section = 0;
  long got = 0;
  while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    const size_t old = pcm.samples.size();
    pcm.samples.resize(old + static_cast<size_t>(got) / 2);
    std::memcpy(pcm.samples.data() + old, buffer, static_cast<size_t>(got));
  }
  ov_clear(&vf);
  if (got < 0 || declared < 0 || pcm.frames() != static_cast<size_t>(declared)) return std::nullopt;
  return pcm;
}

// Decoded once per run: the music is long, and several tests look at it.
const Pcm* decoded(const std::string& file) {
  static std::map<std::string, std::optional<Pcm>> cache;
  auto it = cache.find(file);
  if (it == cache.end()) it = cache.emplace(file, decode(*kAudioDir / file)).first;
  return it->second ? &*it->second : nullptr;
}

struct Levels {
  double peak = 0.0;  // fractions of full scale
  double rms = 0.0;
};

Levels levels(const Pcm& pcm, size_t first, size_t count) {
  Levels l;
  double sum = 0.0;
  const size_t end = std::min(pcm.frames(), first + count);
  for (size_t f = first; f < end; ++f) {
    for (int c = 0; c < pcm.channels; ++c) {
      const double v = pcm.at(f, c);
      l.peak = std::max(l.peak, std::abs(v));
      sum += v * v;
    }
  }
  const size_t n = (end - std::min(end, first)) * pcm.channels;
  l.rms = n ? std::sqrt(sum / n) : 0.0;
  return l;
}

Levels levels(const Pcm& pcm) { return levels(pcm, 0, pcm.frames()); }

double dB(double fraction) { return 20.0 * std::log10(std::max(fraction, 1e-10)); }

size_t clippedSamples(const Pcm& pcm) {
  return static_cast<size_t>(std::count_if(pcm.samples.begin(), pcm.samples.end(),
                                           [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

class AudioPack : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kAudioDir) GTEST_SKIP() << "built without the data set";
  }
};

template <class Param>
class AudioPackWith : public AudioPack, public ::testing::WithParamInterface<Param> {};

struct Effect {
  const char* file;
  double minSeconds;
  double maxSeconds;
};

void PrintTo(const Effect& e, std::ostream* os) { *os << e.file; }

// The sixteen effects in the sound bank's loading order. Effects the game repeats quickly (taps,
// clicks, the money tick on every step of a count) must stay short.
const Effect kEffects[] = {
    {"button_click.ogg", 0.03, 0.15},       {"button_play_click.ogg", 0.1, 0.8},
    {"button_level_click.ogg", 0.1, 0.6},   {"button_pack_click.ogg", 0.1, 0.8},
    {"error.ogg", 0.15, 0.8},               {"trophie.ogg", 1.0, 3.5},
    {"inc_multiplier.ogg", 0.05, 0.4},      {"bonus_ready.ogg", 0.3, 1.5},
    {"use_bonus_shuffle.ogg", 0.3, 1.5},    {"tile_collapse.ogg", 0.1, 0.5},
    {"tile_select.ogg", 0.03, 0.15},        {"level_normal.ogg", 0.8, 3.5},
    {"level_good.ogg", 0.8, 3.5},           {"level_excellent.ogg", 0.8, 4.0},
    {"pack_lock_broken.ogg", 0.5, 2.5},     {"money.ogg", 0.02, 0.08},
};

// The music player's built-in track names, which the generated list also names.
const char* const kTracks[] = {"track01.ogg", "track02.ogg", "track03.ogg", "track04.ogg"};

using EffectFile = AudioPackWith<Effect>;

TEST_P(EffectFile, DecodesCleanlyWithinItsLength) {
  const Effect& e = GetParam();
  const Pcm* pcm = decoded(e.file);
  ASSERT_NE(pcm, nullptr) << e.file << " is missing or does not decode";
  EXPECT_EQ(pcm->rate, kRate);
  EXPECT_TRUE(pcm->channels == 1 || pcm->channels == 2) << pcm->channels;
  EXPECT_GE(pcm->seconds(), e.minSeconds);
  EXPECT_LE(pcm->seconds(), e.maxSeconds);

  const Levels all = levels(*pcm);
  EXPECT_GT(dB(all.peak), -14.0) << "too quiet to hear over the music";
  EXPECT_GT(dB(all.rms), -35.0);
  EXPECT_EQ(clippedSamples(*pcm), 0u);
  // It dies away instead of being cut off with a click.
  for (int c = 0; c < pcm->channels; ++c) EXPECT_LT(std::abs(pcm->at(pcm->frames() - 1, c)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(SoundBank, EffectFile, ::testing::ValuesIn(kEffects),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

using MusicTrack = AudioPackWith<const char*>;

TEST_P(MusicTrack, IsLongStereoAndEvenlyLoud) {
  const Pcm* pcm = decoded(GetParam());
  ASSERT_NE(pcm, nullptr) << GetParam() << " is missing or does not decode";
  EXPECT_EQ(pcm->rate, kRate);
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_GE(pcm->seconds(), 90.0);
  EXPECT_LE(pcm->seconds(), 300.0);
  EXPECT_EQ(clippedSamples(*pcm), 0u);
  EXPECT_GT(dB(levels(*pcm).rms), -30.0);

  // Second by second, away from the intro and the ending: no dropout, no sudden swell.
  double quietest = 0.0, loudest = -200.0;
  for (size_t f = 8 * kRate; f + 9 * kRate <= pcm->frames(); f += kRate) {
    const double rms = dB(levels(*pcm, f, kRate).rms);
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  EXPECT_GT(quietest, -36.0);
  EXPECT_LT(loudest - quietest, 18.0);
}

TEST_P(MusicTrack, EndsWhereItBeginsOnSilence) {
  const Pcm* pcm = decoded(GetParam());
  ASSERT_NE(pcm, nullptr);
  ASSERT_GT(pcm->frames(), static_cast<size_t>(kRate));
  const size_t edge = kRate / 50;  // 20 ms
  EXPECT_LT(dB(levels(*pcm, 0, edge).rms), -50.0) << "the start";
  EXPECT_LT(dB(levels(*pcm, pcm->frames() - edge, edge).rms), -50.0) << "the end";
  for (int c = 0; c < pcm->channels; ++c) {
    EXPECT_NEAR(pcm->at(pcm->frames() - 1, c), pcm->at(0, c), 0.005) << "channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Music, MusicTrack, ::testing::ValuesIn(kTracks), [](const auto& info) {
  std::string name = info.param;
  return name.substr(0, name.find('.'));
});

TEST_F(AudioPack, MusicListNamesTheFourTracksInOrder) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((*kAudioDir / "music.xml").c_str()));
  const pugi::xml_node music = doc.child("MUSIC");
  ASSERT_TRUE(music);
  // The player reads the first "first_track" and every element after it, whatever its name.
  std::vector<std::string> listed;
  for (pugi::xml_node n = music.child("first_track"); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) listed.push_back(n.attribute("file").value());
  }
  EXPECT_EQ(listed, std::vector<std::string>(std::begin(kTracks), std::end(kTracks)));
}

TEST_F(AudioPack, TracksShareOneLoudness) {
  double quietest = 0.0, loudest = -200.0;
  for (const char* file : kTracks) {
    const Pcm* pcm = decoded(file);
    ASSERT_NE(pcm, nullptr) << file;
    const double rms = dB(levels(*pcm).rms);
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  EXPECT_LT(loudest - quietest, 3.0) << "the player would reach for the volume between tracks";
}

TEST_F(AudioPack, FolderHoldsExactlyTheGameSounds) {
  // A folder pack lists every file directly in it: nothing stray, nothing in sub-folders.
  std::set<std::string> expected = {"music.xml"};
  for (const Effect& e : kEffects) expected.insert(e.file);
  for (const char* t : kTracks) expected.insert(t);
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(*kAudioDir)) found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
}

}  // namespace
