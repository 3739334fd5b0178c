#pragma once
// Shared by the sound test programs: the Ogg fixtures, a look at a sound's OpenAL objects, and
// waiting on a condition while the mixer is stepped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/QSOUND.h"
#include "support/test_support.h"

namespace QEL {

class QC_SOUND_PROBE {
 public:
  static ALuint source(const QC_SOUND& s) { return s.m_physical.source; }
  static ALuint bufferA(const QC_SOUND& s) { return s.m_physical.bufferA; }
  static ALuint bufferB(const QC_SOUND& s) { return s.m_physical.bufferB; }
  static bool hasContext(const QC_SOUND& s) { return s.m_context != nullptr; }
  static ALint sourceInt(const QC_SOUND& s, ALenum what) {
    QC_SOUND_MIXER::m_Mutex.fLock();
    ALint v = 0;
    if (s.m_physical.source) alGetSourcei(s.m_physical.source, what, &v);
    QC_SOUND_MIXER::m_Mutex.fUnlock();
    return v;
  }
  static ALfloat sourceFloat(const QC_SOUND& s, ALenum what) {
    QC_SOUND_MIXER::m_Mutex.fLock();
    ALfloat v = -1.0f;
    if (s.m_physical.source) alGetSourcef(s.m_physical.source, what, &v);
    QC_SOUND_MIXER::m_Mutex.fUnlock();
    return v;
  }
  static ALint bufferInt(ALuint buffer, ALenum what) {
    ALint v = 0;
    alGetBufferi(buffer, what, &v);
    return v;
  }
};

}  // namespace QEL

namespace qel_sound_test {

struct FIXTURE {
  const char* name;
  int rate;
  int channels;
  int frames;
};

// What fixtures.cmake makes.
inline const FIXTURE MONO_QUARTER{"mono_quarter", 44100, 1, 11025};
inline const FIXTURE STEREO_LONG{"stereo_long", 44100, 2, 26460};
inline const FIXTURE STEREO_SHORT{"stereo_short", 22050, 2, 2205};
inline const FIXTURE NOISE_STEREO{"noise_stereo", 44100, 2, 22050};
inline const FIXTURE NOISE_LONG{"noise_long", 44100, 2, 220500};
inline const FIXTURE QUAD_SHORT{"quad_short", 22050, 4, 2205};

inline double seconds(const FIXTURE& f) { return static_cast<double>(f.frames) / f.rate; }

inline std::vector<uint8_t> load(const FIXTURE& f) {
  const std::string bytes = qel_test::readFile(std::string(QEL_SOUND_FIXTURES_DIR) + "/" + f.name + ".ogg");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

using CLOCK = std::chrono::steady_clock;

// Seconds of sound the current context's device has mixed. The device mixes on its own thread and, when that
// thread was held up on a busy machine, catches up in a burst: lengths of play are measured in what was mixed,
// not in the wall clock's time.
inline double deviceSeconds() {
  ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
  if (!device) return 0;
  static const auto clock = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  if (!clock) return 0;
  ALCint64SOFT nanoseconds = 0;
  clock(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
  return static_cast<double>(nanoseconds) / 1e9;
}

// Steps `mixer` every 5 ms (when given) until `done` holds or `limit` has passed; true when it held.
inline bool stepUntil(QEL::QC_SOUND_MIXER* mixer, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = CLOCK::now() + limit;
  while (CLOCK::now() < end) {
    if (mixer) mixer->fUpdate();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Steps `mixer` every 5 ms for `span`.
inline void stepFor(QEL::QC_SOUND_MIXER* mixer, std::chrono::milliseconds span) {
  stepUntil(mixer, [] { return false; }, span);
}

// Steps `mixer` every 5 ms until the device has mixed `span` more (or ten times `span` of wall time passed).
inline void stepForMixed(QEL::QC_SOUND_MIXER* mixer, std::chrono::milliseconds span) {
  const double end = deviceSeconds() + std::chrono::duration<double>(span).count();
  stepUntil(mixer, [&] { return deviceSeconds() >= end; }, span * 10);
}

}  // namespace qel_sound_test
