// Names, repositories, counts and the sweep of the resource loader.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "resources_fixture.h"

using namespace QEL;

namespace {

// Adds two helpers that reduce loader lookups to plain strings, so that the tests can compare a
// whole table of names against expected repositories or texts.
class ResourcesTest : public qel_test::LoaderTest {
 protected:
  // Where a name leads: "main", a pack's name, or "" when nothing is found.
  std::string whereIs(const char* name) {
    // A record whose container string is empty belongs to the main repository. For example,
    // "a.txt" written by put() and opened with fOpenRepository("", "") has container "" and so
    // reads as "main".
    QS_RESOURCE* r = loader->fGetResource(name);
    if (!r) return "";
    return r->container.empty() ? "main" : r->container;
  }
  std::string xmlText(const char* name) {
    // Subscribing raises the record's subscriber count, so every xmlText call leaves one more
    // holder behind. The tests that count holders or sweep results rely on this, as at 276 and
    // 353.
    pugi::xml_document* doc = loader->fSubscribeXmlDocument(name);
    return doc ? doc->first_child().text().get() : "";
  }
};

// Covers the return codes of fOpenRepository: -1 for a null name or an unusable pack path, 0 for a
// main directory without files, 1 when entries were read, and RES_AGAIN for an unchanged pack.
TEST_F(ResourcesTest, OpeningResults) {
  EXPECT_EQ(loader->fOpenRepository(nullptr, ""), -1);
  EXPECT_EQ(loader->fOpenRepository("", ""), 0);  // the resource directory holds no files yet
  put("a.txt", "a");
  put("XML/inner.xml", "<x/>");  // folders are no main-repository entries
  EXPECT_EQ(loader->fOpenRepository("", "ignored"), 1);
  EXPECT_EQ(whereIs("a.txt"), "main");
  // The folder written at 114 produced no record of its own in the main repository.
  EXPECT_EQ(whereIs("XML"), "");

  // A missing path, an empty folder and a non-archive file each fail with -1. Only the folder
  // "XML" and the zip open, which is why the count of opened packs is 2.
  std::filesystem::create_directories(dir.path() / "Resources/empty");
  zip("plain.zip", {{"x.txt", "x"}});
  dir.write("Resources/notzip.bin", "no archive here");
  const struct {
    const char* name;
    int result;
  } packs[] = {{"missing", -1}, {"empty", -1}, {"notzip.bin", -1}, {"XML", 1}, {"plain.zip", 1}};
  for (const auto& p : packs) EXPECT_EQ(loader->fOpenRepository(p.name, ""), p.result) << p.name;
  EXPECT_EQ(loader->fOpenedPacksCount(), 2);
  // Reopening an unchanged pack returns RES_AGAIN whatever the password, even null, and adds no
  // second pack.
  EXPECT_EQ(loader->fOpenRepository("XML", nullptr), RES_AGAIN);
  EXPECT_EQ(loader->fOpenRepository("plain.zip", ""), RES_AGAIN);
  EXPECT_EQ(loader->fOpenedPacksCount(), 2);
  // Pack lookup by name is exact: a different case or a trailing slash finds nothing.
  ASSERT_NE(loader->fCheckPack("XML"), nullptr);
  EXPECT_EQ(loader->fCheckPack("xml"), nullptr);
  EXPECT_EQ(loader->fCheckPack("XML/"), nullptr);
}

// A record keeps its pack's full relative name, such as "data/secret", and the password the pack
// was opened with, which a later load uses to read the protected zip.
TEST_F(ResourcesTest, RecordsCarryTheirPackAndItsPassword) {
  zip("data/secret", {{"s.xml", "<s>hidden</s>"}}, "pw");
  put("data/open/o.xml", "<o>open</o>");
  ASSERT_EQ(loader->fOpenRepository("data/secret", "pw"), 1);
  ASSERT_EQ(loader->fOpenRepository("data/open", ""), 1);
  QS_RESOURCE* s = loader->fGetResource("s.xml");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->container, "data/secret");
  EXPECT_EQ(s->password, "pw");
  QS_RESOURCE* o = loader->fGetResource("o.xml");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->container, "data/open");
  EXPECT_EQ(o->password, "");
  // fGetResource only finds the record and does not load it, so the record still has no kind, is
  // not ready and has no holders.
  EXPECT_EQ(o->kind, RES_KIND_NONE);
  EXPECT_FALSE(o->fReady());
  EXPECT_EQ(o->fGetSubsCount(), 0);
  EXPECT_EQ(xmlText("s.xml"), "hidden");
  EXPECT_EQ(xmlText("o.xml"), "open");
}

TEST_F(ResourcesTest, NamingRule) {
  put("both.xml", "<r>main</r>");
  put("p1 e.xml", "<r>main whole</r>");
  put("nopack e.xml", "<r>main with blank</r>");
  put("p1/both.xml", "<r>p1</r>");
  put("p1/e.xml", "<r>p1 e</r>");
  put("p1/only1.xml", "<r>p1 only</r>");
  put("p2/only1.xml", "<r>p2 only</r>");
  put("p2/only2.xml", "<r>p2</r>");
  put("p2/a b.xml", "<r>p2 blank</r>");
  // Opening order matters: the main repository is searched first, then p1, then p2.
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("p1", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("p2", ""), 1);
  const struct {
    const char* name;
    const char* where;
  } cases[] = {
      {"both.xml", "main"},          // the main repository first
      {"only1.xml", "p1"},           // then the packs in opening order
      {"only2.xml", "p2"},
      {"p2 only1.xml", "p2"},        // one blank: only that pack
      {"p2 both.xml", ""},           // ... even when another repository holds the entry
      {"p1 e.xml", "p1"},            // ... even when the main repository holds the whole name
      {"p1 ", ""},                   // an empty entry name
      {"nopack e.xml", "main"},      // no pack of that name: the whole text as a plain name
      {"p2 a b.xml", ""},            // two blanks: never
      {"a b.xml", "p2"},             // no pack "a": the whole text, which p2 holds under that name
      {"p1  e.xml", ""},
      {"", ""},
      {"ONLY1.XML", ""},
  };
  // The text before a single blank is tried as a pack name. For example, "p2 only1.xml" looks only
  // in p2 for "only1.xml", while "a b.xml" has no pack "a" and is searched whole, so p2's "a
  // b.xml" is found.
  for (const auto& c : cases) EXPECT_EQ(whereIs(c.name), c.where) << "'" << c.name << "'";
  EXPECT_EQ(loader->fGetResource(nullptr), nullptr);
  // The pack-qualified reading wins over main's file literally named "p1 e.xml".
  EXPECT_EQ(xmlText("p1 e.xml"), "p1 e");

  // A name that resolves nowhere still yields the renderer's default texture rather than null.
  EXPECT_EQ(loader->fSubscribeImage("p2 a b.xml"), defaultTexture());
}

TEST_F(ResourcesTest, ReopeningAPackWithMoreEntriesAddsThemAndKeepsLoadedRecords) {
  put("pk/a.xml", "<r>a</r>");
  put("pk/b.xml", "<r>b</r>");
  ASSERT_EQ(loader->fOpenRepository("pk", ""), 1);
  pugi::xml_document* a = loader->fSubscribeXmlDocument("a.xml");
  ASSERT_NE(a, nullptr);
  QS_RESOURCE* b = loader->fGetResource("b.xml");

  // Nothing on disk changed, so the reopen returns RES_AGAIN and leaves the existing record
  // objects in place.
  EXPECT_EQ(loader->fOpenRepository("pk", ""), RES_AGAIN);
  EXPECT_EQ(loader->fGetResource("b.xml"), b);  // nothing was replaced

  put("pk/c.xml", "<r>c</r>");
  // A new file makes the reopen return 1. It extends the same pack in place, so the count stays at
  // one pack while its size grows to three entries.
  EXPECT_EQ(loader->fOpenRepository("pk", ""), 1);
  EXPECT_EQ(loader->fOpenedPacksCount(), 1);
  EXPECT_EQ(loader->fCheckPack("pk")->size(), 3u);
  EXPECT_EQ(xmlText("c.xml"), "c");
  // The held document is still the record's value and still found by it.
  QS_RESOURCE* held = loader->FindResourceByValue(a);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->name, "a.xml");
  EXPECT_EQ(held->fGetSubsCount(), 1);
  EXPECT_EQ(loader->fSubscribeXmlDocument("a.xml"), a);
}

TEST_F(ResourcesTest, ReopeningTheMainRepositoryRenewsItsRecords) {
  put("idle.xml", "<r>idle</r>");
  put("held.xml", "<r>held</r>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  pugi::xml_document* held = loader->fSubscribeXmlDocument("held.xml");
  ASSERT_NE(held, nullptr);
  // Closing the main repository reports false while one of its records is held.
  EXPECT_FALSE(loader->fCloseRepository(""));
  put("new.xml", "<r>new</r>");
  // Reopening the main repository clears the closed mark on the old records and adds the new file.
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  for (const char* name : {"idle.xml", "held.xml", "new.xml"}) {
    ASSERT_NE(loader->fGetResource(name), nullptr) << name;
    EXPECT_FALSE(loader->fGetResource(name)->closed) << name;
  }
  EXPECT_EQ(loader->fGetResource("held.xml")->fGetValue(), held);  // its holder's document stays
  loader->fUnscribeXmlDocument(held);
  // All three records are unheld once the document is given back, and the sweep counts each of
  // them. They stay listed because the main repository is open again.
  EXPECT_EQ(loader->fClear(), 3);
  EXPECT_NE(loader->fGetResource("held.xml"), nullptr);  // open again, so not deleted
}

TEST_F(ResourcesTest, SubscriptionsCountAndTheSweepFreesOnlyUnheldRecords) {
  put("held.xml", "<r>held</r>");
  put("given_back.xml", "<r>back</r>");
  put("never.xml", "<r>never</r>");
  put("pk/buffer.bin", "12345");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("pk", ""), 1);

  pugi::xml_document* held = loader->fSubscribeXmlDocument("held.xml");
  pugi::xml_document* back = loader->fSubscribeXmlDocument("given_back.xml");
  ASSERT_NE(held, nullptr);
  // A second subscription returns the already loaded document, and the record now counts two
  // holders.
  ASSERT_EQ(loader->fSubscribeXmlDocument("given_back.xml"), back);  // loaded once
  EXPECT_EQ(loader->fGetResource("given_back.xml")->fGetSubsCount(), 2);
  ASSERT_NE(loader->fSubscribeByteBuffer("buffer.bin"), nullptr);

  // Both give-backs return false here, even though the count drops from 2 to 0.
  EXPECT_FALSE(loader->fUnscribeXmlDocument(back));
  EXPECT_FALSE(loader->fUnscribeXmlDocument(back));
  EXPECT_EQ(loader->fUnscribeByteBuffer("buffer.bin"), 0);
  QS_RESOURCE* backRecord = loader->fGetResource("given_back.xml");
  EXPECT_EQ(backRecord->fGetSubsCount(), 0);
  // A count of zero frees nothing by itself. The value stays until fClear sweeps it.
  EXPECT_EQ(backRecord->fGetValue(), back);  // giving back frees nothing

  // Unheld: given_back.xml, never.xml and buffer.bin, loaded or not.
  EXPECT_EQ(loader->fClear(), 3);
  // A swept record remains listed because its repository is open, but it is reset: not ready, no
  // value, no kind and zero size.
  EXPECT_FALSE(backRecord->fReady());
  EXPECT_EQ(backRecord->fGetValue(), nullptr);
  EXPECT_EQ(backRecord->kind, RES_KIND_NONE);
  EXPECT_EQ(backRecord->size, 0u);
  QS_RESOURCE* buffer = loader->fGetResource("buffer.bin");
  EXPECT_FALSE(buffer->fReady());
  EXPECT_EQ(buffer->fGetValue(), nullptr);
  // The held record is untouched by the sweep, and its document still reads correctly.
  QS_RESOURCE* heldRecord = loader->FindResourceByValue(held);
  ASSERT_NE(heldRecord, nullptr);
  EXPECT_TRUE(heldRecord->fReady());
  EXPECT_EQ(held->first_child().text().get(), std::string("held"));

  // A swept record loads again on demand.
  EXPECT_EQ(xmlText("given_back.xml"), "back");
  // The reload through xmlText also subscribed once, so the count is 1.
  EXPECT_TRUE(backRecord->fReady());
  EXPECT_EQ(backRecord->fGetSubsCount(), 1);
}

TEST_F(ResourcesTest, CountsNeverGoBelowZero) {
  put("x.xml", "<r>x</r>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  pugi::xml_document* doc = loader->fSubscribeXmlDocument("x.xml");
  QS_RESOURCE* r = loader->fGetResource("x.xml");
  loader->fUnscribeXmlDocument(doc);
  loader->fUnscribeXmlDocument(doc);  // one give-back too many
  // Giving back by image name also works on an XML record, and the count still cannot drop below
  // zero.
  loader->fUnscribeImage("x.xml");
  EXPECT_EQ(r->fGetSubsCount(), 0);
  // No sweep ran after the count reached zero, so the loaded document is still there and is handed
  // out again.
  ASSERT_EQ(loader->fSubscribeXmlDocument("x.xml"), doc);
  EXPECT_EQ(r->fGetSubsCount(), 1);
  EXPECT_EQ(loader->fClear(), 0);  // the new holder keeps the document
  EXPECT_TRUE(r->fReady());

  // A default-constructed QS_RESOURCE starts with zero subscribers. Unscribe returns true when the
  // count is already at zero or reaches zero, and false while holders remain.
  QS_RESOURCE lone;
  EXPECT_TRUE(lone.Unscribe());
  EXPECT_EQ(lone.subscribers, 0);
  lone.subscribers = 2;
  EXPECT_FALSE(lone.Unscribe());
  EXPECT_TRUE(lone.Unscribe());
}

TEST_F(ResourcesTest, UnsubscriptionResults) {
  put("x.xml", "<r>x</r>");
  put("b.bin", "b");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  EXPECT_FALSE(loader->fUnscribeImage("missing.png"));
  EXPECT_TRUE(loader->fUnscribeImage("x.xml"));  // by name: any record
  EXPECT_FALSE(loader->fUnscribeImage(static_cast<QS_TEXTURE*>(nullptr)));
  EXPECT_FALSE(loader->fUnscribeXmlDocument(nullptr));
  EXPECT_EQ(loader->fUnscribeByteBuffer("missing"), 0);
  // Unlike fUnscribeImage by name at 306, fUnscribeSound by name on an existing record that was
  // never loaded as a sound returns false.
  EXPECT_FALSE(loader->fUnscribeSound("b.bin"));
  EXPECT_FALSE(loader->fUnscribeSound(static_cast<QC_SOUND*>(nullptr)));

  // A document the loader does not own is neither found by value nor accepted back.
  pugi::xml_document foreign;
  EXPECT_FALSE(loader->fUnscribeXmlDocument(&foreign));
  EXPECT_EQ(loader->FindResourceByValue(&foreign), nullptr);
  EXPECT_EQ(loader->FindResourceByValue(nullptr), nullptr);
}

TEST_F(ResourcesTest, FindByValueLooksInTheMainRepositoryFirst) {
  put("pk/b.bin", "pack");
  put("m.bin", "main");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("pk", ""), 1);
  uint8_t* pack = loader->fSubscribeByteBuffer("b.bin");
  uint8_t* main = loader->fSubscribeByteBuffer("m.bin");
  ASSERT_NE(pack, nullptr);
  ASSERT_NE(main, nullptr);
  QS_RESOURCE* m = loader->fGetResource("m.bin");
  // The pack-qualified name "pk b.bin" reaches the same record as the plain "b.bin".
  QS_RESOURCE* p = loader->fGetResource("pk b.bin");
  EXPECT_EQ(loader->FindResourceByValue(pack), p);
  EXPECT_EQ(loader->FindResourceByValue(main), m);
  // A pack's own FindByVadue searches only that pack, so main's buffer is not found there.
  EXPECT_EQ(loader->fCheckPack("pk")->FindByVadue(pack), p);
  EXPECT_EQ(loader->fCheckPack("pk")->FindByVadue(main), nullptr);
  // Two records holding one value: the main repository's wins.
  p->value = main;
  EXPECT_EQ(loader->FindResourceByValue(main), m);
  // Restores the pack record's own value so that teardown sees each record holding its own buffer.
  p->value = pack;
}

TEST_F(ResourcesTest, ClosingTheMainRepositoryDeletesItsRecordsOnceUnheld) {
  put("a.xml", "<r>a</r>");
  put("b.xml", "<r>b</r>");
  EXPECT_TRUE(loader->fCloseRepository(""));  // nothing open
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  pugi::xml_document* a = loader->fSubscribeXmlDocument("a.xml");
  ASSERT_NE(a, nullptr);
  // False while "a.xml" is held. The other records are only marked closed and can still load, as
  // 349 shows.
  EXPECT_FALSE(loader->fCloseRepository(""));
  EXPECT_TRUE(loader->fGetResource("b.xml")->closed);
  EXPECT_EQ(xmlText("b.xml"), "b");  // still usable
  // Each of these lines subscribes and then gives back, so the single holder added by xmlText at
  // 349 remains.
  loader->fUnscribeXmlDocument(loader->fSubscribeXmlDocument("b.xml"));
  loader->fUnscribeXmlDocument(loader->fSubscribeXmlDocument("b.xml"));

  EXPECT_EQ(loader->fClear(), 0);  // b.xml still has its first holder
  // Releasing b.xml's last holder lets the sweep delete the record outright, because its
  // repository is closed. At 233, by contrast, the records survive because their repository is
  // open.
  loader->fUnscribeImage("b.xml");
  EXPECT_EQ(loader->fClear(), 1);
  EXPECT_EQ(loader->fGetResource("b.xml"), nullptr);
  ASSERT_NE(loader->fGetResource("a.xml"), nullptr);
  loader->fUnscribeXmlDocument(a);
  EXPECT_EQ(loader->fClear(), 1);
  EXPECT_EQ(loader->fGetResource("a.xml"), nullptr);
  // With no records left, closing now reports true and a further sweep finds nothing.
  EXPECT_TRUE(loader->fCloseRepository(""));
  EXPECT_EQ(loader->fClear(), 0);
}

TEST_F(ResourcesTest, ClosingAPack) {
  put("idle/a.xml", "<r>a</r>");
  put("busy/b.xml", "<r>b</r>");
  put("busy/c.xml", "<r>c</r>");
  ASSERT_EQ(loader->fOpenRepository("idle", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("busy", ""), 1);
  pugi::xml_document* b = loader->fSubscribeXmlDocument("b.xml");
  ASSERT_NE(b, nullptr);

  // Closing a null or never-opened name reports true.
  EXPECT_TRUE(loader->fCloseRepository(nullptr));
  EXPECT_TRUE(loader->fCloseRepository("never opened"));
  EXPECT_TRUE(loader->fCloseRepository("idle"));  // nothing loaded: gone at once
  EXPECT_EQ(loader->fCheckPack("idle"), nullptr);
  EXPECT_EQ(loader->fGetResource("a.xml"), nullptr);

  // Unlike the main repository at 347, closing a pack reports true even with a held record. The
  // pack stays, marked closed.
  EXPECT_TRUE(loader->fCloseRepository("busy"));  // a loaded record keeps the pack
  ASSERT_NE(loader->fCheckPack("busy"), nullptr);
  EXPECT_TRUE(loader->fCheckPack("busy")->fIsClosed());
  // A qualified name still resolves in a closed pack, and loading c.xml here adds a second holder,
  // so the sweep at 384 finds nothing to free.
  EXPECT_EQ(xmlText("busy c.xml"), "c");
  EXPECT_EQ(loader->fClear(), 0);
  ASSERT_NE(loader->fCheckPack("busy"), nullptr);
  loader->fUnscribeXmlDocument(b);
  loader->fUnscribeImage("c.xml");
  EXPECT_EQ(loader->fClear(), 2);  // the sweep lets go of the closed pack once nobody holds any of it
  EXPECT_EQ(loader->fCheckPack("busy"), nullptr);
  EXPECT_EQ(loader->fOpenedPacksCount(), 0);
}

TEST_F(ResourcesTest, AClosedPackWithHeldAndUnheldRecordsKeepsTheHeldOnesUntilGivenBack) {
  put("mixed/held.xml", "<r>held</r>");
  put("mixed/loose.xml", "<r>loose</r>");
  put("mixed/never.xml", "<r>never</r>");
  ASSERT_EQ(loader->fOpenRepository("mixed", ""), 1);
  pugi::xml_document* held = loader->fSubscribeXmlDocument("held.xml");
  ASSERT_NE(held, nullptr);
  loader->fUnscribeXmlDocument(loader->fSubscribeXmlDocument("loose.xml"));
  EXPECT_TRUE(loader->fCloseRepository("mixed"));

  EXPECT_EQ(loader->fClear(), 2);  // the loose record and the one never loaded
  QC_PACK_HANDLER* pack = loader->fCheckPack("mixed");
  ASSERT_NE(pack, nullptr);
  // The pack keeps the swept record's object but with no loaded value.
  EXPECT_FALSE(pack->find("loose.xml")->ready);
  EXPECT_EQ(std::string(held->first_child().text().get()), "held");  // still valid
  EXPECT_EQ(loader->fGetResource("mixed held.xml")->fGetValue(), held);

  loader->fUnscribeXmlDocument(held);
  // The plain name still finds held.xml inside the closed pack.
  EXPECT_EQ(loader->fGetResource("held.xml")->fGetSubsCount(), 0);
  // This count of 3 includes the two records already swept at 403, because all of the pack's
  // records go together with the pack.
  EXPECT_EQ(loader->fClear(), 3);
  EXPECT_EQ(loader->fCheckPack("mixed"), nullptr);
  EXPECT_EQ(loader->fGetResource("held.xml"), nullptr);
}

TEST_F(ResourcesTest, ReplacingOverALoadedRecordLeavesTheReplacementWhereItResolves) {
  put("a.xml", "<r>main a</r>");
  put("patch/a.xml", "<r>patched a</r>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("patch", ""), 1);
  EXPECT_EQ(xmlText("a.xml"), "main a");  // loaded and held in the main repository

  // Because main's "a.xml" is loaded, the pack's entry is not moved: the main record stays where
  // it is and the pack keeps its single entry.
  EXPECT_EQ(loader->fReplaseRepository("patch", ""), -1);
  EXPECT_EQ(xmlText("a.xml"), "main a");  // its holders keep what they use
  EXPECT_EQ(whereIs("a.xml"), "main");
  EXPECT_EQ(xmlText("patch a.xml"), "patched a");
  EXPECT_EQ(loader->fCheckPack("patch")->size(), 1u);
}

TEST_F(ResourcesTest, ReplacingRecords) {
  put("a.xml", "<r>main a</r>");
  put("b.xml", "<r>main b</r>");
  put("patch/a.xml", "<r>patched a</r>");
  put("patch/z.xml", "<r>patch only</r>");
  put("other/z.xml", "<r>other z</r>");
  put("other/b.xml", "<r>other b</r>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("patch", ""), 1);
  ASSERT_EQ(loader->fOpenRepository("other", ""), 1);
  // An unknown source pack or an unknown target pack changes nothing, so patch still has both of
  // its entries.
  EXPECT_EQ(loader->fReplaseRepository("nothing", ""), -1);
  EXPECT_EQ(loader->fReplaseRepository("patch", "nothing"), -1);
  EXPECT_EQ(loader->fCheckPack("patch")->size(), 2u);

  EXPECT_EQ(loader->fReplaseRepository("patch", ""), -1);
  EXPECT_EQ(whereIs("a.xml"), "patch");  // now filed in the main repository, read from the pack
  EXPECT_EQ(xmlText("a.xml"), "patched a");
  // The replaced entry left the pack, so patch now holds only z.xml.
  EXPECT_EQ(loader->fCheckPack("patch")->size(), 1u);
  EXPECT_EQ(loader->fCheckPack("patch")->find("a.xml"), nullptr);

  // Replacing into "other" moves patch's z.xml over other's z.xml and leaves other's b.xml in
  // place, so "other" still has two entries and patch has none.
  EXPECT_EQ(loader->fReplaseRepository("patch", "other"), -1);
  EXPECT_EQ(loader->fCheckPack("patch")->size(), 0u);
  EXPECT_EQ(xmlText("other z.xml"), "patch only");
  EXPECT_EQ(loader->fCheckPack("other")->size(), 2u);
}

TEST_F(ResourcesTest, RecordsLoadedAsOneKindAreNotHandedOutAsAnother) {
  put("doc.xml", "<r>x</r>");
  ASSERT_EQ(loader->fOpenRepository("", ""), 1);
  pugi::xml_document* doc = loader->fSubscribeXmlDocument("doc.xml");
  ASSERT_NE(doc, nullptr);
  // Requests for another kind fail: an image request gives the default texture, while a byte
  // buffer or a sound gives null. None of these adds a holder, since the count stays at 1.
  EXPECT_EQ(loader->fSubscribeImage("doc.xml"), defaultTexture());
  EXPECT_EQ(loader->fSubscribeByteBuffer("doc.xml"), nullptr);
  EXPECT_EQ(loader->fSubscribeSound("doc.xml", 1, true), nullptr);
  QS_RESOURCE* r = loader->fGetResource("doc.xml");
  EXPECT_EQ(r->fGetSubsCount(), 1);
  EXPECT_EQ(r->fGetValue(), doc);
  EXPECT_EQ(r->kind, RES_KIND_XML);
}

}  // namespace
