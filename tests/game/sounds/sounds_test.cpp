// The effects bank and the music order over real Ogg Vorbis files on OpenAL's silent backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_SOUNDS.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QRESOURCE.h"
#include "platform/QSOUND.h"
#include "support/game/game_harness.h"
#include "support/test_support.h"

using game_test::GameHarness;

namespace {

// Every sound file in these tests is the same short Ogg fixture, so the tests check which files
// load and play, not how they sound.
std::string tone() { return qel_test::readFile(std::string(QEL_SOUND_FIXTURES_DIR) + "/mono_quarter.ogg"); }

// Index i gives the name for track i + 1; for example, index 2 gives "track03.ogg".
std::string trackName(int i) { return "track0" + std::to_string(i + 1) + ".ogg"; }

// "music.xml" naming `count` tracks after a leading element the list does not read.
void writeMusic(GameHarness& game, int count) {
  // The leading <track> and the comment after each entry check two things: the list starts
  // counting at <first_track>, and comment nodes do not break it.
  std::string list = "<MUSIC><track file=\"ignored.ogg\"/>";
  for (int i = 0; i < count; ++i) {
    list += std::string(i == 0 ? "<first_track" : "<track") + " file=\"" + trackName(i) + "\"/><!-- a note -->";
    game.write("data/audio/" + trackName(i), tone());
  }
  game.write("data/audio/ignored.ogg", tone());
  game.write("music.xml", list + "</MUSIC>");
}

TEST(SoundBank, LoadsTheSixteenEffectsByNameAndPlaysAtItsVolume) {
  GameHarness game;
  for (const char* name : MAHJONG_SOUNDS::EFFECTS)
    if (std::string(name) != "money.ogg") game.write(std::string("data/audio/") + name, tone());
  game.start();

  const std::set<std::string> expected = {
      "button_click.ogg", "button_play_click.ogg", "button_level_click.ogg", "button_pack_click.ogg",
      "error.ogg", "trophie.ogg", "inc_multiplier.ogg", "bonus_ready.ogg", "use_bonus_shuffle.ogg",
      "tile_collapse.ogg", "tile_select.ogg", "level_normal.ogg", "level_good.ogg", "level_excellent.ogg",
      "pack_lock_broken.ogg", "money.ogg"};
  std::set<std::string> names;
  for (const auto& [name, sound] : _sounds->sounds) {
    names.insert(name);
    // An effect that failed to load still gets its entry in the bank, holding a null sound.
    EXPECT_EQ(sound == nullptr, name == "money.ogg") << name;
  }
  EXPECT_EQ(names, expected);

  // SetVolume clamps to 0..1, so 1.5 is stored as 1.0 and −0.2 as 0.0.
  _sounds->SetVolume(1.5f);
  EXPECT_EQ(_sounds->volume, 1.0f);
  _sounds->SetVolume(-0.2f);
  EXPECT_EQ(_sounds->volume, 0.0f);
  _sounds->SetVolume(0.4f);

  QEL::QC_SOUND* click = _sounds->sounds.at("button_click.ogg");
  _sounds->Play("button_click.ogg");
  EXPECT_TRUE(click->fIsPlaying());
  _sounds->Play("button_click.ogg");  // again from the beginning
  EXPECT_TRUE(click->fIsPlaying());
  _sounds->Play("money.ogg");         // failed to load: nothing plays
  _sounds->Play("Button_Click.ogg");  // not in the bank
  // The harness logs every Play request by name, whether or not a sound started. This includes the
  // effect with a null entry and a name that differs only in case.
  EXPECT_EQ(game.sounds(),
            (std::vector<std::string>{"button_click.ogg", "button_click.ogg", "money.ogg", "Button_Click.ogg"}));
  // Only the effect that was asked for plays; the others in the bank stay silent.
  EXPECT_FALSE(_sounds->sounds.at("error.ogg")->fIsPlaying());
}

TEST(SoundBank, SilentBankHoldsNothing) {
  // With sound off, the bank stays empty however Play and SetVolume are called, yet each Play
  // request is still logged.
  GameHarness game({.sound = false});
  game.write("data/audio/button_click.ogg", tone());
  game.start();
  EXPECT_TRUE(_sounds->sounds.empty());
  _sounds->Play("button_click.ogg");
  _sounds->SetVolume(0.7f);
  EXPECT_TRUE(_sounds->sounds.empty());
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"}) << "asked for, though silent";
}

// The tracks Start picks, `count` times.
std::vector<int> picks(MAHJONG_MUSIC& music, int count) {
  // Each Start chooses the next track and the loop records its index, so the vector is the play
  // order after the constructor's track 0.
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    music.Start();
    order.push_back(music.track_index);
  }
  return order;
}

TEST(Music, EachCyclePlaysTheOrderedTracksOnceAndNoneFollowsItself) {
  for (int count = 1; count <= 5; ++count) {
    for (unsigned seed : {1u, 7u, 42u}) {
      SCOPED_TRACE("tracks " + std::to_string(count) + ", seed " + std::to_string(seed));
      GameHarness game;
      writeMusic(game, count);
      game.start();
      // The seed is set before the music is made, so each run's picks follow that seed.
      std::srand(seed);
      MAHJONG_MUSIC music("music.xml");
      ASSERT_EQ(music.tracks.size(), static_cast<size_t>(count));
      EXPECT_EQ(music.track_index, 0);
      EXPECT_TRUE(music.playing);
      ASSERT_NE(music.tracks[0], nullptr);
      EXPECT_EQ(music.current_track, music.tracks[0]);
      // A fresh list starts on track 0, playing, at volume 0, with that track's chunk size at
      // 10024.
      EXPECT_EQ(music.volume, 0.0f);
      EXPECT_EQ(music.current_track->m_chunkSize.load(), 10024);

      // Only the first four tracks take part in the order, so with five tracks index 4 is never
      // picked. 4 × ordered picks make four full cycles.
      const int ordered = std::min(count, 4);
      const std::vector<int> order = picks(music, 4 * ordered);
      int previous = 0;  // the constructor's track
      for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_GE(order[i], 0);
        ASSERT_LT(order[i], ordered);
        // With a single track every pick repeats it, so the no-repeat rule is checked only from
        // two tracks up. previous starts at 0, so the first pick must also differ from the
        // constructor's track.
        if (ordered > 1) {
          EXPECT_NE(order[i], previous) << "pick " << i;
        }
        previous = order[i];
      }
      // Starting a track drops the one before it, so after all the picks exactly one slot of
      // tracks is non-null.
      for (size_t i = 0; i < music.tracks.size(); ++i)
        EXPECT_EQ(music.tracks[i] != nullptr, static_cast<int>(i) == music.track_index) << "only the current track is held";
      // Cycles of `ordered` picks, each holding every ordered track once.
      for (size_t start = 0; start + ordered <= order.size(); start += ordered) {
        // Each block of ordered consecutive picks (0..3, 4..7 and so on with four tracks) must
        // hold ordered distinct indices. For example, 2,0,3,1 passes and 2,0,2,1 fails.
        const std::set<int> cycle(order.begin() + start, order.begin() + start + ordered);
        EXPECT_EQ(cycle.size(), static_cast<size_t>(ordered)) << "cycle from pick " << start;
      }
      EXPECT_EQ(music.current_track, music.tracks[music.track_index]);
    }
  }
}

TEST(Music, ANewCycleStartsWhenOnlyTheCurrentTrackIsLeft) {
  GameHarness game;
  writeMusic(game, 4);
  game.start();
  MAHJONG_MUSIC music("music.xml");
  // Tracks 1 to 3 are marked played and track 0 is not.
  music.played = {0, 1, 1, 1};
  music.StartTrack(0);  // the one track left unplayed is now current
  EXPECT_EQ(music.played, (std::vector<int32_t>{0, 1, 1, 1})) << "StartTrack marks nothing";
  // The only unplayed track is the current one, so Start begins a new cycle: it picks another
  // track, marks it, and leaves track 0 unmarked.
  music.Start();
  EXPECT_NE(music.track_index, 0);
  EXPECT_EQ(music.played[music.track_index], 1);
  EXPECT_EQ(music.played[0], 0);
}

TEST(Music, UpdateChainsTracksUntilStoppedAndPauseToggles) {
  GameHarness game;
  writeMusic(game, 4);
  game.start();
  MAHJONG_MUSIC music("music.xml");
  music.SetVolume(0.5f);

  music.Update();
  EXPECT_EQ(music.track_index, 0) << "the current track still plays";
  music.current_track->fStop();  // as the mixer marks an ended track
  // Once the track has ended, Update starts another one.
  music.Update();
  EXPECT_NE(music.track_index, 0);
  EXPECT_TRUE(music.current_track->fIsPlaying());

  // Pause flips between paused and playing, stopping and resuming the same track each time.
  music.Pause();
  EXPECT_FALSE(music.playing);
  EXPECT_FALSE(music.current_track->fIsPlaying());
  music.Pause();
  EXPECT_TRUE(music.playing);
  EXPECT_TRUE(music.current_track->fIsPlaying());

  music.Stop();
  const int stoppedOn = music.track_index;
  // After Stop, Update does not move on to another track.
  music.Update();
  EXPECT_EQ(music.track_index, stoppedOn);
  EXPECT_FALSE(music.current_track->fIsPlaying());

  music.StartTrack(4);  // no such track
  music.StartTrack(-1);
  // Indices outside 0..3 leave the current track as it was.
  EXPECT_EQ(music.track_index, stoppedOn);
  // StartTrack with a valid index also sets playing again after Stop.
  music.StartTrack(2);
  EXPECT_EQ(music.track_index, 2);
  EXPECT_TRUE(music.playing);
}

// Streamed: a track's file is read when it starts and given back when the next one starts.
TEST(Music, HoldsTheDataOfTheCurrentTrackOnly) {
  GameHarness game;
  writeMusic(game, 3);
  game.start();
  MAHJONG_MUSIC music("music.xml");
  // A track's data counts as held when its resource exists and is ready.
  const auto held = [&](int i) {
    const QEL::QS_RESOURCE* file = QEL::qcRESOUCES->fGetResource(trackName(i).c_str());
    return file && file->ready;
  };
  EXPECT_TRUE(held(0));
  EXPECT_FALSE(held(1));
  EXPECT_FALSE(held(2));
  music.SetVolume(0.25f);
  music.StartTrack(2);
  EXPECT_FALSE(held(0)) << "given back";
  EXPECT_TRUE(held(2));
  ASSERT_NE(music.current_track, nullptr);
  EXPECT_TRUE(music.current_track->fIsPlaying());
  EXPECT_EQ(music.current_track->m_chunkSize.load(), 10024);
  music.StartTrack(2);  // the same track again: read once
  EXPECT_TRUE(held(2));
  // Slots of tracks never started, or since replaced, are null.
  EXPECT_EQ(music.tracks[0], nullptr);
  EXPECT_EQ(music.tracks[1], nullptr);
}

TEST(Music, WithoutTracksEveryOperationDoesNothing) {
  // The loop covers both a missing list file and a list whose only file is absent.
  for (const bool listed : {false, true}) {
    GameHarness game;
    if (listed) game.write("music.xml", "<MUSIC><first_track file=\"missing.ogg\"/></MUSIC>");
    game.start();
    MAHJONG_MUSIC music("music.xml");
    EXPECT_TRUE(music.tracks.empty());
    music.Start();
    music.Update();
    music.Pause();
    music.Stop();
    music.SetVolume(2);
    EXPECT_EQ(music.current_track, nullptr);
    // After SetVolume(2) the volume reads 1.0, even with no track to apply it to.
    EXPECT_EQ(music.volume, 1.0f);
  }
}

TEST(Music, WithoutAListNameTheFourDefaultTracksLoad) {
  GameHarness game;
  writeMusic(game, 4);
  game.write("music.xml", "<MUSIC/>");
  game.start();
  // With a null list name, the four track files from writeMusic still load, though music.xml names
  // none of them.
  MAHJONG_MUSIC music(nullptr);
  EXPECT_EQ(music.tracks.size(), 4u);
}

}  // namespace
