/*
 * Plays Ogg Vorbis sounds held in memory through OpenAL. QC_SOUND decodes straight from a byte
 * buffer through its own read callbacks. A "full" sound decodes everything into one buffer when it
 * is made; a streamed one cycles two buffers, refilling at most one per update. QC_SOUND_MIXER
 * opens the device and context and lists the sounds it makes. The thread in updateSnd calls the
 * mixer's fUpdate every 10 ms under the shared mutex, and that update drives delays, loops,
 * refills and end detection. All sounds draw on one shared count of live sources.
 */
#include "platform/QSOUND.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include "_src/VORTAN.h"

namespace QEL {

// Counts the sources held by all sounds together: getSource raises it and refuses past
// MAX_SOURCES, and releaseSource lowers it.
int id_track = 0;
QC_SOUND_MIXER* QC_SOUND_MIXER::_context = nullptr;
// Guards the mixer's list and the sounds' OpenAL calls. The same thread takes it nested
// (updateSnd, then the mixer's fUpdate, then fPlay).
QC_MUTEX QC_SOUND_MIXER::m_Mutex;

namespace {

constexpr int MAX_SOURCES = 16;
// Bytes per streamed buffer: 48000 bytes are 12000 stereo 16-bit frames, a quarter second at 48
// kHz.
constexpr int32_t STREAM_CHUNK = 48000;
// Refills in a row a decoder may fail before a stream whose queue ran dry ends.
constexpr int MAX_FAILED_FILLS = 8;

class SOUND_LOCK {
 public:
  SOUND_LOCK() { QC_SOUND_MIXER::m_Mutex.fLock(); }
  ~SOUND_LOCK() { QC_SOUND_MIXER::m_Mutex.fUnlock(); }
  SOUND_LOCK(const SOUND_LOCK&) = delete;
  SOUND_LOCK& operator=(const SOUND_LOCK&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// QC_SOUND

QC_SOUND::QC_SOUND() : m_decoder(std::make_unique<OggVorbis_File>()) {}

// Gives back the source and buffers only when the sound ever had a context. The sound is not taken
// off the mixer's list here; fRemoveSound does that before it deletes.
QC_SOUND::~QC_SOUND() {
  SOUND_LOCK lock;
  if (m_context) {
    releaseSource();
    fReleaseBuffers();
  }
  if (m_decoderOpen) ov_clear(m_decoder.get());
}

// Returns the number of bytes copied, or 0 at or past the end. With size 1, count 4096 and 1000
// bytes left, it copies 1000.
size_t QC_SOUND::sRead(void* destination, size_t size, size_t count, void* stream) {
  auto* s = static_cast<MEMORY_STREAM*>(stream);
  if (size != 0 && count > std::numeric_limits<size_t>::max() / size) count = std::numeric_limits<size_t>::max() / size;
  const size_t wanted = size * count;
  if (s->position < 0 || static_cast<size_t>(s->position) >= s->size) return 0;
  const size_t n = std::min(wanted, s->size - static_cast<size_t>(s->position));
  std::memcpy(destination, s->data + s->position, n);
  s->position += static_cast<int64_t>(n);
  return n;
}

// A position past the end is accepted; reads there return 0.
int QC_SOUND::sSeek(void* stream, int64_t offset, int origin) {
  auto* s = static_cast<MEMORY_STREAM*>(stream);
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s->position; break;
    case SEEK_END: base = static_cast<int64_t>(s->size); break;
    default: return -1;
  }
  // Like fseek, a position before the start is refused.
  if (offset < -base) return -1;
  s->position = base + offset;
  return 0;
}

int QC_SOUND::sClose(void*) { return 0; }

long QC_SOUND::sTell(void* stream) { return static_cast<long>(static_cast<MEMORY_STREAM*>(stream)->position); }

// The decoder reads from `bytes` for the sound's whole life, so they must outlive it. Returns 1
// even without a current context; such a sound never plays.
int QC_SOUND::fInit(const uint8_t* bytes, uint32_t count, int kind, bool full) {
  m_kind = kind;
  m_full = full;
  m_stream.data = bytes;
  // Null bytes give an empty stream, which ov_open_callbacks refuses.
  m_stream.size = bytes ? count : 0;
  m_stream.position = 0;

  const ov_callbacks callbacks{sRead, sSeek, sClose, sTell};
  if (ov_open_callbacks(&m_stream, m_decoder.get(), nullptr, 0, callbacks) != 0) return RES_BAD_STREAM;
  m_decoderOpen = true;

  m_stream.comment = ov_comment(m_decoder.get(), -1);
  m_stream.info = ov_info(m_decoder.get(), -1);
  m_channels = m_stream.info ? m_stream.info->channels : 0;
  // Only mono and stereo map onto the two OpenAL formats; more channels would play as noise.
  if (m_channels < 1 || m_channels > 2) return RES_BAD_STREAM;
  m_format = m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  m_physical.sampleRate = static_cast<int>(m_stream.info->rate);
  m_physical.position = QS_VECTOR3(0.0f, 0.0f, 0.0f);
  m_playing = false;
  m_delay = 0.0f;

  // A full sound holds 4 bytes per frame (16-bit stereo at most). 441000 frames (10 s at 44.1 kHz)
  // take 1764000 bytes; a mono sound fills half of that.
  int64_t chunk = STREAM_CHUNK;
  if (full) {
    const int64_t frames = ov_pcm_total(m_decoder.get(), -1);
    if (frames < 0 || frames > std::numeric_limits<int32_t>::max() / 4) return RES_BAD_STREAM;
    chunk = 4 * frames;
  }
  m_chunkSize = static_cast<int32_t>(chunk);
  m_decodeBuffer.assign(static_cast<size_t>(chunk), 0);

  SOUND_LOCK lock;
  m_context = alcGetCurrentContext();
  // Without a context the decoder stays open but no buffers are made.
  if (!m_context) return 1;
  fCheckErrors(0);
  if (full) {
    fGenBuffers();
    fCheckErrors(1);
    fFillFull();
    fCheckErrors(2);
  }
  return 1;
}

// Returns 0 when 16 sources are in use or OpenAL refuses, and counts only sources it actually got.
ALuint QC_SOUND::getSource() {
  if (id_track >= MAX_SOURCES) return 0;
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  ++id_track;
  return source;
}

void QC_SOUND::releaseSource() {
  if (!m_physical.source) return;
  alDeleteSources(1, &m_physical.source);
  m_physical.source = 0;
  --id_track;
}

void QC_SOUND::fGenBuffers() {
  alGenBuffers(1, &m_physical.bufferA);
  alGenBuffers(1, &m_physical.bufferB);
}

void QC_SOUND::fReleaseBuffers() {
  for (ALuint* buffer : {&m_physical.bufferA, &m_physical.bufferB}) {
    if (*buffer) alDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  m_freeBuffers.clear();
}

// Decodes little-endian signed 16-bit PCM until the room is full, the data ends or the decoder
// fails. Returns the bytes uploaded, 0 at the end, or a negative decoder error with nothing
// uploaded. For stereo, 4-byte frames fit 48000 bytes exactly.
long QC_SOUND::fBufferFill(ALuint buffer) {
  const long room = std::min<long>(m_chunkSize.load(), static_cast<long>(m_decodeBuffer.size()));
  // The decoder refuses a request smaller than one frame, so the chunk ends at the last whole frame.
  const long frameBytes = 2L * m_channels;
  long gathered = 0;
  int bitstream = 0;
  while (room - gathered >= frameBytes) {
    const long n = ov_read(m_decoder.get(), m_decodeBuffer.data() + gathered, static_cast<int>(room - gathered), 0, 2,
                           1, &bitstream);
    if (n < 0) return n;
    if (n == 0) break;
    gathered += n;
  }
  alBufferData(buffer, m_format, m_decodeBuffer.data(), static_cast<ALsizei>(gathered), m_physical.sampleRate);
  // Clears any error from the upload so that it does not stop whichever sound checks for errors
  // next.
  alGetError();
  return gathered;
}

void QC_SOUND::fFillFull() { fBufferFill(m_physical.bufferA); }

// Takes a source, then either binds the buffer filled in fInit or makes and queues two streamed
// buffers, and starts playback.
bool QC_SOUND::fPlay() {
  if (!m_context) return false;
  SOUND_LOCK lock;
  if (m_playing) return true;
  m_physical.source = getSource();
  if (!m_physical.source) return false;
  m_playing = true;
  if (m_full) {
    alSourcei(m_physical.source, AL_BUFFER, static_cast<ALint>(m_physical.bufferA));
    if (fCheckErrors(3)) return false;
  } else {
    // Both buffers are filled before they are queued: OpenAL refuses to queue a filled buffer
    // behind an empty one.
    fGenBuffers();
    m_freeBuffers = {m_physical.bufferA, m_physical.bufferB};
    m_ended = false;
    m_failedFills = 0;
    // Nothing queued (an empty stream or an error) frees the source again.
    if (!fQueueFreeBuffers()) {
      fStop();
      return false;
    }
  }
  alSourcePlay(m_physical.source);
  fCheckErrors(4);
  return false;
}

// Rewinds the decoder so the next play starts from the beginning. Streamed buffers are deleted; a
// full sound keeps its one buffer.
void QC_SOUND::fStop() {
  if (!m_context) return;
  SOUND_LOCK lock;
  if (!m_physical.source) return;
  ov_pcm_seek(m_decoder.get(), 0);
  alSourceStop(m_physical.source);
  releaseSource();
  if (!m_full) fReleaseBuffers();
  m_playing = false;
  m_ended = false;
  // An error raised while stopping concerns no other sound.
  alGetError();
}

void QC_SOUND::fReplay() {
  fStop();
  fPlay();
}

// Resuming after a pause therefore starts from the beginning.
void QC_SOUND::fPause() { fStop(); }

// A delay is only stored here; fUpdate counts it down by sfDt and then plays.
void QC_SOUND::fPlayWithDelay(float seconds) {
  if (seconds == 0.0f) {
    fPlay();
    return;
  }
  SOUND_LOCK lock;
  m_delay = seconds;
}

// `frame` is a PCM frame index. Only a sound that holds a source seeks.
void QC_SOUND::fSeek(int frame) {
  if (!m_context) return;
  SOUND_LOCK lock;
  if (!m_physical.source) return;
  alSourceStop(m_physical.source);
  ov_pcm_seek(m_decoder.get(), frame);
  if (m_full) {
    // The whole sound sits in one buffer: the jump is an offset into it.
    alSourcei(m_physical.source, AL_SAMPLE_OFFSET, frame);
  } else {
    // A stopped source has played out its queue; refill from the new position.
    fUnqueueProcessed();
    m_ended = false;
    if (!fQueueFreeBuffers()) {
      fStop();
      return;
    }
  }
  alSourcePlay(m_physical.source);
  fCheckErrors(5);
}

// At the end of the data a looping sound rewinds and decodes again. Still 0 bytes (an empty
// stream) marks it ended.
long QC_SOUND::fStreamFill(ALuint buffer) {
  long n = fBufferFill(buffer);
  if (n == 0 && m_loop) {
    ov_pcm_seek(m_decoder.get(), 0);
    n = fBufferFill(buffer);
  }
  if (n == 0) m_ended = true;
  return n;
}

// Fills and queues free buffers from the front until the stream ends or none is left. A buffer
// leaves the free list only once it is queued. True when the source has anything queued.
bool QC_SOUND::fQueueFreeBuffers() {
  while (!m_ended && !m_freeBuffers.empty()) {
    ALuint buffer = m_freeBuffers.front();
    if (fStreamFill(buffer) <= 0) break;
    alSourceQueueBuffers(m_physical.source, 1, &buffer);
    if (fCheckErrors(6)) return false;
    m_freeBuffers.erase(m_freeBuffers.begin());
  }
  ALint queued = 0;
  alGetSourcei(m_physical.source, AL_BUFFERS_QUEUED, &queued);
  return queued > 0;
}

// Called by the mixer under the lock. A delay that runs out starts the sound, and streaming begins
// on the next tick.
void QC_SOUND::fUpdate() {
  if (m_delay > 0.0f) {
    m_delay -= sfDt.load();
    if (m_delay <= 0.0f) {
      m_delay = 0.0f;
      fPlay();
    }
    return;
  }
  if (!m_context || !m_physical.source || !m_playing) return;
  // A full sound that stopped on its own is replayed when looping, which rewinds it and takes a
  // fresh source.
  if (m_full) {
    if (!fIsSourcePlay()) {
      if (m_loop)
        fReplay();
      else
        fStop();
    }
    return;
  }
  fStreamStep();
  if (!m_playing) return;
  // Restarts a streamed source that ran dry before its refill arrived.
  fPlayCheck();
  // fPlayCheck waits until this has grown past 0, i.e. after the first streamed tick.
  m_playTime += sfDt.load();
}

void QC_SOUND::fUnqueueProcessed() {
  ALint processed = 0;
  alGetSourcei(m_physical.source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_physical.source, 1, &buffer);
    m_freeBuffers.push_back(buffer);
  }
}

void QC_SOUND::fStreamStep() {
  const ALuint source = m_physical.source;
  // Played buffers leave the queue at once, so a source restarted after running dry never plays
  // them a second time.
  fUnqueueProcessed();
  if (fCheckErrors(7)) return;

  // One refill per step at most.
  if (!m_ended && !m_freeBuffers.empty()) {
    ALuint buffer = m_freeBuffers.front();
    const long n = fStreamFill(buffer);
    if (n > 0) {
      alSourceQueueBuffers(source, 1, &buffer);
      if (fCheckErrors(8)) return;
      m_freeBuffers.erase(m_freeBuffers.begin());
    }
    // A decoder error skips this refill; the buffer is tried again on the next step. A queue that
    // ran dry meanwhile (a busy machine) does not make one hole the end.
    m_failedFills = n < 0 ? m_failedFills + 1 : 0;
  }

  ALint queued = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
  // The end of the stream (or a decoder that keeps failing) stops the sound once the source has
  // played everything it was given.
  if (queued == 0 && (m_ended || m_failedFills >= MAX_FAILED_FILLS)) fStop();
}

void QC_SOUND::fPlayCheck() {
  if (!m_playing || m_playTime == 0.0f) return;
  ALint state = 0;
  alGetSourcei(m_physical.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(m_physical.source);
}

bool QC_SOUND::fIsSourcePlay() {
  if (!m_context) return false;
  SOUND_LOCK lock;
  if (!m_physical.source || !m_playing) return false;
  ALint state = 0;
  alGetSourcei(m_physical.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void QC_SOUND::fSetVolume(float gain) { fSetGain(gain); }

void QC_SOUND::fSetGain(float gain) {
  if (!m_context) return;
  SOUND_LOCK lock;
  if (!m_physical.source) return;
  alSourcef(m_physical.source, AL_GAIN, gain);
  // A refused gain (negative) must not stop whichever sound checks for errors next.
  alGetError();
}

void QC_SOUND::fSetPos(float x, float y, float z) { m_physical.position = QS_VECTOR3(x, y, z); }

double QC_SOUND::fDurationGet() {
  SOUND_LOCK lock;  // the sound thread may be decoding
  return m_decoderOpen ? ov_time_total(m_decoder.get(), -1) : 0.0;
}

// Any pending OpenAL error stops this sound, whichever sound raised it; the int argument is
// unused.
bool QC_SOUND::fCheckErrors(int) {
  if (!m_context) return false;
  if (alGetError() == AL_NO_ERROR) return false;
  fStop();
  return true;
}

// After this m_context is null, so every later call on the sound does nothing.
void QC_SOUND::fDetach() {
  if (!m_context) return;
  fStop();
  fReleaseBuffers();
  m_delay = 0.0f;
  m_context = nullptr;
}

// ---------------------------------------------------------------------------------------------
// QC_SOUND_MIXER

QC_SOUND_MIXER::QC_SOUND_MIXER() {
  SOUND_LOCK lock;
  _context = this;
}

// Sounds are detached before the context goes, because deleting their sources and buffers needs
// it.
QC_SOUND_MIXER::~QC_SOUND_MIXER() {
  SOUND_LOCK lock;
  // The listed sounds outlive the mixer (their owner deletes them) but not its context.
  if (m_context)
    for (QC_SOUND* sound : m_sounds) sound->fDetach();
  if (_context == this) _context = nullptr;
  if (m_context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
  }
  if (m_device) alcCloseDevice(m_device);
}

// Opens the default device. Returns -1 with nothing left open on failure, or 1 otherwise.
int QC_SOUND_MIXER::fInitialise() {
  SOUND_LOCK lock;
  m_device = alcOpenDevice(nullptr);
  if (!m_device) return -1;
  m_context = alcCreateContext(m_device, nullptr);
  m_lastError = alcGetError(m_device);
  if (!m_context || !alcMakeContextCurrent(m_context)) {
    if (m_context) alcDestroyContext(m_context);
    alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
    return -1;
  }

  m_listenerPos = QS_VECTOR3(1.0f, 1.0f, 1.0f);
  m_listenerVel = QS_VECTOR3(0.0f, 0.0f, 0.0f);
  m_listenerAt = QS_VECTOR3(1.0f, 1.0f, 2.0f);
  m_listenerUp = QS_VECTOR3(0.0f, 0.0f, 0.0f);
  const ALfloat position[] = {m_listenerPos.x, m_listenerPos.y, m_listenerPos.z};
  const ALfloat velocity[] = {m_listenerVel.x, m_listenerVel.y, m_listenerVel.z};
  const ALfloat orientation[] = {m_listenerAt.x, m_listenerAt.y, m_listenerAt.z,
                                 m_listenerUp.x, m_listenerUp.y, m_listenerUp.z};
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_VELOCITY, velocity);
  alListenerfv(AL_ORIENTATION, orientation);
  m_lastError = alcGetError(m_device);
  return 1;
}

// The caller owns the returned sound and the mixer only lists it. On failed init the unique_ptr
// deletes it and nullptr is returned.
QC_SOUND* QC_SOUND_MIXER::fGetSound(const uint8_t* bytes, uint32_t count, int kind, bool full) {
  auto sound = std::make_unique<QC_SOUND>();
  if (sound->fInit(bytes, count, kind, full) != 1) return nullptr;
  SOUND_LOCK lock;
  m_sounds.push_back(sound.get());
  return sound.release();
}

// Returns 1 when the sound was listed and deleted here, -1 otherwise, leaving the delete to the
// caller.
int QC_SOUND_MIXER::fRemoveSound(QC_SOUND* sound) {
  SOUND_LOCK lock;
  auto it = std::find(m_sounds.begin(), m_sounds.end(), sound);
  if (it == m_sounds.end()) return -1;
  m_sounds.erase(it);
  delete sound;
  return 1;
}

void QC_SOUND_MIXER::fUpdate() {
  SOUND_LOCK lock;
  if (!m_device) return;
  for (QC_SOUND* sound : m_sounds) sound->fUpdate();
}

void QC_SOUND_MIXER::ApplyListenerPos() {
  SOUND_LOCK lock;
  if (!m_context) return;
  const ALfloat position[] = {m_listenerPos.x, m_listenerPos.y, m_listenerPos.z};
  alListenerfv(AL_POSITION, position);
}

void QC_SOUND_MIXER::fCheckError(const char*) {
  if (m_device) m_lastError = alcGetError(m_device);
}

// Body of the sound thread. The lock is dropped during each 10 ms sleep so that other threads can
// reach the sounds.
uint32_t updateSnd(void*) {
  while (!QC_THREAD::fStopAsked()) {
    {
      SOUND_LOCK lock;
      if (QC_SOUND_MIXER::_context) QC_SOUND_MIXER::_context->fUpdate();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

}  // namespace QEL
