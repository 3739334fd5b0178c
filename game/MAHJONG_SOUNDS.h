#pragma once
// The game's sound: a bank of sixteen effects played by file name at one volume, and background music
// that chains the tracks of "music.xml" in random order. Both sit on the engine's sounds, which the
// resource loader owns.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QEL {
class QC_SOUND;
}

class MAHJONG_SOUNDS {
 public:
  // The effects in loading order.
  static const char* const EFFECTS[16];

  // Hears the name of every effect asked for, played or not; empty unless set (tests record with it).
  static inline std::function<void(const std::string&)> OnPlay;

  // With sound on and a sound device, opens the audio pack and loads the effects; else the bank stays
  // empty and silent.
  explicit MAHJONG_SOUNDS(bool enabled);

  // Restarts the effect of exactly that name and gives it the bank's volume; unknown names and effects
  // that failed to load play nothing.
  void Play(const std::string& name);
  // Clamped to 0..1 and set on every loaded effect (the engine applies it to sounding ones only).
  void SetVolume(float value);

  float volume = 1.0f;
  std::map<std::string, QEL::QC_SOUND*> sounds;
};

class MAHJONG_MUSIC {
 public:
  // Names the tracks from "MUSIC"/"first_track" on (without a list name, "track01.ogg" to
  // "track04.ogg"), then reads and starts track 0 at volume 0. Without a sound device it names no track.
  explicit MAHJONG_MUSIC(const char* list);

  // Restarts track i and makes it current; other values do nothing.
  void StartTrack(int32_t i);
  // Reads track i when it is not held (giving back the one playing) and plays it from its beginning as
  // the current track; false, and nothing playing, when it cannot be read.
  bool Play(int32_t i);
  // Starts the next track of the random order: each cycle plays the first min(4, n) tracks once each,
  // never one track twice in a row when there is another.
  void Start();
  void SetVolume(float value);
  // Starts the next track once the current one has ended, while the music runs.
  void Update();
  // Halts the current track (which rewinds it), or plays it again from its beginning.
  void Pause();
  void Stop();
  // Names the track for later: it is read when it first starts. Unknown names are left out.
  void LoadTrack(const char* name, int32_t kind, bool full);
  // Track i, read now when it is not held; null when it cannot be read.
  QEL::QC_SOUND* Track(int32_t i);
  // Stops track i and gives its data back.
  void ReleaseTrack(int32_t i);

  struct TRACK_FILE {
    std::string name;
    int32_t kind = 0;
    bool full = false;
  };
  std::vector<TRACK_FILE> track_files;
  // One entry per track file; null while the track is not held (every one but the current).
  std::vector<QEL::QC_SOUND*> tracks;
  std::vector<int32_t> played;
  QEL::QC_SOUND* current_track = nullptr;
  int32_t track_index = 0;
  bool playing = false;
  float volume = 0;
};

// Made at start-up by the program entry: the effects bank always, the music only with music on.
extern MAHJONG_SOUNDS* _sounds;
extern MAHJONG_MUSIC* _music;
