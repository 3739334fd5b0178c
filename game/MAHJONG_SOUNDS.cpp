#include "game/MAHJONG_SOUNDS.h"

#include <algorithm>
#include <cstdlib>
#include <pugixml.hpp>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QRESOURCE.h"
#include "platform/QSOUND.h"
#include "qel_config.h"

using namespace QEL;

MAHJONG_SOUNDS* _sounds = nullptr;
MAHJONG_MUSIC* _music = nullptr;

namespace {

constexpr const char* AUDIO_PACK = "data/audio";
constexpr int EFFECT_KIND = 2;
constexpr int TRACK_KIND = 4;
// Bytes decoded per refill of a music track, in place of the engine's 48000.
constexpr int32_t TRACK_CHUNK = 10024;
// The random order runs over this many tracks at most; later ones play only when chosen.
constexpr size_t ORDERED_TRACKS = 4;

float clampVolume(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Without a sound device nothing is heard: no pack is opened and no sound read or decoded.
bool soundDevice() { return qcGAME && qcSOUND && qcSOUND->fHasDevice(); }

}  // namespace

const char* const MAHJONG_SOUNDS::EFFECTS[16] = {
    "button_click.ogg",      "button_play_click.ogg", "button_level_click.ogg", "button_pack_click.ogg",
    "error.ogg",             "trophie.ogg",           "inc_multiplier.ogg",     "bonus_ready.ogg",
    "use_bonus_shuffle.ogg", "tile_collapse.ogg",     "tile_select.ogg",        "level_normal.ogg",
    "level_good.ogg",        "level_excellent.ogg",   "pack_lock_broken.ogg",   "money.ogg",
};

MAHJONG_SOUNDS::MAHJONG_SOUNDS(bool enabled) {
  if (!enabled || !soundDevice()) return;
  qcGAME->fResOpen(AUDIO_PACK, CONFIG::AUDIO_PACK_PASSWORD);
  for (const char* name : EFFECTS) sounds.emplace(name, qcGAME->fResGetSound(name, EFFECT_KIND, false));
}

void MAHJONG_SOUNDS::Play(const std::string& name) {
  if (OnPlay) OnPlay(name);
  const auto found = sounds.find(name);
  if (found == sounds.end() || !found->second) return;
  found->second->fReplay();
  found->second->fSetVolume(volume);
}

void MAHJONG_SOUNDS::SetVolume(float value) {
  volume = clampVolume(value);
  for (const auto& [name, sound] : sounds)
    if (sound) sound->fSetVolume(volume);
}

MAHJONG_MUSIC::MAHJONG_MUSIC(const char* list) {
  // Without a device the music holds no track, and every call finds nothing to do.
  if (!soundDevice()) return;
  qcGAME->fResOpen(AUDIO_PACK, CONFIG::AUDIO_PACK_PASSWORD);
  if (list) {
    // The list stays subscribed for the run.
    if (const pugi::xml_document* document = qcGAME->fResGetXmlDocument(list)) {
      for (pugi::xml_node track = document->child("MUSIC").child("first_track"); track;
           track = track.next_sibling())
        if (track.type() == pugi::node_element) LoadTrack(track.attribute("file").value(), TRACK_KIND, false);
    }
  } else {
    for (const char* name : {"track01.ogg", "track02.ogg", "track03.ogg", "track04.ogg"})
      LoadTrack(name, TRACK_KIND, false);
  }
  played.assign(tracks.size(), 0);
  track_index = 0;
  SetVolume(0);
  StartTrack(0);
}

// Only the name is taken now: a track is read when it starts (Track) and given back when another one
// starts, so one track's data is held at a time.
void MAHJONG_MUSIC::LoadTrack(const char* name, int32_t kind, bool full) {
  if (!qcGAME || !name || !qcRESOUCES || !qcRESOUCES->fGetResource(name)) return;
  track_files.push_back({name, kind, full});
  tracks.push_back(nullptr);
}

QC_SOUND* MAHJONG_MUSIC::Track(int32_t i) {
  QC_SOUND*& track = tracks[static_cast<size_t>(i)];
  if (!track && qcGAME) {
    const TRACK_FILE& file = track_files[static_cast<size_t>(i)];
    track = qcGAME->fResGetSound(file.name, file.kind, file.full);
    if (track) {
      track->m_chunkSize = TRACK_CHUNK;
      track->fSetVolume(volume);
    }
  }
  return track;
}

void MAHJONG_MUSIC::ReleaseTrack(int32_t i) {
  QC_SOUND*& track = tracks[static_cast<size_t>(i)];
  if (!track) return;
  if (track == current_track) current_track = nullptr;
  QS_RESOURCE* resource = qcRESOUCES ? qcRESOUCES->FindResourceByValue(track) : nullptr;
  track->fStop();
  track = nullptr;
  if (resource && resource->Unscribe()) QS_RESOURCE::fReleseResource(resource);
}

bool MAHJONG_MUSIC::Play(int32_t i) {
  if (current_track && i != track_index) ReleaseTrack(track_index);
  QC_SOUND* track = Track(i);
  if (!track) return false;
  if (current_track && current_track->fIsPlaying()) current_track->fStop();
  track->fReplay();
  track->fSetVolume(volume);
  track_index = i;
  current_track = track;
  playing = true;
  return true;
}

void MAHJONG_MUSIC::StartTrack(int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= tracks.size()) return;
  Play(i);
}

void MAHJONG_MUSIC::Start() {
  const int32_t count = static_cast<int32_t>(std::min(tracks.size(), ORDERED_TRACKS));
  if (count == 0) return;
  auto open = [&](int32_t i) { return played[i] == 0 && i != track_index; };
  auto anyOpen = [&] {
    for (int32_t i = 0; i < count; ++i)
      if (open(i)) return true;
    return false;
  };
  // A new cycle when every ordered track has played, or when the only ones left are the current track.
  if (!anyOpen()) std::fill(played.begin(), played.begin() + count, 0);
  int32_t next = track_index;
  if (anyOpen()) {
    do next = std::rand() % count;
    while (!open(next));
  }
  // With one track only, that track follows itself.
  if (Play(next)) played[next] = 1;
}

void MAHJONG_MUSIC::SetVolume(float value) {
  volume = clampVolume(value);
  for (QC_SOUND* track : tracks)
    if (track) track->fSetVolume(volume);
}

void MAHJONG_MUSIC::Update() {
  if (!tracks.empty() && playing && current_track && !current_track->fIsPlaying()) Start();
}

void MAHJONG_MUSIC::Pause() {
  if (!current_track) return;
  if (playing) current_track->fPause();
  else current_track->fPlay();
  playing = !playing;
}

void MAHJONG_MUSIC::Stop() {
  if (!current_track) return;
  current_track->fStop();
  playing = false;
}
