// The game on a machine without a sound device: the effects and the music open no file, whatever runs.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_ENTRY.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/program/program_fixture.h"
#include "platform/QSOUND.h"
#include "support/test_support.h"

using game_test::GameHarness;
using QEL::qcSOUND;

namespace {

// A driver list naming no existing backend leaves OpenAL without any device. It is read once per
// process, before the first device opens.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-backend", 1) == 0;

// Opens of the files in a folder from the moment it is made.
class OPEN_WATCH {
 public:
  explicit OPEN_WATCH(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK)) {
    if (m_fd >= 0) m_watch = inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
  }
  ~OPEN_WATCH() {
    if (m_fd >= 0) close(m_fd);
  }
  bool watching() const { return m_fd >= 0 && m_watch >= 0; }
  // The names opened since the last call.
  std::string opened() {
    std::string names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(m_fd, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        names += std::string(event->len ? event->name : ".") + " ";
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    return names;
  }

 private:
  int m_fd = -1;
  int m_watch = -1;
};

TEST(NoSoundDevice, TheGameOpensNoSoundFileWhileItRuns) {
  ASSERT_TRUE(kNoDriver);
  GameHarness game;
  program_test::writeGame(game, {.consts = false});
  game.write("XML/config/consts.xml",
             R"(<mahjong_consts company_name="Moss" documents_folder_name="Gardens" window_header="Test game")"
             R"( MUSIC="true" SOUND="true"/>)");
  const std::string tone = qel_test::readFile(std::string(QEL_SOUND_FIXTURES_DIR) + "/mono_quarter.ogg");
  std::string list = "<MUSIC>";
  for (const char* track : {"track01.ogg", "track02.ogg"}) {
    list += std::string(list == "<MUSIC>" ? "<first_track" : "<track") + " file=\"" + track + "\"/>";
    game.write(std::string("data/audio/") + track, tone);
  }
  game.write("music.xml", list + "</MUSIC>");
  for (const char* effect : MAHJONG_SOUNDS::EFFECTS) game.write(std::string("data/audio/") + effect, tone);
  OPEN_WATCH audio((game.resources() / "data/audio").string());
  ASSERT_TRUE(audio.watching());

  game.startGame();
  ASSERT_NE(qcSOUND, nullptr);
  EXPECT_FALSE(qcSOUND->fHasDevice());
  ASSERT_NE(_music, nullptr) << "music is on";
  ASSERT_TRUE(game.runUntilLoaded());
  game.step(200);
  _music->Start();
  _sounds->Play("button_click.ogg");
  game.step(10);
  EXPECT_EQ(audio.opened(), "");
  EXPECT_EQ(_music->current_track, nullptr);
  EXPECT_TRUE(_sounds->sounds.empty());
}

}  // namespace
