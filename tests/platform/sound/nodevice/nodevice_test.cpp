// No audio device: the mixer reports it, and sounds load and take every call without sounding.
#include <gtest/gtest.h>

#include <cstdlib>

#include "_src/VORTAN.h"
#include "platform/sound/sound_test_support.h"

using namespace QEL;
using namespace qel_sound_test;
using namespace std::chrono_literals;

namespace {

// A driver list naming no existing backend leaves OpenAL without any device. It is read once per
// process, before the first device opens.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-backend", 1) == 0;

TEST(NoSoundDevice, MixerReportsFailureAndStaysSilent) {
  ASSERT_TRUE(kNoDriver);
  QC_SOUND_MIXER mixer;
  EXPECT_EQ(QC_SOUND_MIXER::_context, &mixer);
  EXPECT_EQ(mixer.fInitialise(), -1);
  mixer.ApplyListenerPos();
  mixer.fCheckError("none");
  sfDt = 0.125f;

  const std::vector<uint8_t> stereo = load(STEREO_LONG);
  const std::vector<uint8_t> mono = load(MONO_QUARTER);
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    const std::vector<uint8_t>& bytes = full ? mono : stereo;
    QC_SOUND* s = mixer.fGetSound(bytes.data(), static_cast<uint32_t>(bytes.size()), 2, full);
    ASSERT_NE(s, nullptr);  // sounds still load
    EXPECT_FALSE(QC_SOUND_PROBE::hasContext(*s));
    EXPECT_EQ(s->m_chunkSize, full ? 4 * MONO_QUARTER.frames : 48000);
    EXPECT_NEAR(s->fDurationGet(), seconds(full ? MONO_QUARTER : STEREO_LONG), 1e-9);

    EXPECT_FALSE(s->fPlay());
    EXPECT_FALSE(s->fIsPlaying());
    s->fReplay();
    s->fSetVolume(0.5f);
    s->fSeek(100);
    s->fPlayWithDelay(0.25f);
    for (int i = 0; i < 4; ++i) mixer.fUpdate();
    s->fUpdate();
    s->fStop();
    s->fPause();
    EXPECT_FALSE(s->fIsPlaying());
    EXPECT_FALSE(s->fIsSourcePlay());
    EXPECT_FALSE(s->fCheckErrors(0));
    EXPECT_EQ(QC_SOUND_PROBE::source(*s), 0u);
    EXPECT_EQ(id_track, 0);
    EXPECT_EQ(mixer.fRemoveSound(s), 1);
  }

  // The thread body runs against the silent mixer like against any other.
  QC_THREAD* thread = QC_THREAD::createThread(updateSnd, nullptr);
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(thread->fStop());
  delete thread;
}

}  // namespace
