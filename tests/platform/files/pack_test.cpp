// Resource bytes from folder packs and zip packs, zip listings and the encrypted-pack probe.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "filesys_fixture.h"
#include "platform/QFILESYS.h"
#include "platform/QZIPARCHIVE.h"
#include "support/test_support.h"
#include "zip_fixture.h"

namespace {

namespace fs = std::filesystem;
using QEL::QS_RESOURCE;
using QEL::RES_MISSING;
using QEL::RES_STOP;
using Names = std::vector<std::string>;

const std::string kTen = "0123456789";
// Two hundred repetitive lines of 18 bytes each, such as "bamboo 0 circle 0\n", make 3600 bytes in
// all. Deflate has something to compress, and a flip 20 bytes into the deflated data lands inside
// the stream.
const std::string kLong = [] {
  std::string s;
  for (int i = 0; i < 200; ++i) s += "bamboo " + std::to_string(i % 9) + " circle " + std::to_string(i % 5) + "\n";
  return s;
}();

// Only container, name and password are set. Every other field keeps its default, which the read
// helper expects to find again (null value, zero size, no kind) after a failure.
QS_RESOURCE record(const std::string& container, const std::string& name, const std::string& password = "") {
  QS_RESOURCE r;
  r.container = container;
  r.name = name;
  r.password = password;
  return r;
}

struct Read {
  int result;
  std::string bytes;  // the bytes as loaded, `size` of them
};

class PackTest : public qel_test::FileSysTest {
 protected:
  // Loads a resource, copies its bytes out and frees them; a failed read must leave the record as it was.
  Read read(const std::string& container, const std::string& name, const std::string& password = "") {
    // Any result other than 1 is a failure and must leave the record untouched. On success the
    // bytes are copied by size, so a trailing zero is kept and visible to the tests. The release
    // must then null the value and reset the kind.
    QS_RESOURCE r = record(container, name, password);
    int result = files->fGetResourceContent(&r);
    if (result != 1) {
      EXPECT_EQ(r.value, nullptr);
      EXPECT_EQ(r.size, 0u);
      EXPECT_EQ(r.kind, QEL::RES_KIND_NONE);
      return {result, ""};
    }
    EXPECT_EQ(r.kind, QEL::RES_KIND_BYTES);
    Read out{result, std::string(static_cast<const char*>(r.value), r.size)};
    files->fReleseResourceContetn(&r);
    EXPECT_EQ(r.value, nullptr);
    EXPECT_EQ(r.kind, QEL::RES_KIND_NONE);
    return out;
  }

  // Staged files live outside Resources, in the folder where zip runs, so entry names are exactly
  // the staged relative paths.
  void stage(const std::string& name, const std::string& bytes) { dir.write("stage/" + name, bytes); }

  // Adds staged items to Resources/<pack>.
  void zip(const std::string& pack, const Names& items, bool store, const std::string& password = "") {
    // Each call appends to the archive, so the order of calls fixes the entry order, and one
    // archive can mix stored, deflated and encrypted entries.
    fs::path archive = dir.path() / "Resources" / pack;
    fs::create_directories(archive.parent_path());
    ASSERT_EQ(qel_test::addToZip(dir.path() / "stage", archive.string(), items, store, password), 0);
  }

  fs::path resources() const { return dir.path() / "Resources"; }

  // The standard pack: a stored and a deflated entry, two encrypted ones and a folder entry.
  void makeMixedPack() {
    // Four separate zip calls give, in this order, ten.txt stored, long.txt deflated, then the
    // same two under secret/ encrypted with one password; the encryption probe test depends on
    // this order.
    stage("ten.txt", kTen);
    stage("long.txt", kLong);
    stage("secret/ten.txt", kTen);
    stage("secret/long.txt", kLong);
    zip("data/mixed.zip", {"ten.txt"}, true);
    zip("data/mixed.zip", {"long.txt"}, false);
    zip("data/mixed.zip", {"secret/ten.txt"}, true, "reed-flute");
    zip("data/mixed.zip", {"secret/long.txt"}, false, "reed-flute");
  }
};

// An archive whose end record promises one entry where the central directory holds garbage: it opens,
// but has no first entry. (minizip refuses to open an archive without entries.)
std::string archiveWithoutFirstEntry() {
  std::string end("PK\x05\x06\0\0\0\0\x01\0\x01\0\x2E\0\0\0\0\0\0\0\0\0", 22);
  return std::string(46, 'x') + end;
}

// Twenty-two bytes: the end-record signature followed by zeroed fields, with nothing before it.
const std::string kEmptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// Flips one byte of a file.
void flipByte(const fs::path& file, size_t at) {
  // The whole file is read, one byte is XORed with 0x5A (which always changes it), and the file is
  // rewritten truncated. A position past the end stops the test instead.
  std::string bytes = qel_test::readFile(file);
  ASSERT_LT(at, bytes.size());
  bytes[at] ^= 0x5A;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the data of the archive's first entry starts (after its local header).
size_t firstEntryData(const fs::path& file) {
  // A local header is 30 fixed bytes followed by the name and the extra field, whose lengths sit
  // little-endian at offsets 26 and 28. An entry named "ten.txt" with no extra field would start
  // its data at 37.
  std::string b = qel_test::readFile(file);
  auto u16 = [&](size_t at) { return size_t(uint8_t(b[at])) | size_t(uint8_t(b[at + 1])) << 8; };
  return 30 + u16(26) + u16(28);
}

// Folder files come back with one zero byte appended and counted in size, so ten bytes read as
// eleven and an empty file as one. An empty container means Resources itself.
TEST_F(PackTest, FolderBytesEndWithACountedZero) {
  dir.write("Resources/tiles/ten.txt", kTen);
  dir.write("Resources/tiles/empty.txt", "");
  dir.write("Resources/main.txt", kTen);
  for (const char* container : {"tiles", ""}) {
    Read r = read(container, *container ? "ten.txt" : "main.txt");
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.bytes, kTen + std::string(1, '\0'));
  }
  Read empty = read("tiles", "empty.txt");
  EXPECT_EQ(empty.result, 1);
  EXPECT_EQ(empty.bytes, std::string(1, '\0'));
}

// A missing file in an existing folder is RES_MISSING, while a missing folder is -1. Names match
// case-sensitively, and a null record gives -1.
TEST_F(PackTest, FolderFailures) {
  dir.write("Resources/tiles/ten.txt", kTen);
  EXPECT_EQ(read("tiles", "missing.txt").result, RES_MISSING);
  EXPECT_EQ(read("tiles", "TEN.txt").result, RES_MISSING);
  EXPECT_EQ(read("missing", "ten.txt").result, -1);
  EXPECT_EQ(files->fGetResourceContent(nullptr), -1);
}

// Reading the archive directly confirms that the first entry is stored (method 0) and the second
// deflated (8), so both decoding paths below are really exercised.
TEST_F(PackTest, ZipEntriesStoredAndDeflatedGiveTheirExactBytes) {
  makeMixedPack();
  QEL::QC_ZIP_ARCHIVE archive((resources() / "data/mixed.zip").string());
  ASSERT_EQ(archive.fFirst(), 0);
  EXPECT_EQ(archive.fInfo().method, 0u);
  ASSERT_EQ(archive.fNext(), 0);
  EXPECT_EQ(archive.fInfo().method, 8u);

  Read ten = read("data/mixed.zip", "ten.txt");
  EXPECT_EQ(ten.result, 1);
  EXPECT_EQ(ten.bytes, kTen);  // no zero byte after zip entries
  Read deflated = read("data/mixed.zip", "long.txt");
  EXPECT_EQ(deflated.result, 1);
  EXPECT_EQ(deflated.bytes, kLong);
}

// Lookup is exact, so a different case, a leading slash, a bare folder prefix, a name without its
// extension and an empty name all find nothing; a missing archive is -1.
TEST_F(PackTest, ZipEntriesAreFoundByTheirExactName) {
  makeMixedPack();
  for (const char* name : {"TEN.txt", "ten.TXT", "/ten.txt", "secret", "ten", ""})
    EXPECT_EQ(read("data/mixed.zip", name).result, RES_MISSING) << name;
  EXPECT_EQ(read("data/missing.zip", "ten.txt").result, -1);
}

// A wrong password or none at all is RES_MISSING, and no bytes come back.
TEST_F(PackTest, EncryptedEntriesNeedTheirPassword) {
  makeMixedPack();
  struct Case {
    const char* name;
    const char* password;
    int result;
    std::string bytes;
  };
  const Case cases[] = {
      {"secret/ten.txt", "reed-flute", 1, kTen},
      {"secret/long.txt", "reed-flute", 1, kLong},
      {"secret/ten.txt", "reed-flutE", RES_MISSING, ""},
      {"secret/long.txt", "moss", RES_MISSING, ""},
      {"secret/ten.txt", "", RES_MISSING, ""},  // never the protected bytes as if they were the data
      {"secret/long.txt", "", RES_MISSING, ""},
      // Entries that are not encrypted are read as they are, whatever password the pack carries.
      {"ten.txt", "reed-flute", 1, kTen},
      {"long.txt", "reed-flute", 1, kLong},
  };
  for (const Case& c : cases) {
    Read r = read("data/mixed.zip", c.name, c.password);
    EXPECT_EQ(r.result, c.result) << c.name << " / " << c.password;
    EXPECT_EQ(r.bytes, c.bytes) << c.name << " / " << c.password;
  }
}

// An archive that fails to open, one with no entries and one whose first entry cannot be read all
// give -1 for any name, even an empty one.
TEST_F(PackTest, ArchivesThatDoNotOpenOrHoldNothing) {
  dir.write("Resources/garbage.zip", "this is not an archive at all, just text");
  dir.write("Resources/empty.zip", kEmptyArchive);
  dir.write("Resources/no-first.zip", archiveWithoutFirstEntry());
  for (const char* pack : {"garbage.zip", "empty.zip", "no-first.zip"}) {
    EXPECT_EQ(read(pack, "ten.txt").result, -1) << pack;
    EXPECT_EQ(read(pack, "").result, -1) << pack;
  }

  makeMixedPack();
  std::string whole = qel_test::readFile(resources() / "data/mixed.zip");
  // Halving the archive drops its end, where the central directory and the end record lie, so it
  // no longer opens.
  dir.write("Resources/cut.zip", whole.substr(0, whole.size() / 2));  // the central directory is lost
  EXPECT_EQ(read("cut.zip", "ten.txt").result, -1);
}

// Offsets count from the start of each entry's data. Stored ten.txt is hit at its fourth byte. In
// the encrypted stored entry the 12-byte encryption header comes first, so +14 hits its third data
// byte. The deflated entries are hit 20 bytes in, and may either fail to inflate or inflate to
// bytes with the wrong CRC.
TEST_F(PackTest, DamagedEntryDataIsAFailedRead) {
  stage("ten.txt", kTen);
  stage("long.txt", kLong);
  zip("stored.zip", {"ten.txt"}, true);
  zip("deflated.zip", {"long.txt"}, false);
  zip("locked.zip", {"long.txt"}, false, "pw");
  zip("locked-stored.zip", {"ten.txt"}, true, "pw");
  flipByte(resources() / "stored.zip", firstEntryData(resources() / "stored.zip") + 3);
  flipByte(resources() / "deflated.zip", firstEntryData(resources() / "deflated.zip") + 20);
  flipByte(resources() / "locked.zip", firstEntryData(resources() / "locked.zip") + 20);
  flipByte(resources() / "locked-stored.zip", firstEntryData(resources() / "locked-stored.zip") + 14);

  EXPECT_EQ(read("stored.zip", "ten.txt").result, RES_MISSING);  // the CRC no longer matches
  EXPECT_EQ(read("locked-stored.zip", "ten.txt", "pw").result, RES_MISSING);
  for (const char* pack : {"deflated.zip", "locked.zip"}) {
    int result = read(pack, "long.txt", "pw").result;
    EXPECT_TRUE(result == RES_MISSING || result == RES_STOP) << pack << ": " << result;
  }
}

// The damaged archives are prebuilt files read from the source tree and copied into Resources.
// Each must give RES_MISSING. The password is passed to all three because unencrypted entries
// ignore it.
TEST_F(PackTest, HeadersClaimingMoreThanTheArchiveHoldsAreRefusedBeforeAnyBuffer) {
  // Small archives whose headers claim 0xFFFFFFF0 bytes: the uncompressed size of a stored and of a
  // deflated entry, the data size of an encrypted one. A reader that believed them allocated 4 GB.
  const fs::path damaged = fs::path(QEL_TEST_SOURCE_DIR) / "tests/platform/files/damaged";
  const struct {
    const char* pack;
    const char* entry;
  } cases[] = {{"stored-claims-4g.zip", "ten.txt"},
               {"deflated-claims-4g.zip", "long.txt"},
               {"locked-raw-claims-4g.zip", "long.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pack);
    const std::string bytes = qel_test::readFile(damaged / c.pack);
    ASSERT_FALSE(bytes.empty());
    dir.write(std::string("Resources/") + c.pack, bytes);
    EXPECT_EQ(read(c.pack, c.entry, "pw").result, RES_MISSING);
  }
}

// Finding long.txt but not ten.txt shows the archive is opened through the resource directory, not
// the current folder. Pointing the resource directory at a missing folder gives -1 even though a
// pack.zip sits in the current folder.
TEST_F(PackTest, ArchiveIsOpenedWhereItsExistenceWasTested) {
  // The process stays in the first resource folder, which holds a different pack of the same name.
  stage("ten.txt", kTen);
  stage("long.txt", kLong);
  zip("pack.zip", {"ten.txt"}, true);
  fs::create_directories(dir.path() / "elsewhere");
  ASSERT_EQ(qel_test::addToZip(dir.path() / "stage", (dir.path() / "elsewhere/pack.zip").string(), {"long.txt"},
                               false),
            0);
  files->fSetResourceDirectory((dir.path() / "elsewhere/").c_str());
  EXPECT_EQ(read("pack.zip", "long.txt").result, 1);
  EXPECT_EQ(read("pack.zip", "ten.txt").result, RES_MISSING);
  files->fSetResourceDirectory((dir.path() / "nothing/").c_str());
  EXPECT_EQ(read("pack.zip", "ten.txt").result, -1);
}

// Adding "folder" creates a directory entry, listed as "folder/", besides the file added after it.
// Names come in archive order, unsorted, after what the vector already held. The pack is
// recognised by its content, not by its .txt extension.
TEST_F(PackTest, ContentsOfPackListsEveryEntryInArchiveOrder) {
  stage("b.txt", "b");
  stage("a.txt", "a");
  stage("folder/c.txt", "c");
  zip("listed.txt", {"b.txt", "folder", "folder/c.txt", "a.txt"}, false);  // any extension will do
  Names names = {"earlier"};
  files->fContentsOfPack("listed.txt", "", &names, false, "*");
  EXPECT_EQ(names, (Names{"earlier", "b.txt", "folder/", "folder/c.txt", "a.txt"}));

  // The zip signature here follows a line feed, the case where fGetFileMetaHeader reports only
  // 0x0A. Such a file lists nothing, like a missing or null name.
  dir.write("Resources/plain.txt", "\nPK\x03\x04");
  Names none;
  files->fContentsOfPack("plain.txt", "", &none, false, "*");
  files->fContentsOfPack("missing.zip", "", &none, false, "*");
  files->fContentsOfPack(nullptr, "", &none, false, "*");
  EXPECT_TRUE(none.empty());
}

// The name is 267 characters (120 + 1 + 120 + 1 + 25), past the 260 the size check requires, and
// it must be listed and read back whole.
TEST_F(PackTest, LongEntryNamesAreKeptWhole) {
  std::string folder(120, 'f'), sub(120, 's');
  std::string name = folder + "/" + sub + "/tile-with-a-long-name.txt";
  ASSERT_GT(name.size(), 260u);
  stage(name, kTen);
  zip("long.zip", {name}, true);
  Names names;
  files->fContentsOfPack("long.zip", "", &names, false, "*");
  EXPECT_EQ(names, Names{name});
  EXPECT_EQ(read("long.zip", name).bytes, kTen);
}

// Bytes are freed for RES_KIND_BUFFER as for RES_KIND_BYTES, which nulls the value and resets the
// kind. The texture record points at a local, and release must leave its value and kind untouched.
// A null record is ignored.
TEST_F(PackTest, ReleaseFreesOnlyBytes) {
  dir.write("Resources/tiles/ten.txt", kTen);
  QS_RESOURCE r = record("tiles", "ten.txt");
  ASSERT_EQ(files->fGetResourceContent(&r), 1);
  r.kind = QEL::RES_KIND_BUFFER;  // handed out as a byte buffer: still the same bytes
  files->fReleseResourceContetn(&r);
  EXPECT_EQ(r.value, nullptr);
  EXPECT_EQ(r.kind, QEL::RES_KIND_NONE);

  int texture = 0;
  QS_RESOURCE other = record("tiles", "ten.txt");
  other.value = &texture;
  other.kind = QEL::RES_KIND_TEXTURE;
  files->fReleseResourceContetn(&other);
  EXPECT_EQ(other.value, &texture);
  EXPECT_EQ(other.kind, QEL::RES_KIND_TEXTURE);
  files->fReleseResourceContetn(nullptr);
}

// Streaming opens a folder file as a FILE* in value, with size set to the file length and no zero
// byte added. ready and subscribers are set beforehand so the close can be seen to reset them
// along with size and value.
TEST_F(PackTest, StreamedFolderFiles) {
  dir.write("Resources/music/theme.ogg", kLong);
  stage("ten.txt", kTen);
  zip("music.zip", {"ten.txt"}, true);

  QS_RESOURCE r = record("music", "theme.ogg");
  r.ready = true;
  r.subscribers = 2;
  ASSERT_EQ(files->fResourceFopen(&r), 1);
  EXPECT_EQ(r.size, kLong.size());
  EXPECT_EQ(r.kind, QEL::RES_KIND_BYTES);
  char first[7] = {};
  ASSERT_EQ(std::fread(first, 1, 6, static_cast<FILE*>(r.value)), 6u);
  EXPECT_STREQ(first, "bamboo");
  files->fResourceFclose(&r);
  EXPECT_EQ(r.value, nullptr);
  EXPECT_FALSE(r.ready);
  EXPECT_EQ(r.size, 0u);
  EXPECT_EQ(r.subscribers, 0);

  // A streamed file is closed, not freed as bytes, whichever release it gets.
  ASSERT_EQ(files->fResourceFopen(&r), 1);
  files->fReleseResourceContetn(&r);
  EXPECT_EQ(r.value, nullptr);

  // For a zip container, open reports 1 but sets no stream. A missing file gives RES_MISSING and a
  // missing container -1, the same split as for loaded bytes.
  QS_RESOURCE zipped = record("music.zip", "ten.txt");
  EXPECT_EQ(files->fResourceFopen(&zipped), 1);
  EXPECT_EQ(zipped.value, nullptr);
  QS_RESOURCE missingFile = record("music", "none.ogg");
  EXPECT_EQ(files->fResourceFopen(&missingFile), RES_MISSING);
  QS_RESOURCE missingPack = record("nothing", "theme.ogg");
  EXPECT_EQ(files->fResourceFopen(&missingPack), -1);
}

// The probe looks at the second entry. In locked.zip that entry is encrypted, so the password
// decides; in mixed.zip it is the plain long.txt, so any password passes. A one-entry archive is
// still answered. These checks pin the negative codes for an unreadable first entry and for an
// archive that cannot be opened or holds nothing.
TEST_F(PackTest, PackEncryptionProbeTriesTheSecondEntry) {
  makeMixedPack();  // entries: ten.txt, long.txt, then the two encrypted ones
  stage("one.txt", "1");
  zip("locked.zip", {"one.txt", "ten.txt"}, true, "reed-flute");
  zip("single.zip", {"one.txt"}, true, "reed-flute");
  dir.write("Resources/empty.zip", kEmptyArchive);
  dir.write("Resources/no-first.zip", archiveWithoutFirstEntry());

  EXPECT_EQ(files->fIsPackEncrypted("locked.zip", "reed-flute"), 0);
  EXPECT_NE(files->fIsPackEncrypted("locked.zip", "moss"), 0);
  EXPECT_EQ(files->fIsPackEncrypted("single.zip", "reed-flute"), 0);
  EXPECT_NE(files->fIsPackEncrypted("single.zip", nullptr), 0);
  EXPECT_EQ(files->fIsPackEncrypted("data/mixed.zip", "anything"), 0);  // its second entry is plain
  EXPECT_EQ(files->fIsPackEncrypted("no-first.zip", "x"), -49);
  EXPECT_EQ(files->fIsPackEncrypted("empty.zip", "x"), -1000);
  EXPECT_EQ(files->fIsPackEncrypted("missing.zip", "x"), -1000);
  EXPECT_EQ(files->fIsPackEncrypted(nullptr, "x"), -1000);
}

}  // namespace
