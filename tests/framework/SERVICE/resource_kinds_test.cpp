// Textures, XML documents, byte buffers and sounds as the resource loader loads and frees them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/sound/sound_test_support.h"
#include "resources_fixture.h"

using namespace QEL;
using namespace std::chrono_literals;

namespace {

// Copies raw sound bytes into a string so that put() can write them as a file.
std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ResourceKindsTest : public qel_test::LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // Textures already alive before the test are the base that every texture count below is
    // measured against.
    baseTextures = liveTextures();
  }

  int baseTextures = 0;
};

// --- textures -------------------------------------------------------------------------------

TEST_F(ResourceKindsTest, AnImageLoadsOnceAndIsFreedBySweepAfterTheLastGiveBack) {
  put("tile.png", qel_test::whitePng(3, 2));
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  QS_TEXTURE* first = loader->fSubscribeImage("tile.png");
  // The second subscription finds the loaded record, returns the same texture and counts a second
  // holder.
  QS_TEXTURE* second = loader->fSubscribeImage("tile.png");
  ASSERT_NE(first, defaultTexture());
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->fGetWidth(), 3);
  EXPECT_EQ(first->fGetHeight(), 2);
  EXPECT_EQ(liveTextures(), baseTextures + 1);
  QS_RESOURCE* r = loader->fGetResource("tile.png");
  EXPECT_EQ(r->fGetSubsCount(), 2);
  EXPECT_EQ(r->kind, RES_KIND_TEXTURE);
  EXPECT_TRUE(r->fReady());
  EXPECT_EQ(r->size, 0u) << "the file's bytes go once the texture is made; only the device holds the pixels";

  // Each give-back takes off one holder; at zero, the texture still lives until the sweep.
  EXPECT_TRUE(loader->fUnscribeImage(first));
  EXPECT_TRUE(loader->fUnscribeImage(first));
  EXPECT_EQ(r->fGetSubsCount(), 0);
  EXPECT_EQ(liveTextures(), baseTextures + 1);  // valid until the sweep
  EXPECT_EQ(r->fGetValue(), first);

  // fClear sweeps the records that have no holders and returns how many it swept, 1 here.
  EXPECT_EQ(loader->fClear(), 1);
  EXPECT_EQ(liveTextures(), baseTextures);
  EXPECT_EQ(r->fGetValue(), nullptr);
  EXPECT_FALSE(r->fReady());
  EXPECT_FALSE(loader->fUnscribeImage(first));  // no record holds it any more

  const int made = rec->fCount(QE_CALL::CREATE_TEXTURE);
  // After the sweep the record is empty, so a new subscription decodes the file again and creates
  // exactly one more device texture.
  QS_TEXTURE* again = loader->fSubscribeImage("tile.png");
  EXPECT_NE(again, defaultTexture());
  EXPECT_EQ(rec->fCount(QE_CALL::CREATE_TEXTURE), made + 1);
}

TEST_F(ResourceKindsTest, ImagesFromFolderAndEncryptedZipPacks) {
  put("gfx/a.png", qel_test::whitePng(4, 4));
  zip("gfx/locked", {{"b.png", qel_test::whitePng(5, 7)}}, "key");
  ASSERT_EQ(loader->fOpenRepository("gfx", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("gfx/locked", "key"), 1);
  // Folder and keyed zip repositories both serve images, and the lookup name joins the repository
  // path and the file name with a space.
  QS_TEXTURE* a = loader->fSubscribeImage("gfx a.png");
  QS_TEXTURE* b = loader->fSubscribeImage("gfx/locked b.png");
  ASSERT_NE(a, defaultTexture());
  ASSERT_NE(b, defaultTexture());
  EXPECT_EQ(a->fGetWidth(), 4);
  EXPECT_EQ(b->fGetWidth(), 5);
  EXPECT_EQ(b->fGetHeight(), 7);
}

TEST_F(ResourceKindsTest, MissingAndUnreadableImagesGiveTheDefaultTextureUncounted) {
  put("gone.png", qel_test::whitePng(2, 2));
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  // The file is deleted after the repository is opened, so its record exists but reading it fails.
  std::filesystem::remove(dir.path() / "Resources/gone.png");
  EXPECT_EQ(loader->fSubscribeImage("absent.png"), defaultTexture());
  EXPECT_EQ(loader->fSubscribeImage("gone.png"), defaultTexture());
  // A null record also yields the default texture.
  EXPECT_EQ(loader->fSubscribeImage(static_cast<QS_RESOURCE*>(nullptr)), defaultTexture());
  QS_RESOURCE* gone = loader->fGetResource("gone.png");
  // These failures count no holder, leave the record unloaded, add no texture and report no error.
  EXPECT_EQ(gone->fGetSubsCount(), 0);
  EXPECT_FALSE(gone->fReady());
  EXPECT_EQ(gone->fGetValue(), nullptr);
  EXPECT_EQ(liveTextures(), baseTextures);
  EXPECT_EQ(errors.count(), 0);
}

TEST_F(ResourceKindsTest, AnUndecodableImageHoldsTheDefaultTextureLikeAnyTexture) {
  // Bytes that are not an image decode to the renderer's default texture, which the record then
  // holds and counts like a real one.
  put("broken.png", "this is no picture");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  EXPECT_EQ(loader->fSubscribeImage("broken.png"), defaultTexture());
  QS_RESOURCE* r = loader->fGetResource("broken.png");
  EXPECT_EQ(r->fGetValue(), defaultTexture());
  EXPECT_EQ(r->kind, RES_KIND_TEXTURE);
  EXPECT_EQ(r->fGetSubsCount(), 1);

  EXPECT_FALSE(loader->fUnscribeImage(defaultTexture()));  // refused: no count changes
  EXPECT_EQ(r->fGetSubsCount(), 1);
  // Giving back by name reaches the record's count where giving back by the default texture
  // pointer did not.
  EXPECT_TRUE(loader->fUnscribeImage("broken.png"));
  EXPECT_EQ(loader->fClear(), 1);
  EXPECT_FALSE(r->fReady());
  EXPECT_EQ(liveTextures(), baseTextures);  // the renderer keeps its default texture
  // The default texture is still served after the record that held it has been swept.
  EXPECT_EQ(loader->fSubscribeImage("absent.png"), defaultTexture());
}

TEST_F(ResourceKindsTest, ImageResourceSubscriptionGivesTheRecord) {
  put("tile.png", qel_test::whitePng(2, 2));
  put("broken.png", "nope");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  // The record form returns null for an unknown name. For a known name it returns a record already
  // counted once, even when the image could not be decoded.
  EXPECT_EQ(loader->fSubscribeImageResource("absent.png"), nullptr);
  QS_RESOURCE* r = loader->fSubscribeImageResource("tile.png");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->fGetSubsCount(), 1);
  EXPECT_NE(r->fGetValue(), defaultTexture());
  // Subscribing through the record returns its texture and adds a holder.
  EXPECT_EQ(loader->fSubscribeImage(r), r->fGetValue());
  EXPECT_EQ(r->fGetSubsCount(), 2);
  QS_RESOURCE* broken = loader->fSubscribeImageResource("broken.png");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->fGetValue(), defaultTexture());
}

// --- XML documents --------------------------------------------------------------------------

TEST_F(ResourceKindsTest, XmlDocumentsFromEveryKindOfRepository) {
  put("main.xml", "<r>main</r>");  // bytes from folders end in a zero counted in the size
  put("XML/config/loading_screen.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>folder \xC3\xA9</r>\n");
  // A zipped entry that starts with a UTF-8 byte order mark still parses.
  zip("XML/zipped", {{"z.xml", "\xEF\xBB\xBF<r>zip</r>"}});
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("XML/config", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("XML/zipped", ""), 1);
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"main.xml", "main"}, {"XML/config loading_screen.xml", "folder \xC3\xA9"}, {"z.xml", "zip"}};
  // Each name is subscribed once, so each record holds one subscriber and has the XML kind.
  for (const auto& c : cases) {
    pugi::xml_document* doc = loader->fSubscribeXmlDocument(c.name);
    ASSERT_NE(doc, nullptr) << c.name;
    EXPECT_STREQ(doc->child("r").text().get(), c.text);
    QS_RESOURCE* r = loader->fGetResource(c.name);
    EXPECT_EQ(r->fGetSubsCount(), 1);
    EXPECT_EQ(r->kind, RES_KIND_XML);
  }
}

TEST_F(ResourceKindsTest, BadXmlGivesNullAndStaysUnloaded) {
  put("bad.xml", "<r><unclosed></r>");
  put("gone.xml", "<r/>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  std::filesystem::remove(dir.path() / "Resources/gone.xml");
  for (const char* name : {"bad.xml", "gone.xml", "absent.xml"}) {
    // A parse failure, a file removed after opening and an unknown name all give null without an
    // error.
    EXPECT_EQ(loader->fSubscribeXmlDocument(name), nullptr) << name;
    // An unknown name may have no record at all, so the checks run only where a record exists.
    if (QS_RESOURCE* r = loader->fGetResource(name)) {
      EXPECT_FALSE(r->fReady()) << name;
      EXPECT_EQ(r->fGetValue(), nullptr) << name;
      EXPECT_EQ(r->fGetSubsCount(), 0) << name;
    }
  }
  EXPECT_EQ(errors.count(), 0);
}

TEST_F(ResourceKindsTest, ASweptDocumentIsParsedAgain) {
  put("level.xml", "<r>one</r>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  pugi::xml_document* doc = loader->fSubscribeXmlDocument("level.xml");
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->child("r").text().get(), "one");
  put("level.xml", "<r>two</r>");
  EXPECT_EQ(loader->fSubscribeXmlDocument("level.xml"), doc);  // loaded: not read again
  loader->fUnscribeXmlDocument(doc);
  loader->fUnscribeXmlDocument(doc);
  // Two give-backs bring the count to 0, so the sweep drops the parsed document and the next
  // subscription parses the changed file.
  EXPECT_EQ(loader->fClear(), 1);
  pugi::xml_document* again = loader->fSubscribeXmlDocument("level.xml");
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->child("r").text().get(), "two");
}

// --- byte buffers ---------------------------------------------------------------------------

TEST_F(ResourceKindsTest, ByteBuffersHoldTheFileBytes) {
  put("raw.bin", "abc");
  zip("packed", {{"raw2.bin", "defg"}});
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("packed", ""), 1);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"raw.bin", std::string("abc", 4)}, {"raw2.bin", "defg"}};  // folders add a counted zero
  for (const auto& c : cases) {
    uint8_t* bytes = loader->fSubscribeByteBuffer(c.name);
    ASSERT_NE(bytes, nullptr) << c.name;
    QS_RESOURCE* r = loader->fGetResource(c.name);
    // Worked: abc from the folder has size 4, three bytes plus the zero, while defg from the zip
    // has size 4 with no zero added.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), r->size), c.bytes);
    EXPECT_EQ(r->kind, RES_KIND_BUFFER);
    // A second subscription returns the same buffer and counts two holders.
    EXPECT_EQ(loader->fSubscribeByteBuffer(c.name), bytes);
    EXPECT_EQ(r->fGetSubsCount(), 2);
  }
  EXPECT_EQ(errors.count(), 0);
}

TEST_F(ResourceKindsTest, AnUnreadableByteBufferReportsTheEngineError) {
  put("gone.bin", "x");
  zip("locked", {{"l.bin", "secret"}}, "right");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  // Opening a zip with the wrong key still returns 1; the failure only shows when an entry is
  // read.
  ASSERT_EQ(loader->fOpenRepository("locked", "wrong"), 1);
  std::filesystem::remove(dir.path() / "Resources/gone.bin");

  EXPECT_EQ(loader->fSubscribeByteBuffer("absent.bin"), nullptr);  // missing names are silent
  EXPECT_EQ(errors.count(), 0);
  // A missing name leaves the global error text as it was before the call.
  EXPECT_EQ(_sgErrorValue, "Created with Velmora2 30.07.12");

  EXPECT_EQ(loader->fSubscribeByteBuffer("gone.bin"), nullptr);
  // A removed file and a zip entry under the wrong key each add one error and set the error text.
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(_sgErrorValue, "Cant load res ");
  EXPECT_EQ(loader->fSubscribeByteBuffer("l.bin"), nullptr);
  EXPECT_EQ(errors.count(), 2);
  EXPECT_FALSE(loader->fGetResource("gone.bin")->fReady());
  // A failed read leaves the record unloaded and with no holder.
  EXPECT_EQ(loader->fGetResource("l.bin")->fGetSubsCount(), 0);
}

// --- sounds ---------------------------------------------------------------------------------

TEST_F(ResourceKindsTest, SoundsComeFromTheMixerAndCountTheirHolders) {
  // Sounds are made only while a mixer runs, as the no-mixer test shows.
  startMixer();
  const std::string tone = text(qel_sound_test::load(qel_sound_test::STEREO_LONG));
  put("whole.ogg", tone);
  put("stream.ogg", tone);
  put("noise.ogg", "not a sound");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);

  QC_SOUND* whole = loader->fSubscribeSound("whole.ogg", 1, true);
  QC_SOUND* stream = loader->fSubscribeSound("stream.ogg", 1, false);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(stream, nullptr);
  // Loaded whole, the chunk is the sound's frame count times 4 bytes; streamed, it is 48000 bytes.
  EXPECT_EQ(whole->m_chunkSize.load(), 4 * qel_sound_test::STEREO_LONG.frames);
  EXPECT_EQ(stream->m_chunkSize.load(), 48000);
  EXPECT_EQ(loader->fSubscribeSound("whole.ogg", 1, false), whole);  // loaded: the arguments no longer count
  QS_RESOURCE* r = loader->fGetResource("whole.ogg");
  EXPECT_EQ(r->kind, RES_KIND_SOUND);
  EXPECT_EQ(r->fGetSubsCount(), 2);

  EXPECT_EQ(loader->fSubscribeSound("noise.ogg", 1, true), nullptr);
  EXPECT_FALSE(loader->fGetResource("noise.ogg")->fReady());
  EXPECT_EQ(loader->fSubscribeSound("absent.ogg", 1, true), nullptr);

  // With two holders, the first give-back returns false, and the one that brings the count to zero
  // returns true.
  EXPECT_FALSE(loader->fUnscribeSound(whole));
  EXPECT_TRUE(loader->fUnscribeSound(whole));
  EXPECT_EQ(loader->fClear(), 2);  // whole.ogg and noise.ogg
  EXPECT_FALSE(r->fReady());
  EXPECT_EQ(r->fGetValue(), nullptr);
  // The swept sound is off the mixer's list (only the pointer's value is compared there).
  EXPECT_EQ(mixer->fRemoveSound(whole), -1);
  // stream.ogg still has its holder, so the sweep leaves its sound in place.
  EXPECT_EQ(loader->fGetResource("stream.ogg")->fGetValue(), stream);
}

TEST_F(ResourceKindsTest, WithoutAMixerThereAreNoSounds) {
  put("tone.ogg", text(qel_sound_test::load(qel_sound_test::MONO_QUARTER)));
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  // Without startMixer no sound is made, and the record stays unloaded.
  EXPECT_EQ(loader->fSubscribeSound("tone.ogg", 1, true), nullptr);
  EXPECT_FALSE(loader->fGetResource("tone.ogg")->fReady());
}

TEST_F(ResourceKindsTest, ASweptSoundLeavesTheMixerBeforeItsBytesAreFreed) {
  startMixer();
  put("music.ogg", text(qel_sound_test::load(qel_sound_test::NOISE_STEREO)));
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  QC_SOUND* music = loader->fSubscribeSound("music.ogg", 1, false);
  ASSERT_NE(music, nullptr);
  // The sound is playing, so it is on the mixer's list when the sweep starts.
  music->fPlay();
  EXPECT_TRUE(loader->fUnscribeSound(music));

  // The mixer's lock is held while the sweep runs: until the sound is off the list, the sound
  // thread may decode it, so its bytes must still be there.
  std::atomic<bool> locked{false};
  // This thread holds the mixer's static lock across a sleep and a decode of the sound's bytes,
  // and fClear must wait for the lock before freeing them.
  std::thread soundThread([&] {
    QC_SOUND_MIXER::m_Mutex.fLock();
    locked = true;
    std::this_thread::sleep_for(100ms);  // the sweep is waiting for the lock by now
    music->fSeek(0);                     // decodes from the bytes
    QC_SOUND_MIXER::m_Mutex.fUnlock();
  });
  while (!locked) std::this_thread::yield();
  // fClear returns only after the thread unlocks, with 1 record swept.
  EXPECT_EQ(loader->fClear(), 1);
  soundThread.join();
  EXPECT_FALSE(loader->fGetResource("music.ogg")->fReady());
}

TEST_F(ResourceKindsTest, SoundsAreFreedSafelyAfterTheMixerIsGone) {
  startMixer();
  put("tone.ogg", text(qel_sound_test::load(qel_sound_test::STEREO_SHORT)));
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  QC_SOUND* tone = loader->fSubscribeSound("tone.ogg", 1, false);
  ASSERT_NE(tone, nullptr);
  tone->fPlay();
  // The mixer is destroyed while the sound is playing and still held.
  mixer.reset();
  loader->fUnscribeSound(tone);
  EXPECT_EQ(loader->fClear(), 1);  // the sound and its bytes are freed here (the leak check sees it)
  EXPECT_FALSE(loader->fGetResource("tone.ogg")->fReady());
}

// --- the loader's end -----------------------------------------------------------------------

TEST_F(ResourceKindsTest, TheLoaderFreesWhatItsRecordsHoldWhenItGoes) {
  startMixer();
  put("tile.png", qel_test::whitePng(2, 2));
  put("doc.xml", "<r/>");
  put("raw.bin", "raw");
  put("pk/tone.ogg", text(qel_sound_test::load(qel_sound_test::MONO_QUARTER)));
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("pk", ""), 1);
  ASSERT_NE(loader->fSubscribeImage("tile.png"), defaultTexture());
  ASSERT_NE(loader->fSubscribeXmlDocument("doc.xml"), nullptr);
  ASSERT_NE(loader->fSubscribeByteBuffer("raw.bin"), nullptr);
  QC_SOUND* tone = loader->fSubscribeSound("tone.ogg", 1, true);
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(liveTextures(), baseTextures + 1);
  loader.reset();  // every record still held: the leak check sees anything left behind
  // Destroying the loader freed the texture and took the sound off the mixer's list.
  EXPECT_EQ(liveTextures(), baseTextures);
  EXPECT_EQ(mixer->fRemoveSound(tone), -1);
}

}  // namespace
