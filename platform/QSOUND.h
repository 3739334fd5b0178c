#pragma once
// Ogg Vorbis sounds played through OpenAL, the mixer that owns the device, and the sound thread.
//
// Two threads meet here: the main thread makes, plays and stops sounds, the sound thread steps the
// mixer every 10 ms. Every OpenAL call, and every field the sound thread uses that is not atomic,
// sits behind the mixer's one recursive mutex, `QC_SOUND_MIXER::m_Mutex`.
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "_src/QVECTOR.h"
#include "platform/QTHREAD.h"

struct OggVorbis_File;
struct vorbis_comment;
struct vorbis_info;

namespace QEL {

constexpr int RES_BAD_STREAM = -112;

class QC_SOUND {
 public:
  QC_SOUND();
  ~QC_SOUND();
  QC_SOUND(const QC_SOUND&) = delete;
  QC_SOUND& operator=(const QC_SOUND&) = delete;

  // Bytes decoded per refill. A streamed sound may lower it after fInit (music uses 10024); a value
  // above the decode buffer is read as the buffer's size.
  std::atomic<int32_t> m_chunkSize{0};
  // Starts the sound again when it ends. Nothing in the engine sets it.
  bool m_loop = false;

  // Opens the Ogg Vorbis stream over `bytes`, which must outlive the sound. Full sounds are decoded
  // whole here; streamed ones while they play. 1, or RES_BAD_STREAM.
  int fInit(const uint8_t* bytes, uint32_t count, int kind, bool full);

  // Starts from the decoder's position. True only when the sound was already playing; false after a
  // start and when no source was free.
  bool fPlay();
  // Stops, rewinds to the first sample and gives the source back.
  void fStop();
  void fReplay();
  void fPause();
  // 0 plays at once; otherwise the sound thread starts it when the delay has run out.
  void fPlayWithDelay(float seconds);
  void fSeek(int frame);
  // One sound-thread step; the mixer calls it under m_Mutex.
  void fUpdate();

  bool fIsPlaying() const { return m_playing.load(); }
  bool fIsSourcePlay();
  // Sets the gain of the source held now; the value is not kept for later plays.
  void fSetVolume(float gain);
  void fSetPos(float x, float y, float z);
  double fDurationGet();
  bool fClose() { return false; }
  // The bytes given to fInit, which the sound reads from while it lives.
  const uint8_t* fGetData() const { return m_stream.data; }
  // Reads OpenAL's error; a pending one stops the sound and gives true. `site` only names the caller.
  bool fCheckErrors(int site);

 private:
  friend class QC_SOUND_MIXER;
  friend class QC_SOUND_PROBE;  // lets tests look at the OpenAL objects

  struct MEMORY_STREAM {
    vorbis_comment* comment = nullptr;
    vorbis_info* info = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    int64_t position = 0;
  };
  struct PHYSICAL {
    ALuint source = 0;
    ALuint bufferA = 0;
    ALuint bufferB = 0;
    int sampleRate = 0;
    QS_VECTOR3 position;
  };

  static size_t sRead(void* destination, size_t size, size_t count, void* stream);
  static int sSeek(void* stream, int64_t offset, int origin);
  static int sClose(void* stream);
  static long sTell(void* stream);

  ALuint getSource();
  void releaseSource();
  void fGenBuffers();
  void fReleaseBuffers();
  long fBufferFill(ALuint buffer);
  void fFillFull();
  void fPlayCheck();
  void fSetGain(float gain);
  // Streamed sounds: decode into the buffers that are out of the queue and queue them; false when
  // nothing could be queued.
  bool fQueueFreeBuffers();
  // One refill; rewinds first when a looping stream has reached its end.
  long fStreamFill(ALuint buffer);
  // Moves the buffers the source has played out of its queue.
  void fUnqueueProcessed();
  void fStreamStep();
  // Gives up every OpenAL object before the mixer destroys the context; the sound stays silent.
  void fDetach();

  std::unique_ptr<OggVorbis_File> m_decoder;
  bool m_decoderOpen = false;
  int m_kind = 1;
  std::vector<char> m_decodeBuffer;
  float m_playTime = 0.0f;
  MEMORY_STREAM m_stream;
  ALenum m_format = AL_FORMAT_STEREO16;
  int m_channels = 2;
  PHYSICAL m_physical;
  bool m_full = false;
  std::atomic<bool> m_playing{false};
  float m_delay = 0.0f;
  ALCcontext* m_context = nullptr;
  // Streamed sounds: buffers out of the source's queue, waiting for a refill, and whether the
  // decoder has reached the end (the source then plays out what is queued and the sound stops).
  std::vector<ALuint> m_freeBuffers;
  bool m_ended = false;
  // Refills in a row the decoder failed: one is a hole in the data, read on past; many, a stream
  // that cannot go on.
  int m_failedFills = 0;
};

class QC_SOUND_MIXER {
 public:
  QC_SOUND_MIXER();
  ~QC_SOUND_MIXER();
  QC_SOUND_MIXER(const QC_SOUND_MIXER&) = delete;
  QC_SOUND_MIXER& operator=(const QC_SOUND_MIXER&) = delete;

  static QC_SOUND_MIXER* _context;
  static QC_MUTEX m_Mutex;

  // Opens the default device with one current context: 1, or -1 when there is no device or no
  // context (the mixer then stays silent and every call stays safe).
  int fInitialise();
  // False before fInitialise and after it failed: the mixer is silent.
  bool fHasDevice() const { return m_device != nullptr; }
  // Makes and initialises a sound over `bytes` (which must outlive it) and lists it; null when the
  // bytes are not Ogg Vorbis.
  QC_SOUND* fGetSound(const uint8_t* bytes, uint32_t count, int kind, bool full);
  // Deletes a listed sound: 1, or -1 when it is not listed.
  int fRemoveSound(QC_SOUND* sound);
  // Steps every sound; the sound thread calls it every 10 ms.
  void fUpdate();
  void ApplyListenerPos();
  void fCheckError(const char* where);

 private:
  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  QS_VECTOR3 m_listenerPos;
  QS_VECTOR3 m_listenerVel;
  QS_VECTOR3 m_listenerAt;
  QS_VECTOR3 m_listenerUp;
  int m_lastError = 0;
  std::vector<QC_SOUND*> m_sounds;
};

// OpenAL sources in use by all sounds, at most 16; guarded by QC_SOUND_MIXER::m_Mutex.
extern int id_track;

// The sound thread's body: steps the current mixer (QC_SOUND_MIXER::_context) every 10 ms until
// QC_THREAD::fStop asks it to return. Start it with QC_THREAD::createThread(updateSnd, nullptr).
// fStop ends it between two steps, never inside one, and joins it; stop it so before the process
// exits, since m_Mutex is a static object.
uint32_t updateSnd(void* unused);

}  // namespace QEL
