// Sounds and the mixer on OpenAL Soft's null backend: silent, but mixing in real time.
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

// OpenAL reads its driver choice once per process, before the first device opens.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    mixer = std::make_unique<QC_SOUND_MIXER>();
    ASSERT_EQ(mixer->fInitialise(), 1);
    sfDt = 1.0f / 60.0f;
  }
  void TearDown() override {
    for (QC_SOUND* s : made) mixer->fRemoveSound(s);
    mixer.reset();
    EXPECT_EQ(id_track, 0);
  }

  QC_SOUND* make(const FIXTURE& f, bool full) {
    bytes.push_back(std::make_unique<std::vector<uint8_t>>(load(f)));
    QC_SOUND* s = mixer->fGetSound(bytes.back()->data(), static_cast<uint32_t>(bytes.back()->size()), 1, full);
    if (s) made.push_back(s);
    return s;
  }

  // fPlay, noting the device's clock first: a measured play is never shorter than the real one.
  void play(QC_SOUND* s) {
    started = deviceSeconds();
    s->fPlay();
  }
  // Steps the mixer until `s` has stopped by itself; returns the seconds mixed since `play`.
  double playOut(QC_SOUND* s, std::chrono::milliseconds limit) {
    EXPECT_TRUE(stepUntil(mixer.get(), [&] { return !s->fIsPlaying(); }, limit));
    return deviceSeconds() - started;
  }

  std::unique_ptr<QC_SOUND_MIXER> mixer;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> bytes;
  std::vector<QC_SOUND*> made;
  double started = 0;
};

// --- decoding -------------------------------------------------------------------------------

TEST_F(SoundTest, BytesThatAreNotOggVorbisAreRefused) {
  const std::vector<uint8_t> good = load(STEREO_LONG);
  ASSERT_GT(good.size(), 200u);
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> badHeader = good;  // the identification packet
  for (size_t i = 28; i < 60; ++i) badHeader[i] ^= 0x5A;
  const struct {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"bad capture pattern", badMagic},
      {"damaged identification header", badHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool full : {true, false}) {
      QC_SOUND direct;
      EXPECT_EQ(direct.fInit(c.data.data(), static_cast<uint32_t>(c.data.size()), 1, full), RES_BAD_STREAM);
      EXPECT_EQ(mixer->fGetSound(c.data.data(), static_cast<uint32_t>(c.data.size()), 1, full), nullptr);
    }
  }
  QC_SOUND none;
  EXPECT_EQ(none.fInit(nullptr, 100, 1, false), RES_BAD_STREAM);

  // A valid stream of four channels: only mono and stereo have an OpenAL format.
  const std::vector<uint8_t> quad = load(QUAD_SHORT);
  ASSERT_FALSE(quad.empty());
  for (bool full : {true, false}) {
    QC_SOUND direct;
    EXPECT_EQ(direct.fInit(quad.data(), static_cast<uint32_t>(quad.size()), 1, full), RES_BAD_STREAM);
    EXPECT_EQ(mixer->fGetSound(quad.data(), static_cast<uint32_t>(quad.size()), 1, full), nullptr);
  }
}

TEST_F(SoundTest, FullSoundIsDecodedWholeIntoOneBuffer) {
  for (const FIXTURE* f : {&MONO_QUARTER, &STEREO_LONG, &STEREO_SHORT}) {
    SCOPED_TRACE(f->name);
    QC_SOUND* s = make(*f, true);
    ASSERT_NE(s, nullptr);
    // 4 bytes a frame are set aside, 2 per channel decoded.
    EXPECT_EQ(s->m_chunkSize, 4 * f->frames);
    const ALuint a = QC_SOUND_PROBE::bufferA(*s);
    ASSERT_NE(a, 0u);
    EXPECT_NE(QC_SOUND_PROBE::bufferB(*s), 0u);
    EXPECT_EQ(QC_SOUND_PROBE::bufferInt(a, AL_SIZE), 2 * f->channels * f->frames);
    EXPECT_EQ(QC_SOUND_PROBE::bufferInt(a, AL_CHANNELS), f->channels);
    EXPECT_EQ(QC_SOUND_PROBE::bufferInt(a, AL_BITS), 16);
    EXPECT_EQ(QC_SOUND_PROBE::bufferInt(a, AL_FREQUENCY), f->rate);
    EXPECT_NEAR(s->fDurationGet(), seconds(*f), 1e-9);
    EXPECT_FALSE(s->fIsPlaying());
    EXPECT_EQ(QC_SOUND_PROBE::source(*s), 0u);
  }
}

TEST_F(SoundTest, StreamedSoundHasNoBuffersUntilItPlays) {
  QC_SOUND* s = make(STEREO_LONG, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_chunkSize, 48000);
  EXPECT_EQ(QC_SOUND_PROBE::bufferA(*s), 0u);
  EXPECT_EQ(QC_SOUND_PROBE::bufferB(*s), 0u);
  EXPECT_FALSE(s->fClose());
}

// --- playing whole sounds --------------------------------------------------------------------

TEST_F(SoundTest, FullSoundPlaysToItsEndAndGivesItsSourceBack) {
  QC_SOUND* s = make(MONO_QUARTER, true);
  ASSERT_NE(s, nullptr);
  started = deviceSeconds();
  EXPECT_FALSE(s->fPlay());  // false after a start
  EXPECT_TRUE(s->fIsPlaying());
  EXPECT_TRUE(s->fIsSourcePlay());
  EXPECT_EQ(id_track, 1);
  EXPECT_TRUE(s->fPlay());  // already playing
  EXPECT_EQ(id_track, 1);

  const double took = playOut(s, 2000ms);
  EXPECT_GT(took, seconds(MONO_QUARTER) - 0.05);
  EXPECT_FALSE(s->fIsSourcePlay());
  EXPECT_EQ(QC_SOUND_PROBE::source(*s), 0u);
  EXPECT_EQ(id_track, 0);
  // The decoded buffer stays for the next play.
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferA(*s), AL_SIZE), 2 * MONO_QUARTER.frames);
  EXPECT_FALSE(s->fPlay());
  EXPECT_TRUE(s->fIsSourcePlay());
}

TEST_F(SoundTest, StopAndPauseEndAtOnceAndRewind) {
  for (bool pause : {false, true}) {
    for (bool full : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "pause " << pause << " full " << full);
      QC_SOUND* s = make(STEREO_LONG, full);
      ASSERT_NE(s, nullptr);
      s->fPlay();
      stepForMixed(mixer.get(), 100ms);
      const ALuint a = QC_SOUND_PROBE::bufferA(*s);
      pause ? s->fPause() : s->fStop();
      EXPECT_FALSE(s->fIsPlaying());
      EXPECT_FALSE(s->fIsSourcePlay());
      EXPECT_EQ(QC_SOUND_PROBE::source(*s), 0u);
      EXPECT_EQ(id_track, 0);
      // A streamed sound gives its buffers back; a full one keeps its decoded buffer.
      EXPECT_EQ(alIsBuffer(a) == AL_TRUE, full);
      s->fStop();  // stopping an idle sound changes nothing
      EXPECT_FALSE(s->fIsPlaying());
      // Started again, it begins at its first sample.
      s->fPlay();
      EXPECT_LT(QC_SOUND_PROBE::sourceInt(*s, AL_SAMPLE_OFFSET), 4000);
      s->fStop();
    }
  }
}

TEST_F(SoundTest, ReplayStartsFromTheBeginning) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    QC_SOUND* s = make(STEREO_LONG, full);
    ASSERT_NE(s, nullptr);
    s->fPlay();
    stepForMixed(mixer.get(), 200ms);
    ASSERT_TRUE(s->fIsSourcePlay());
    ASSERT_GT(QC_SOUND_PROBE::sourceInt(*s, AL_SAMPLE_OFFSET), 4000);
    s->fReplay();
    EXPECT_TRUE(s->fIsSourcePlay());
    EXPECT_LT(QC_SOUND_PROBE::sourceInt(*s, AL_SAMPLE_OFFSET), 4000);
    EXPECT_EQ(id_track, 1);
    // An idle sound just starts.
    s->fStop();
    s->fReplay();
    EXPECT_TRUE(s->fIsSourcePlay());
    s->fStop();
  }
}

TEST_F(SoundTest, VolumeReachesOnlyTheSourceHeldNow) {
  QC_SOUND* s = make(MONO_QUARTER, true);
  ASSERT_NE(s, nullptr);
  s->fSetVolume(0.25f);  // no source yet: lost
  s->fPlay();
  EXPECT_FLOAT_EQ(QC_SOUND_PROBE::sourceFloat(*s, AL_GAIN), 1.0f);
  s->fSetVolume(0.25f);
  EXPECT_FLOAT_EQ(QC_SOUND_PROBE::sourceFloat(*s, AL_GAIN), 0.25f);
  // A gain OpenAL refuses leaves the sound (and every other) playing.
  s->fSetVolume(-1.0f);
  EXPECT_FLOAT_EQ(QC_SOUND_PROBE::sourceFloat(*s, AL_GAIN), 0.25f);
  mixer->fUpdate();
  EXPECT_TRUE(s->fIsSourcePlay());
  s->fReplay();
  EXPECT_FLOAT_EQ(QC_SOUND_PROBE::sourceFloat(*s, AL_GAIN), 1.0f);
}

TEST_F(SoundTest, SixteenSourcesAtMost) {
  std::vector<QC_SOUND*> sounds;
  for (int i = 0; i < 17; ++i) {
    sounds.push_back(make(STEREO_LONG, i % 2 == 0));
    ASSERT_NE(sounds.back(), nullptr);
  }
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(sounds[i]->fPlay());
  EXPECT_EQ(id_track, 16);
  QC_SOUND* last = sounds[16];
  EXPECT_FALSE(last->fPlay());
  EXPECT_FALSE(last->fIsPlaying());
  EXPECT_EQ(QC_SOUND_PROBE::source(*last), 0u);
  mixer->fUpdate();  // an idle sound is left alone
  EXPECT_FALSE(last->fIsPlaying());
  EXPECT_EQ(id_track, 16);

  sounds[3]->fStop();
  EXPECT_EQ(id_track, 15);
  EXPECT_FALSE(last->fPlay());
  EXPECT_TRUE(last->fIsSourcePlay());
  EXPECT_EQ(id_track, 16);
  for (QC_SOUND* s : sounds) s->fStop();
  EXPECT_EQ(id_track, 0);
}

TEST_F(SoundTest, LoopingSoundStartsAgainWhenItEnds) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    QC_SOUND* s = make(full ? MONO_QUARTER : STEREO_SHORT, full);
    ASSERT_NE(s, nullptr);
    s->m_loop = true;
    s->fPlay();
    stepForMixed(mixer.get(), 600ms);  // more than twice its length
    EXPECT_TRUE(s->fIsPlaying());
    EXPECT_TRUE(stepUntil(mixer.get(), [&] { return s->fIsSourcePlay(); }, 100ms));
    s->fStop();
    EXPECT_FALSE(s->fIsPlaying());
  }
}

// --- streaming -------------------------------------------------------------------------------

TEST_F(SoundTest, StreamStartsWithBothBuffersFilledAndKeepsPlaying) {
  QC_SOUND* s = make(STEREO_LONG, false);
  ASSERT_NE(s, nullptr);
  s->fPlay();
  EXPECT_EQ(QC_SOUND_PROBE::sourceInt(*s, AL_BUFFERS_QUEUED), 2);
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferA(*s), AL_SIZE), 48000);
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferB(*s), AL_SIZE), 48000);
  // Refills keep the source going: still playing well after the first buffer has run out.
  stepForMixed(mixer.get(), 350ms);
  EXPECT_TRUE(s->fIsSourcePlay());
  EXPECT_EQ(QC_SOUND_PROBE::sourceInt(*s, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(SoundTest, StreamPlaysToItsLastSample) {
  // Stopping when the decoder reaches the end would lose the last chunk still queued: 0.19 s of
  // the 0.6 s at 36000 bytes a chunk.
  for (int chunk : {36000, 10024}) {
    SCOPED_TRACE(chunk);
    QC_SOUND* s = make(STEREO_LONG, false);
    ASSERT_NE(s, nullptr);
    s->m_chunkSize = chunk;
    const double start = deviceSeconds();
    s->fPlay();
    int biggest = 0;
    stepUntil(
        mixer.get(),
        [&] {
          for (ALuint b : {QC_SOUND_PROBE::bufferA(*s), QC_SOUND_PROBE::bufferB(*s)})
            if (b) biggest = std::max(biggest, QC_SOUND_PROBE::bufferInt(b, AL_SIZE));
          return !s->fIsPlaying();
        },
        3000ms);
    const double took = deviceSeconds() - start;
    EXPECT_FALSE(s->fIsPlaying());
    EXPECT_GT(took, seconds(STEREO_LONG) - 0.04);
    EXPECT_LT(took, seconds(STEREO_LONG) + 1.0);
    EXPECT_EQ(biggest, chunk);
    EXPECT_EQ(QC_SOUND_PROBE::source(*s), 0u);
  }
}

TEST_F(SoundTest, ChunkAboveTheDecodeBufferIsReadAsItsSize) {
  QC_SOUND* s = make(STEREO_LONG, false);
  ASSERT_NE(s, nullptr);
  s->m_chunkSize = 1 << 20;
  s->fPlay();
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferA(*s), AL_SIZE), 48000);
  // An odd chunk ends at the last whole frame (4 bytes for 16-bit stereo).
  s->fStop();
  s->m_chunkSize = 10023;
  s->fPlay();
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferA(*s), AL_SIZE), 10020);
  EXPECT_EQ(QC_SOUND_PROBE::sourceInt(*s, AL_BUFFERS_QUEUED), 2);
}

TEST_F(SoundTest, StreamShorterThanOneChunkPlaysOnceAndStops) {
  QC_SOUND* s = make(STEREO_SHORT, false);
  ASSERT_NE(s, nullptr);
  play(s);
  // The whole stream fits in the first buffer; the second gets nothing and is not queued.
  EXPECT_EQ(QC_SOUND_PROBE::sourceInt(*s, AL_BUFFERS_QUEUED), 1);
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferA(*s), AL_SIZE), 4 * STEREO_SHORT.frames);
  const double took = playOut(s, 2000ms);
  EXPECT_GT(took, seconds(STEREO_SHORT) - 0.04);
  EXPECT_EQ(id_track, 0);
  // The stop rewound it: it plays whole again.
  s->fPlay();
  EXPECT_EQ(QC_SOUND_PROBE::bufferInt(QC_SOUND_PROBE::bufferA(*s), AL_SIZE), 4 * STEREO_SHORT.frames);
  s->fStop();
}

TEST_F(SoundTest, SeekJumpsWhilePlaying) {
  const int target = STEREO_LONG.frames - 4410;  // 0.1 s before the end
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    QC_SOUND* s = make(STEREO_LONG, full);
    ASSERT_NE(s, nullptr);
    s->fSeek(target);  // idle: nothing
    EXPECT_FALSE(s->fIsPlaying());
    play(s);
    s->fSeek(target);
    EXPECT_TRUE(s->fIsSourcePlay());
    // Played through, it would take 0.6 s.
    EXPECT_LT(playOut(s, 2000ms), 0.45);
  }
}

TEST_F(SoundTest, AStreamWhoseQueueRanDryPlaysAgainOnceRefilled) {
  // Two buffers of 10024 bytes hold 0.11 s; the mixer then goes unstepped for 0.3 s, as after a
  // loading hitch, and the source stops with its queue played out.
  QC_SOUND* s = make(STEREO_LONG, false);
  ASSERT_NE(s, nullptr);
  s->m_chunkSize = 10024;
  s->fPlay();
  stepForMixed(mixer.get(), 30ms);
  ASSERT_TRUE(s->fIsSourcePlay());
  stepForMixed(nullptr, 300ms);
  ASSERT_EQ(QC_SOUND_PROBE::sourceInt(*s, AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_TRUE(s->fIsPlaying());
  // Stepped again, it refills and plays on: music does not fall silent for good.
  EXPECT_TRUE(stepUntil(mixer.get(), [&] { return s->fIsSourcePlay(); }, 200ms));
  stepForMixed(mixer.get(), 60ms);
  EXPECT_TRUE(s->fIsSourcePlay());
  EXPECT_GT(QC_SOUND_PROBE::sourceInt(*s, AL_BUFFERS_QUEUED), 0);
}

TEST_F(SoundTest, DamagedAudioDataDoesNotStopTheStreamForGood) {
  std::vector<uint8_t> data = load(NOISE_STEREO);
  // One of the audio pages in the middle: the decoder reports a hole there and reads on after it.
  const size_t at = data.size() * 7 / 10;
  for (size_t i = at; i < at + 300; ++i) data[i] ^= 0xA5;
  QC_SOUND* s = mixer->fGetSound(data.data(), static_cast<uint32_t>(data.size()), 1, false);
  ASSERT_NE(s, nullptr);
  made.push_back(s);
  s->m_chunkSize = 10024;
  play(s);
  EXPECT_TRUE(s->fIsSourcePlay());
  // It plays on past the hole (about 0.1 s lost) to its end, and then stops.
  EXPECT_GT(playOut(s, 3000ms), seconds(NOISE_STEREO) - 0.15);
  EXPECT_EQ(id_track, 0);
}

// A stream's audio pages: where each lies in the bytes and the sample frame it ends at.
struct OGG_PAGE {
  size_t offset;
  size_t length;
  int64_t endFrame;
};

std::vector<OGG_PAGE> AudioPages(const std::vector<uint8_t>& data) {
  std::vector<OGG_PAGE> pages;
  size_t at = 0;
  while (at + 27 <= data.size() && std::memcmp(&data[at], "OggS", 4) == 0) {
    const size_t segments = data[at + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments && at + 27 + i < data.size(); ++i) length += data[at + 27 + i];
    int64_t granule = 0;  // little-endian
    for (int i = 7; i >= 0; --i) granule = granule * 256 + data[at + 6 + i];
    if (granule > 0) pages.push_back({at, length, granule});  // the header pages end at frame 0
    at += length;
  }
  EXPECT_EQ(at, data.size()) << "pages end where the bytes end";
  return pages;
}

// A page whose checksum fails is dropped: the decoder reports a hole once, at the next page, and reads on.
void Damage(std::vector<uint8_t>& data, const OGG_PAGE& page) {
  for (size_t i = page.length / 2; i < page.length / 2 + 16; ++i) data[page.offset + i] ^= 0xA5;
}

TEST_F(SoundTest, HolesMetWithADryQueueAreReadPastButADecoderThatKeepsFailingEndsTheStream) {
  const std::vector<uint8_t> clean = load(NOISE_LONG);
  const std::vector<OGG_PAGE> pages = AudioPages(clean);
  ASSERT_GE(pages.size(), 50u);
  ASSERT_EQ(pages.back().endFrame, NOISE_LONG.frames);
  // The first page that begins after the two buffers a play starts with, at the largest chunk.
  size_t afterStart = 0;
  while (pages[afterStart].endFrame < 2 * 48000 / 4) ++afterStart;
  ++afterStart;

  // Pages first, first + 2, ... are damaged. Each case's holes lie one good page apart: a chunk smaller
  // than that page is filled between two holes, a larger one meets the next hole in every refill.
  const struct {
    const char* what;
    int chunk;
    size_t first;
    size_t holes;
    bool playsOn;
  } cases[] = {
      {"one hole", 4096, 5, 1, true},
      // More holes than any number of failed refills in a row may end a stream.
      {"holes one page apart, refilled between", 2048, 3, 14, true},
      {"holes in every refill", 48000, afterStart, 14, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bytes.push_back(std::make_unique<std::vector<uint8_t>>(clean));
    std::vector<uint8_t>& data = *bytes.back();
    const size_t last = c.first + 2 * (c.holes - 1);
    ASSERT_LT(last + 3, pages.size());
    for (size_t i = c.first; i <= last; i += 2) Damage(data, pages[i]);
    QC_SOUND* s = mixer->fGetSound(data.data(), static_cast<uint32_t>(data.size()), 1, false);
    ASSERT_NE(s, nullptr);
    made.push_back(s);
    s->m_chunkSize = c.chunk;
    s->fPlay();
    ASSERT_EQ(QC_SOUND_PROBE::sourceInt(*s, AL_BUFFERS_QUEUED), 2);

    // As on a machine too busy to refill in time: before every step the source has played its whole
    // queue (stopping it marks every buffer played), so each refill, good or failed, meets a dry queue.
    int steps = 0;
    int64_t refilled = 0;
    for (; s->fIsPlaying() && steps < 2000; ++steps) {
      QC_SOUND_MIXER::m_Mutex.fLock();
      alSourceStop(QC_SOUND_PROBE::source(*s));
      QC_SOUND_MIXER::m_Mutex.fUnlock();
      mixer->fUpdate();
      refilled += c.chunk * QC_SOUND_PROBE::sourceInt(*s, AL_BUFFERS_QUEUED);
    }
    EXPECT_FALSE(s->fIsPlaying()) << "the stream ends by itself";
    EXPECT_EQ(id_track, 0);
    if (c.playsOn) {
      // Every page after the one behind the last hole is heard.
      EXPECT_GE(refilled, 4 * (pages.back().endFrame - pages[last + 1].endFrame));
    } else {
      EXPECT_EQ(refilled, 0) << "nothing after the damage is queued";
      EXPECT_LT(steps, 40);
    }
  }
}

// --- delay -----------------------------------------------------------------------------------

TEST_F(SoundTest, DelayShrinksByTheUpdateStepOnEveryTick) {
  QC_SOUND* s = make(MONO_QUARTER, true);
  ASSERT_NE(s, nullptr);
  sfDt = 0.125f;
  s->fPlayWithDelay(0.5f);
  for (int tick = 1; tick <= 3; ++tick) {
    mixer->fUpdate();
    EXPECT_FALSE(s->fIsPlaying()) << "tick " << tick;
  }
  mixer->fUpdate();
  EXPECT_TRUE(s->fIsSourcePlay());
  s->fStop();

  s->fPlayWithDelay(0.0f);
  EXPECT_TRUE(s->fIsSourcePlay());
}

// --- the mixer -------------------------------------------------------------------------------

TEST_F(SoundTest, RemoveSoundDeletesOnlyListedSounds) {
  QC_SOUND* s = make(STEREO_LONG, false);
  ASSERT_NE(s, nullptr);
  made.clear();
  s->fPlay();
  EXPECT_EQ(id_track, 1);
  QC_SOUND stranger;
  EXPECT_EQ(mixer->fRemoveSound(&stranger), -1);
  EXPECT_EQ(mixer->fRemoveSound(nullptr), -1);
  EXPECT_EQ(mixer->fRemoveSound(s), 1);  // deleted while playing: its source comes back
  EXPECT_EQ(id_track, 0);
  EXPECT_EQ(mixer->fRemoveSound(s), -1);
  mixer->fUpdate();
}

TEST_F(SoundTest, MixerGoneLeavesItsSoundsSilentButSafe) {
  QC_SOUND* a = make(STEREO_LONG, false);
  QC_SOUND* b = make(MONO_QUARTER, true);
  ASSERT_TRUE(a && b);
  a->fPlay();
  b->fPlay();
  EXPECT_EQ(id_track, 2);
  made.clear();
  mixer.reset();
  EXPECT_EQ(id_track, 0);
  EXPECT_EQ(QC_SOUND_MIXER::_context, nullptr);
  EXPECT_FALSE(a->fIsPlaying());
  EXPECT_FALSE(a->fPlay());
  EXPECT_FALSE(b->fIsSourcePlay());
  delete a;
  delete b;
  mixer = std::make_unique<QC_SOUND_MIXER>();
}

// --- the sound thread ------------------------------------------------------------------------

TEST_F(SoundTest, SoundThreadStepsTheMixerUntilStoppedAndJoined) {
  QC_SOUND* stream = make(STEREO_SHORT, false);
  QC_SOUND* effect = make(MONO_QUARTER, true);
  ASSERT_TRUE(stream && effect);
  stream->fPlay();
  QC_THREAD* thread = QC_THREAD::createThread(updateSnd, nullptr);
  // Nothing but the thread steps the mixer here.
  EXPECT_TRUE(stepUntil(nullptr, [&] { return !stream->fIsPlaying(); }, 2000ms));
  EXPECT_EQ(thread->fGetReturnValue(), QC_THREAD::STILL_ACTIVE);

  const auto before = CLOCK::now();
  EXPECT_TRUE(thread->fStop());
  EXPECT_LT(CLOCK::now() - before, 500ms);
  EXPECT_EQ(thread->fGetReturnValue(), QC_THREAD::STOPPED_CODE);
  const auto listed = QC_THREAD::fListedThreads();
  EXPECT_EQ(std::find(listed.begin(), listed.end(), thread), listed.end());
  EXPECT_FALSE(thread->fStop());
  EXPECT_FALSE(QC_SOUND_MIXER::m_Mutex.fIsLock());

  // Stopped for good: an effect that has ended is no longer noticed.
  effect->fPlay();
  stepFor(nullptr, 500ms);
  EXPECT_TRUE(effect->fIsPlaying());
  EXPECT_FALSE(effect->fIsSourcePlay());
  delete thread;
}

TEST_F(SoundTest, MainThreadAndSoundThreadShareSoundsSafely) {
  std::vector<QC_SOUND*> sounds;
  for (int i = 0; i < 6; ++i) {
    sounds.push_back(make(i % 2 ? STEREO_SHORT : MONO_QUARTER, i % 3 == 0));
    ASSERT_NE(sounds.back(), nullptr);
    sounds.back()->m_chunkSize = 4000;
  }
  QC_THREAD* thread = QC_THREAD::createThread(updateSnd, nullptr);
  const auto end = CLOCK::now() + 400ms;
  for (int round = 0; CLOCK::now() < end; ++round) {
    QC_SOUND* s = sounds[round % sounds.size()];
    switch (round % 5) {
      case 0: s->fPlay(); break;
      case 1: s->fReplay(); break;
      case 2: s->fSetVolume(0.5f); break;
      case 3: s->fStop(); break;
      case 4: s->fPlayWithDelay(0.02f); break;
    }
    sfDt = 0.001f * static_cast<float>(round % 20);
    if (round % 50 == 0) {
      // A sound made and removed while the thread steps the list.
      QC_SOUND* extra = make(STEREO_SHORT, false);
      extra->fPlay();
      made.pop_back();
      EXPECT_EQ(mixer->fRemoveSound(extra), 1);
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(thread->fStop());
  delete thread;
  for (QC_SOUND* s : sounds) s->fStop();
  EXPECT_EQ(id_track, 0);
}

}  // namespace
