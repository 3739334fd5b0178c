// The shell's way to the resource loader: its wrappers and the handler of _eResourceRelease.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QFILESYS.h"
#include "shell_fixture.h"
#include "support/render_helpers.h"
#include "support/test_support.h"

using namespace QEL;
using shell_test::Shell;

namespace {

// Each test starts with every service up, five files written under the resource directory and
// fResOpen required to report 1, so a failed open stops the test before its body runs.
class ShellResources : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    initialise();
    // 4 × 4 pixels at 4 bytes each makes 64 bytes, all 0xFF, the buffer imageBytes encodes.
    const std::vector<uint8_t> red(4 * 4 * 4, 0xFF);
    put("picture.png", qel_test::imageBytes(4, 4, red.data()));
    put("doc.xml", "<settings/>");
    put("bytes.bin", "abc");
    put("tone.ogg", qel_test::readFile(QEL_SOUND_FIXTURES_DIR "/mono_quarter.ogg"));
    put("pack/inside.xml", "<inside/>");
    ASSERT_EQ(game->fResOpen(""), 1);
  }

  // Joins the name onto the resource directory and creates any parent folders first, so
  // "pack/inside.xml" gets its "pack" folder; the temporary stream writes in binary mode and
  // closes at the end of the statement, so the file is complete before the next line.
  void put(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(qcFILESYS->fGetResourceDirectory()) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Dereferences the loader's entry, so the name must already be loaded.
  static int holders(const char* name) { return qcRESOUCES->fGetResource(name)->fGetSubsCount(); }
  // Fires the release slot with the pointer as the event value; the run must give 0 whether or not
  // the value belongs to a resource.
  static void release(const void* value) {
    EXPECT_EQ(QS_EVENT::fRun(_eResourceRelease, reinterpret_cast<EVENT_VALUE>(value)), 0u);
  }
};

TEST_F(ShellResources, ReleasingAnImageDocumentOrByteBufferLowersItsHolders) {
  struct CASE {
    const char* name;
    const void* (*subscribe)(QC_GAME&);
  };
  // Each case subscribes by a different route: the two game wrappers and the loader directly.
  const CASE cases[] = {
      {"picture.png", [](QC_GAME& g) -> const void* { return g.fResGetImage("picture.png"); }},
      {"doc.xml", [](QC_GAME& g) -> const void* { return g.fResGetXmlDocument("doc.xml"); }},
      {"bytes.bin", [](QC_GAME&) -> const void* { return qcRESOUCES->fSubscribeByteBuffer("bytes.bin"); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    const void* value = c.subscribe(*game);
    // A second subscription returns the same value and makes two holders, so one release can be
    // seen dropping the count to 1 without unloading.
    ASSERT_EQ(c.subscribe(*game), value);
    ASSERT_EQ(holders(c.name), 2);
    release(value);
    EXPECT_EQ(holders(c.name), 1);
  }
  // The image still has one holder after the loop, so its value is still its own texture, not the
  // renderer's default.
  EXPECT_NE(qcRESOUCES->fGetResource("picture.png")->fGetValue(), qcRENDER->fGetDefaultTexture());
}

TEST_F(ShellResources, ReleasingASoundOrAnUnknownValueChangesNothing) {
  QC_SOUND* sound = game->fResGetSound("tone.ogg", 1, true);
  ASSERT_NE(sound, nullptr);
  release(sound);
  EXPECT_EQ(holders("tone.ogg"), 1);

  // The address of a local that no resource holds.
  int unknown = 0;
  release(&unknown);
  EXPECT_EQ(holders("tone.ogg"), 1);
}

TEST_F(ShellResources, WrappersSubscribeAndUnsubscribe) {
  QS_TEXTURE* texture = game->fResGetImage("picture.png");
  EXPECT_TRUE(game->fResFreeImage(texture));
  EXPECT_EQ(holders("picture.png"), 0);

  pugi::xml_document* document = game->fResGetXmlDocument("doc.xml");
  ASSERT_NE(document, nullptr);
  EXPECT_STREQ(document->first_child().name(), "settings");
  game->fResFreeXmlDocument(document);
  EXPECT_EQ(holders("doc.xml"), 0);

  // The second open must also report 1 before names inside it are looked up.
  EXPECT_EQ(game->fResOpen("pack", ""), 1);
  pugi::xml_document* inside = game->fResGetXmlDocument("pack inside.xml");
  ASSERT_NE(inside, nullptr);
  EXPECT_STREQ(inside->first_child().name(), "inside");
  // An unknown name gives nullptr rather than a value.
  EXPECT_EQ(game->fResGetXmlDocument("missing.xml"), nullptr);
}

}  // namespace
